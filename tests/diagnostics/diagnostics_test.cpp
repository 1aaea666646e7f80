// Message forms, the screen line of a message, error and warning counting,
// the pause after errors and the printer question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/screen.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

using testing::CompileForTest;
using testing::TestRun;

TEST(Diagnostics, NumberedMessagesCarryTheLineNumber) {
  struct Case {
    uint16_t line;
    bool numbered;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {12, true, "      ** E013 ** Syntax Error", "00012       ** E013 ** Syntax Error"},
      {12, false, "      ** E013 ** Syntax Error", "      ** E013 ** Syntax Error"},
      {65535, true, "X", "65535 X"},
      {0, true, "X\n", "00000 X"},
  };
  for (const Case& c : cases) {
    CompileState state;
    state.LineNumber = c.line;
    MessageOut(state, c.text, c.numbered);
    ASSERT_EQ(state.diagnostics.Transcript.size(), 1u);
    EXPECT_EQ(state.diagnostics.Transcript[0], c.expected);
  }
}

TEST(Diagnostics, SyntaxErrorEchoesUnlessListed) {
  for (uint16_t listAll : {0, 1}) {
    CompileState state;
    state.options.PauseAfterErrors = 0;
    state.options.ListAll = listAll;
    state.LineNumber = 7;
    state.tokens.RawLine = "PRINT ,\n";
    SyntaxError(state);
    std::vector<std::string> expected;
    if (!listAll) expected.push_back("00007 PRINT ,");
    expected.push_back("00007       ** E013 ** Syntax Error");
    EXPECT_EQ(state.diagnostics.Transcript, expected) << "ListAll " << listAll;
    EXPECT_EQ(state.ErrorCount, 1);
  }
}

TEST(Diagnostics, ScreenShowsOneLinePerMessage) {
  struct Case {
    size_t length;
    bool numbered;
    size_t shown;
  };
  const Case cases[] = {{78, false, 78}, {79, false, 71}, {100, false, 71},
                        {72, true, 78},  {73, true, 71},  {10, true, 16}};
  for (const Case& c : cases) {
    std::string text(c.length, 'M');
    std::string prefix = c.numbered ? "00001 " : "";
    std::string line = ScreenLine(prefix, text, c.numbered);
    EXPECT_EQ(line.size(), c.shown) << c.length << (c.numbered ? " numbered" : "");
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
  }
}

// A TAB stands for blanks to the next 8-column stop of the screen line; the
// line's limits count what is shown.
TEST(Diagnostics, ScreenLineExpandsTabs) {
  struct Case {
    const char* prefix;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"00001 ", "\tA", "00001   A"},
      {"00001 ", "\t\tA", "00001           A"},
      {"", "AB\tC", "AB      C"},
      {"", "ABCDEFGH\tI", "ABCDEFGH        I"},
      {"00001 ", std::string(10, '\t'), "00001 " + std::string(65, ' ')},  // 74 blanks: over 72, cut to 71
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenLine(c.prefix, c.text, c.prefix[0] != 0), c.shown) << c.shown;
  }
}

TEST(Diagnostics, StatusBoxLinesAreFramedAndFieldsSitInTheirBrackets) {
  const auto& lines = StatusBoxLines();
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 80u) << line;
  EXPECT_EQ(lines[1].substr(34, 9), "TAVO 5.00");
  EXPECT_EQ(lines[7].substr(kSourceNameField.column - 6, 6), "File: ");
  EXPECT_EQ(lines[7].substr(kOutputTypeField.column, 3), "COM");
  EXPECT_EQ(lines[8].substr(kLineNumberField.column, 1), "0");
  EXPECT_EQ(lines[8].substr(kErrorCountField.column - 8, 9), "Errors: 0");
  EXPECT_EQ(lines[8].substr(kWarningCountField.column - 10, 11), "Warnings: 0");
  for (int column : {3, 13, 22, 33, 43, 52, 62, 72}) {
    EXPECT_EQ(lines[kOptionMarkRow].substr(column - 1, 3), "[ ]") << column;
  }
  EXPECT_EQ(static_cast<uint8_t>(lines[0][0]), 0xC9);
  EXPECT_EQ(static_cast<uint8_t>(lines[6][79]), 0xB6);
  EXPECT_EQ(static_cast<uint8_t>(lines[11][79]), 0xBC);
}

int PauseCount(const std::vector<std::string>& messages) {
  int count = 0;
  for (const std::string& message : messages) count += message == "<Press a key to continue>";
  return count;
}

// Every error waits for a key and the end waits once more; an extended key
// (0 and its scan code) is one key.
TEST(Diagnostics, PauseAfterErrorsWaitsForAKey) {
  TestRun run;
  run.options.PauseAfterErrors = 1;
  run.keys = {0, 59, 'a', 'b', 'c'};
  auto result = CompileForTest("A B\nC D\n", run);
  EXPECT_EQ(PauseCount(result.Messages()), 3);
  EXPECT_EQ(result.state->diagnostics.PendingKeys, (std::deque<int>{'c'}));
  std::vector<std::string> expected = {"00001 A B", "00001       ** E012 ** No keywords in source line **",
                                       "<Press a key to continue>"};
  EXPECT_EQ(std::vector<std::string>(result.Messages().begin(), result.Messages().begin() + 3), expected);
}

TEST(Diagnostics, NoPauseWithC) {
  TestRun run;
  run.keys = {'a'};
  auto result = CompileForTest("A B\n", run);
  EXPECT_EQ(PauseCount(result.Messages()), 0);
  EXPECT_EQ(result.state->diagnostics.PendingKeys.size(), 1u);
}

TEST(Diagnostics, PausesDoNotWaitWithoutKeys) {
  TestRun run;
  run.options.PauseAfterErrors = 1;
  auto result = CompileForTest("A B\n", run);
  EXPECT_EQ(PauseCount(result.Messages()), 2);
}

TEST(Diagnostics, PrinterQuestion) {
  struct Case {
    std::deque<int> keys;
    uint16_t printerListing;
    uint16_t warnings;
  };
  const Case cases[] = {{{'y'}, 2, 0}, {{'Y'}, 0, 1}, {{'n'}, 0, 1}, {{}, 0, 1}};
  for (const Case& c : cases) {
    TestRun run;
    run.options.PrinterListing = 1;
    run.keys = c.keys;
    auto result = CompileForTest("L1:\n", run);
    EXPECT_EQ(result.state->options.PrinterListing, c.printerListing);
    EXPECT_EQ(result.state->WarningCount, c.warnings);
    std::vector<std::string> expected = {"Printer must be online to use 'P' Option", "Is Printer Online (Y/N)"};
    if (c.warnings) expected.push_back("      * W002 * Printer Not Ready - 'P' Option Ignored");
    EXPECT_EQ(result.Messages(), expected);
  }
}

TEST(Diagnostics, PrinterReceivesEveryMessageInFull) {
  TestRun run;
  run.options.PrinterListing = 1;
  run.keys = {'y'};
  run.dateText = "Mon Dec 21 10:55:22 2026";
  std::string line = "A B";
  for (int i = 0; i < 9; ++i) line += " CCCCCCCCCC";  // 102 characters
  auto result = CompileForTest(line + "\n", run);
  const std::string& printed = result.state->diagnostics.PrinterText;
  std::string expected = "\fMon Dec 21 10:55:22 2026            TAVO 5.00 COMPILER             Page 1\n\n"
                         "Source File:  TEST.TAV\n\n"
                         "00001 " + line + "\n"
                         "00001       ** E012 ** No keywords in source line **\n";
  EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace tavoc
