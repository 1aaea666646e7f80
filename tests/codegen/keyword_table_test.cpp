// No keyword line compiles to nothing without a message: every keyword of
// the KeywordTable either selects a generator, which emits code for its
// line or reports it, or is E013. REM and DIM lines compile to nothing by
// design, and DATA lines lay out their items instead of code.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "tests/codegen/program_listing.h"

namespace tavoc {
namespace {

// What one line did: code, messages, data items.
struct LineOutcome {
  bool code = false;
  bool message = false;
  bool data = false;
};

LineOutcome CompileOneLine(const std::string& line) {
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = options.DecimalMath = 1;
  auto result = testing::CompileLines(line + "\n", options);
  const CompileState& state = *result.state;
  LineOutcome outcome;
  outcome.code = !testing::CodeAfterPrologue(state).empty();
  outcome.message = !result.Messages().empty();
  outcome.data = state.data.DataItemSeen;
  return outcome;
}

bool CompilesToNothingByDesign(uint8_t keyword) { return keyword == kKeywordRem || keyword == kKeywordDim; }

// A line of the keyword alone, and the keyword after a target (T = KEYWORD
// X), which is the KeyToken of the line in both.
TEST(KeywordTable, EveryKeywordLineEmitsCodeOrAMessage) {
  for (int keyword = 1; keyword <= kKeywordCount; ++keyword) {
    auto code = static_cast<uint8_t>(keyword);
    std::string text(KeywordTable[code]);
    if (CompilesToNothingByDesign(code)) continue;
    for (const std::string& line : {text, "T = " + text + " X", text + " X Y"}) {
      LineOutcome outcome = CompileOneLine(line);
      if (code == kKeywordData) {
        EXPECT_TRUE(outcome.data || outcome.message) << line;
        continue;
      }
      EXPECT_TRUE(outcome.code || outcome.message) << "compiles to nothing silently: " << line;
    }
  }
}

// The exceptions are what they claim: REM and DIM lines give neither code
// nor a message, a DATA line lays out its item.
TEST(KeywordTable, RemDimAndDataCompileToNoCode) {
  for (const char* line : {"REM ANY TEXT AT ALL", "DIM A(5)"}) {
    LineOutcome outcome = CompileOneLine(line);
    EXPECT_FALSE(outcome.code) << line;
    EXPECT_FALSE(outcome.message) << line;
  }
  LineOutcome data = CompileOneLine("DATA 5");
  EXPECT_FALSE(data.code);
  EXPECT_TRUE(data.data);
}

}  // namespace
}  // namespace tavoc
