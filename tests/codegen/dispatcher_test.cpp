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
  bool code;         // code emitted after the prologue
  int keyToken;      // the KeyToken after dispatch
};

TEST(StatementDispatcher, RoutesEveryKindOfLine) {
  const RouteCase cases[] = {
      {"A = B + C", false, true, 4},
      {"A = B", false, true, 2},
      {"A = ABS B", false, true, 3},
      {"PRINT A", false, true, 1},
      {"PRINT A;", false, true, 1},        // through ';', which hands on to PRINT
      {"WHILE A < B", false, false, 1},    // the WHILE generator (not yet built)
      {"WHILE A = B", false, false, 1},
      {"A < B", true, false, 2},
      {"A >= B", true, false, 2},
      {"FOR", true, false, 1},
      {"IF", true, false, 1},
      {"PUT", true, false, 1},
      {"ENVIRON", true, false, 1},
      {"X = HEX$ Y", true, false, 3},
      {"DIM A(5)", false, false, 1},       // the front end's work
      {"GOTO L1:", false, false, 1},       // generators of later statement families
      {"BEEP", false, false, 1},
      {"A", false, false, 0},              // no keyword: E012 from the front end, no code
  };
  for (const RouteCase& test : cases) {
    auto result = testing::CompileLines(std::string(test.line) + "\n");
    const CompileState& state = *result.state;
    bool error = false;
    for (const std::string& message : result.Messages()) {
      if (message.find("** E013 ** Syntax Error") != std::string::npos) error = true;
    }
    EXPECT_EQ(error, test.syntaxError) << test.line;
    EXPECT_EQ(!testing::CodeAfterPrologue(state).empty(), test.code) << test.line;
    EXPECT_EQ(state.tokens.KeyToken, test.keyToken) << test.line;
  }
}

}  // namespace
}  // namespace tavoc
