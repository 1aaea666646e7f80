// The line normaliser and splitter, the per-line errors E005-E008 and E012,
// the REM rules and the statement-order flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/frontend/scanner.h"
#include "compiler/frontend/token_codes.h"
#include "tests/support/compile_for_test.h"
#include "tests/support/test_names.h"

namespace tavoc {
namespace {

using testing::CompileForTest;

// Normalises and splits one raw line in a fresh state.
std::vector<std::string> Split(CompileState& state, const std::string& raw) {
  // Takes the place of the line reader. NormalizeLine has to run first, because SplitTokens works
  // on the line it prepares.
  state.tokens.RawLine = raw;
  NormalizeLine(state);
  SplitTokens(state);
  std::vector<std::string> texts;
  // Slots start at 1 and EndIndex is one past the last token, so a blank line gives an empty list.
  for (int slot = 1; slot < state.tokens.EndIndex; ++slot) texts.push_back(state.tokens.Text[slot]);
  return texts;
}

struct SplitCase {
  const char* raw;
  std::vector<std::string> tokens;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesTheTokens) {
  CompileState state;
  // A state built by hand does not get the options of TestOptions, so the pause is switched off
  // here.
  state.options.PauseAfterErrors = 0;
  EXPECT_EQ(Split(state, GetParam().raw), GetParam().tokens) << "raw line: " << GetParam().raw;
  EXPECT_TRUE(state.diagnostics.Transcript.empty());
}

// A minus joins the number after it when it follows '=', and stays an operator between two
// operands, as in "A - 5". '&' is split off at the start of a word unless it begins a &HEX
// constant, but stays inside "A&" and "A&B". '#' is pulled to the keyword before it even across
// blanks. Parentheses and commas only separate, while ';' is a token; inside quotes nothing is
// changed.
INSTANTIATE_TEST_SUITE_P(
    Scanner, SplitTable,
    ::testing::Values(
        SplitCase{"A=B+C\n", {"A", "=", "B", "+", "C"}},
        SplitCase{"IF A<=B THEN\n", {"IF", "A", "<=", "B", "THEN"}},
        SplitCase{"IF A<>B THEN L1:\n", {"IF", "A", "<>", "B", "THEN", "L1:"}},
        SplitCase{"IF A>=B THEN\n", {"IF", "A", ">=", "B", "THEN"}},
        SplitCase{"X = -5\n", {"X", "=", "-5"}},
        SplitCase{"A=-5\n", {"A", "=", "-5"}},
        SplitCase{"X = -.5\n", {"X", "=", "-.5"}},
        SplitCase{"X = A - 5\n", {"X", "=", "A", "-", "5"}},
        SplitCase{"X = A-B\n", {"X", "=", "A", "-", "B"}},
        SplitCase{"INPUT #1, A$\n", {"INPUT#", "1", "A$"}},
        SplitCase{"PRINT#1, A$\n", {"PRINT#", "1", "A$"}},
        SplitCase{"PRINT   #2\n", {"PRINT#", "2"}},
        SplitCase{"A = &HEXFF\n", {"A", "=", "&HEXFF"}},
        SplitCase{"A = &hexff\n", {"A", "=", "&HEXFF"}},
        SplitCase{"A = &A\n", {"A", "=", "&", "A"}},
        SplitCase{"A&=B&\n", {"A&", "=", "B&"}},
        SplitCase{"A&B\n", {"A&B"}},
        SplitCase{"A@=1.5@\n", {"A@", "=", "1.5@"}},
        SplitCase{"PRINT \"a(b),c\"\n", {"PRINT", "\"a(b),c\""}},
        SplitCase{"PRINT\"x y\";A\n", {"PRINT", "\"x y\"", ";", "A"}},
        SplitCase{"print x\n", {"PRINT", "X"}},
        SplitCase{"A(I) = B(5)\n", {"A", "I", "=", "B", "5"}},
        SplitCase{"A\t=\t1\n", {"A", "=", "1"}},
        SplitCase{"L1: REM comment\n", {"L1:", "REM", "COMMENT"}},
        SplitCase{"LOOP:PRINT\n", {"LOOP:", "PRINT"}},
        SplitCase{"END", {"END"}},
        SplitCase{"\n", {}},
        SplitCase{"   \n", {}}),
    [](const auto& info) { return testing::TestNameOf(info.param.raw); });

TEST(Scanner, NormalisedTextKeepsTheBlanksOfTheRewrite) {
  struct Case {
    const char* raw;
    const char* normalized;
  };
  // Each parenthesis and the line end become one blank, so "A(5)" ends in two. '=' and '+' get a
  // blank on either side in addition to those already there, which is why "X = -5" has two blanks
  // around its '='. The exact spacing matters because the scanner's limits count characters and
  // blanks.
  const Case cases[] = {
      {"A(5)\n", "A 5  "},
      {"A=B+C\n", "A = B + C "},
      {"X = -5\n", "X  =  -5 "},
      {"PRINT #1\n", "PRINT# 1 "},
      {"PRINT \"q\"\n", "PRINT  \"q\"  "},
  };
  for (const Case& c : cases) {
    CompileState state;
    state.tokens.RawLine = c.raw;
    NormalizeLine(state);
    EXPECT_EQ(state.tokens.NormalizedLine, c.normalized) << "raw line: " << c.raw;
  }
}

TEST(Scanner, LettersOutsideQuotesAreUpperCasedInTheRawLine) {
  CompileState state;
  Split(state, "print \"ab\" x\n");
  // The upper-casing is done in RawLine itself, so echoes in error messages show the changed text.
  // The line end stays.
  EXPECT_EQ(state.tokens.RawLine, "PRINT \"ab\" X\n");
}

// Lines of exactly the character limit and one more; the label-only line
// needs no keyword and generates nothing.
TEST(Scanner, LineLengthLimitIsE005) {
  std::string fits = "L1:" + std::string(117, ' ');  // 120 characters and the line end
  auto good = CompileForTest(fits + "\n");
  EXPECT_TRUE(good.Messages().empty());
  EXPECT_EQ(good.state->ErrorCount, 0);

  std::string tooLong = fits + " ";
  auto bad = CompileForTest(tooLong + "\n");
  ASSERT_EQ(bad.Messages().size(), 2u);
  // The first echo still shows the line in full, so the line is cut after this message and not
  // before.
  EXPECT_EQ(bad.Messages()[0], "00001 " + tooLong);
  EXPECT_EQ(bad.Messages()[1], "00001       ** E005 ** Too many characters in source line");
  EXPECT_EQ(bad.state->ErrorCount, 1);
  // Later echoes of the line show it cut to 82 characters.
  EXPECT_EQ(bad.state->tokens.RawLine, tooLong.substr(0, 82) + "\n");
}

// The line reader hands over at most 511 characters at a time; the rest of
// a longer line is read as a line of its own, with the next line number.
TEST(Scanner, LinesOver511CharactersArriveInParts) {
  std::string first = "L1:" + std::string(508, ' ');  // 511 characters without the line end
  auto result = CompileForTest(first + "A B\nL2:\n");
  std::vector<std::string> expected = {"00001 " + first, "00001       ** E005 ** Too many characters in source line",
                                       "00002 A B", "00002       ** E012 ** No keywords in source line **"};
  EXPECT_EQ(result.Messages(), expected);
  EXPECT_EQ(result.state->LineNumber, 3);

  // 510 characters and the line end are still one line.
  auto whole = CompileForTest("L1:" + std::string(507, ' ') + "\nL2:\n");
  EXPECT_EQ(whole.state->LineNumber, 2);
}

TEST(Scanner, TwoCharacterOperatorCountsAsOneCharacter) {
  // 118 characters, of which "<=" counts once: 117 handled plus the line end.
  std::string line = "L1:" + std::string(113, ' ') + "<=";
  ASSERT_EQ(line.size(), 118u);
  CompileState state;
  Split(state, line + std::string(3, ' ') + "\n");  // 121 handled with the line end
  EXPECT_TRUE(state.diagnostics.Transcript.empty());
  CompileState over;
  over.options.PauseAfterErrors = 0;
  Split(over, line + std::string(4, ' ') + "\n");
  ASSERT_FALSE(over.diagnostics.Transcript.empty());
  // The line number is 00000 because the state was filled by hand and no line was read.
  EXPECT_EQ(over.diagnostics.Transcript.back(), "00000       ** E005 ** Too many characters in source line");
}

struct MessageCase {
  const char* name;
  std::string source;
  std::vector<std::string> messages;
};

class LineErrors : public ::testing::TestWithParam<MessageCase> {};

TEST_P(LineErrors, ReportExactly) {
  auto result = CompileForTest(GetParam().source);
  EXPECT_EQ(result.Messages(), GetParam().messages);
  // Each error here gives two messages, the echo of the line and the text of the error, so half
  // the list is the number of errors.
  EXPECT_EQ(result.state->ErrorCount, GetParam().messages.size() / 2);
}

// Runs through the alphabet again after Z and puts a blank behind each letter, the last one
// included. The letters are plain variables, so such a line has no keyword.
std::string Letters(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += std::string(1, static_cast<char>('A' + i % 26)) + " ";
  return line;
}

// The 82 characters of a token include the colon: 81 letters and ':' pass, 82 letters and ':' do
// not. In ThirtyOneTokens E008 does not end the work on the line; the tokens kept still hold no
// keyword, so E012 follows with a second echo.
INSTANTIATE_TEST_SUITE_P(
    Scanner, LineErrors,
    ::testing::Values(
        MessageCase{"UnmatchedQuote", "PRINT \"ABC\n",
                    {"00001 PRINT \"ABC", "00001       ** E006 ** Unmatched Quote ('\"') in source line"}},
        MessageCase{"QuoteInRemIsAccepted", "REM it's \"quoted\n", {}},
        MessageCase{"QuoteInIndentedRemIsAccepted", "   REM \"x\n", {}},
        MessageCase{"TokenOf82IsAccepted", std::string(81, 'A') + ":\n", {}},
        MessageCase{"TokenOver82", std::string(82, 'A') + ":\n",
                    {"00001 " + std::string(82, 'A') + ":",
                     "00001       ** E007 ** Token in source line > 82 characters long"}},
        MessageCase{"ThirtyOneTokens", Letters(31) + "\n",
                    {"00001 " + Letters(31), "00001       ** E008 ** More than 30 tokens in source line",
                     "00001 " + Letters(31), "00001       ** E012 ** No keywords in source line **"}},
        MessageCase{"NoKeyword", "A B C\n",
                    {"00001 A B C", "00001       ** E012 ** No keywords in source line **"}},
        MessageCase{"SecondLineIsNumbered", "L1:\nA B\n",
                    {"00002 A B", "00002       ** E012 ** No keywords in source line **"}}),
    [](const auto& info) { return info.param.name; });

TEST(Scanner, ThirtyTokensFitAndTheThirtyFirstIsCut) {
  CompileState state;
  state.options.PauseAfterErrors = 0;
  // The last blank is taken off so that just the line end follows the thirtieth token; the last
  // part of this test shows what more blanks do.
  auto thirty = Split(state, Letters(30).substr(0, Letters(30).size() - 1) + "\n");
  EXPECT_EQ(thirty.size(), 30u);
  EXPECT_TRUE(state.diagnostics.Transcript.empty());

  CompileState over;
  over.options.PauseAfterErrors = 0;
  auto cut = Split(over, Letters(31) + "\n");
  EXPECT_EQ(cut.size(), 30u);
  // The thirtieth letter is 'A' + 29 % 26, which is D. The thirty-first, E, is the one lost.
  EXPECT_EQ(cut.back(), "D");
  // A thirtieth token followed by two blanks also counts as too many.
  CompileState blanks;
  blanks.options.PauseAfterErrors = 0;
  Split(blanks, Letters(30) + " \n");
  EXPECT_EQ(blanks.ErrorCount, 1);
}

TEST(Scanner, RemLinesCompileToNothing) {
  // REMARK shows that a word which merely begins with REM starts a comment too. The single quote
  // mark in the first line would be E006 anywhere else.
  auto result = CompileForTest("REM \"one quote\nREMARK anything\n  REM indented, 'odd' words\n");
  EXPECT_TRUE(result.Messages().empty());
  EXPECT_EQ(result.state->symbols.Count(), 3);  // only ERROR, EXTENDED, DEFSEG
  EXPECT_EQ(result.state->LineNumber, 3);
}

TEST(Scanner, LabelWithCommentDefinesTheLabelOnly) {
  auto result = CompileForTest("L1: REM comment\n");
  EXPECT_TRUE(result.Messages().empty());
  // Stops the test when the label is missing, so that position 4 is not read without an entry. The
  // first three positions belong to the built-in symbols, and the label keeps its colon in the
  // name.
  ASSERT_EQ(result.state->symbols.Count(), 4);
  EXPECT_EQ(result.state->symbols.At(4).name, "L1:");
  EXPECT_NE(result.state->symbols.At(4).labelPosition, 0);
}

TEST(Scanner, LabelIsDroppedAndKeyTokenIsTheLastKeyword) {
  struct Case {
    const char* line;
    int count;
    int keyToken;
  };
  // KeyToken is a slot number counted after the label is gone, so "A = B + C" gives 4 with or
  // without L1:. '=' and '+' count as keywords as well, and the last one wins: LEN in slot 3, TO
  // in slot 5. A line with nothing but a label has no tokens left and gives 0.
  const Case cases[] = {
      {"A = B + C\n", 5, 4},       {"L1: A = B + C\n", 5, 4}, {"A = LEN B$\n", 4, 3},
      {"FOR I = 1 TO 10\n", 6, 5}, {"L1:\n", 0, 0},
  };
  for (const Case& c : cases) {
    auto result = CompileForTest(c.line, testing::LinesOnly());
    EXPECT_EQ(result.state->tokens.TokenCount(), c.count) << c.line;
    EXPECT_EQ(result.state->tokens.KeyToken, c.keyToken) << c.line;
  }
}

TEST(Scanner, EndOfSourceIsListedWithL) {
  CompileOptions options = testing::TestOptions();
  options.ListAll = 1;
  auto result = CompileForTest("L1:\nA B\n", options);
  // With ListAll the line is already listed when the error is found, so "00002 A B" appears once
  // and not again as the echo.
  std::vector<std::string> expected = {"00001 L1:", "00002 A B",
                                       "00002       ** E012 ** No keywords in source line **",
                                       "      ** End of source file"};
  EXPECT_EQ(result.Messages(), expected);
}

// DIM and DATA are legal only at the top; each line clears what it must.
TEST(Scanner, StatementOrderFlags) {
  struct Case {
    const char* source;
    bool dim, data, sub;
  };
  // The empty source shows the flags as they start out. SUB is the strictest: even a REM line or a
  // lone label clears it. DATA clears DIM but not itself, DIM leaves both DIM and DATA allowed,
  // and an ordinary statement clears all three.
  const Case cases[] = {
      {"", true, true, true},
      {"REM x\n", true, true, false},
      {"L1:\n", true, true, false},
      {"DIM A(3)\n", true, true, false},
      {"DATA 1\n", false, true, false},
      {"A = 1\n", false, false, false},
  };
  for (const Case& c : cases) {
    auto result = CompileForTest(c.source);
    EXPECT_EQ(result.state->DimAllowed, c.dim) << c.source;
    EXPECT_EQ(result.state->DataAllowed, c.data) << c.source;
    EXPECT_EQ(result.state->SubAllowed, c.sub) << c.source;
  }
}

TEST(Scanner, LastLineWithoutLineEndKeepsItsLastToken) {
  auto result = CompileForTest("L1:\nGOTO L1:", testing::LinesOnly());
  // The last token is closed by the end of the text, since there is no line end to do it.
  // LineErrors and most other sources here end in "\n", so they would not notice a lost token.
  EXPECT_EQ(result.state->tokens.TokenCount(), 2);
  EXPECT_EQ(result.state->tokens.Text[2], "L1:");
}

}  // namespace
}  // namespace tavoc
