// The dispatcher routes each line by its KeyToken's code.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/compile_state.h"
#include "tests/codegen/program_listing.h"

namespace tavoc {
namespace {

struct RouteCase {
  const char* line;
  bool syntaxError;  // E013 reported
  int code;          // code emitted after the prologue: 1 yes, 0 no, -1 another family's generator
  int keyToken;      // the KeyToken after dispatch
};

TEST(StatementDispatcher, RoutesEveryKindOfLine) {
  const RouteCase cases[] = {
      {"A = B + C", false, 1, 4},
      {"A = B", false, 1, 2},
      {"A = ABS B", false, 1, 3},
      {"PRINT A", false, 1, 1},
      {"PRINT A;", false, 1, 1},        // through ';', which hands on to PRINT
      {"WHILE A < B", false, -1, 1},       // handed to the WHILE generator
      {"WHILE A = B", false, -1, 1},
      {"A < B", true, 0, 2},
      {"A >= B", true, 0, 2},
      {"FOR", true, 0, 1},
      {"IF", true, 0, 1},
      {"PUT", true, 0, 1},
      {"ENVIRON", true, 0, 1},
      {"X = HEX$ Y", true, 0, 3},
      {"DIM A(5)", false, 0, 1},       // the front end's work
      {"GOTO L1:", false, -1, 1},          // generators of other statement families
      {"RETURN", false, -1, 1},
      {"A$ = DATE$", false, -1, 3},
      {"DATE$ = A$", false, -1, 1},        // '=' hands the setting of the date to DATE$
      {"TIME$ = \"10:00\"", false, -1, 1},
      {"REM A = B + C", false, 0, 0},  // a comment: no KeyToken, no code
      {"L1: REM A = B", false, 0, 0},  // a label and a comment
      {"PRINT A REM A", true, 0, 3},   // a comment after a statement hides it: E013
      {"A", false, 0, 0},              // no keyword: E012 from the front end, no code
  };
  for (const RouteCase& test : cases) {
    auto result = testing::CompileLines(std::string(test.line) + "\n");
    const CompileState& state = *result.state;
    bool error = false;
    for (const std::string& message : result.Messages()) {
      if (message.find("** E013 ** Syntax Error") != std::string::npos) error = true;
    }
    EXPECT_EQ(error, test.syntaxError) << test.line;
    if (test.code >= 0) {
      EXPECT_EQ(!testing::CodeAfterPrologue(state).empty(), test.code == 1) << test.line;
    }
    EXPECT_EQ(state.tokens.KeyToken, test.keyToken) << test.line;
  }
}

}  // namespace
}  // namespace tavoc
