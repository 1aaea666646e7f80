// Compile-time errors of the control structures: malformed lines, the FOR
// table and nesting limits, and what is left open at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/control_flow.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

CompileOptions Options(bool extended = false, bool decimal = false) {
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = extended || decimal;
  options.DecimalMath = decimal;
  return options;
}

// The messages that carry an error number, in order.
std::vector<std::string> ErrorLines(const testing::TestCompile& result) {
  std::vector<std::string> lines;
  for (const std::string& line : result.Messages()) {
    if (line.find("** E") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

struct ErrorCase {
  const char* source;
  std::vector<std::string> expected;  // the numbered error messages
  bool decimal = false;
};

const std::string kSyntax = "      ** E013 ** Syntax Error";

// Each line is 1-based; messages carry the line number as five digits.
std::string At(int line, const std::string& text) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%.5d ", line);
  return prefix + text;
}

const ErrorCase kErrorCases[] = {
    // Malformed jumps and END.
    {"GOSUB L1: X\nL1:\n", {At(1, kSyntax)}},
    {"GOTO\n", {At(1, kSyntax)}},
    {"GOTO X\n", {At(1, kSyntax)}},
    {"END 1 2\n", {At(1, kSyntax)}},
    {"END \"A\"\n", {At(1, kSyntax)}},
    {"RETURN X\n", {At(1, kSyntax)}},
    {"GOTO L2:\n", {At(1, "      ** E014 ** Undefined Symbol:  L2:")}},
    // NEXT.
    {"NEXT I J\n", {At(1, kSyntax)}},
    {"NEXT 5\n", {At(1, kSyntax)}},
    {"NEXT I\n", {At(1, "      ** E020 ** NEXT without FOR")}},
    {"FOR I = 1 TO 3\nNEXT I\nNEXT I\n", {At(3, "      ** E020 ** NEXT without FOR")}},
    // FOR shapes and types.
    {"FOR I = 1 TO 10 STEP 2\n", {At(1, kSyntax)}},
    {"FOR I& = 1 TO 10\n", {At(1, kSyntax)}, true},
    {"FOR I = 1 TO 10&\n", {At(1, kSyntax)}, true},
    {"FOR X@ = 1 TO 10\n", {At(1, kSyntax)}, true},
    {"FOR I$ = 1 TO 10\n", {At(1, kSyntax)}},
    {"FOR 5 = 1 TO 10\n", {At(1, kSyntax)}},
    {"FOR I = \"A\" TO 10\n", {At(1, kSyntax)}},
    // NEXT works from fixed data addresses, so an array element can be
    // neither the loop variable nor the limit; a NEXT for it finds no loop.
    {"DIM A(5)\nFOR A(K) = 1 TO 3\n", {At(2, kSyntax)}},
    {"DIM A(5)\nL1: FOR A(2) = 1 TO 3\n", {At(2, kSyntax)}},
    {"DIM L(5)\nFOR I = 1 TO L(1)\n", {At(2, kSyntax)}},
    {"DIM L&(5)\nFOR I& = 1 TO L&(1)\n", {At(2, kSyntax)}},
    {"DIM A(5)\nFOR A(1) = 1 TO 3\nNEXT A(1)\n",
     {At(2, kSyntax), At(3, "      ** E020 ** NEXT without FOR")}},
    {"FOR I = 1 TO 10\nFOR I = 2 TO 10\nNEXT I\n",
     {At(2, "      ** E018 ** Second 'FOR' defined for variable with no intervening 'NEXT'")}},
    // Open loops name their label, # and the FOR's line number.
    {"FOR I = 1 TO 2\nFOR J = 1 TO 2\nZ = 1\nFOR K = 1 TO 2\n",
     {At(4, "      ** E021 ** FOR without NEXT at Source Line: #1"),
      At(4, "      ** E021 ** FOR without NEXT at Source Line: #2"),
      At(4, "      ** E021 ** FOR without NEXT at Source Line: #4")}},
    // IF shapes and operand combinations.
    {"IF A THEN\n", {At(1, kSyntax)}},
    {"IF A < B THEN 5\n", {At(1, kSyntax)}},
    {"IF 5 < B THEN L1:\nL1:\n", {At(1, kSyntax)}},
    {"IF A$ < B THEN L1:\nL1:\n", {At(1, kSyntax)}},
    {"IF A < B$ THEN\n", {At(1, kSyntax)}},
    {"IF A < B THEN L1: ELSE\nL1:\n", {At(1, kSyntax)}},
    {"IF A < B THEN L1: X L2:\nL1:\nL2:\n", {At(1, kSyntax)}},
    {"ELSE L1:\nL1:\n", {At(1, kSyntax)}},
    {"ENDIF X\n", {At(1, kSyntax)}},
    {"WHILE A\n", {At(1, kSyntax)}},
    {"WHILE A$ < 5\n", {At(1, kSyntax)}},
    {"WEND X\n", {At(1, kSyntax)}},
    {"A < B\n", {At(1, kSyntax)}},
    // Block structure errors: no echo, the numbered message.
    {"ELSE\n", {At(1, "      ** E038 ** ELSE Statement Without Preceding IF Statement")}},
    {"IF A < B THEN\nELSE\nELSE\nENDIF\n",
     {At(3, "      ** E038 ** ELSE Statement Without Preceding IF Statement")}},
    {"ENDIF\n", {At(1, "      ** E039 ** ENDIF Statement Without Preceding IF Statement")}},
    {"IF A < B THEN\nIF A > B THEN\n",
     {At(2, "      ** E040 ** Block IF Statement Without Matching ENDIF Statement"),
      At(2, "      ** E040 ** Block IF Statement Without Matching ENDIF Statement")}},
    {"WEND\n", {At(1, "      ** E042 ** WEND Statement Without Preceding WHILE Statement")}},
    {"WHILE A < B\n", {At(1, "      ** E043 ** WHILE Statement Without Matching WEND Statement")}},
    // The end checks in their order: FOR, then IF, then WHILE.
    {"WHILE A < B\nIF A < B THEN\nFOR I = 1 TO 2\n",
     {At(3, "      ** E021 ** FOR without NEXT at Source Line: #3"),
      At(3, "      ** E040 ** Block IF Statement Without Matching ENDIF Statement"),
      At(3, "      ** E043 ** WHILE Statement Without Matching WEND Statement")}},
};

TEST(ControlErrors, MessagesForEachFault) {
  for (const ErrorCase& test : kErrorCases) {
    auto result = testing::CompileForTest(test.source, Options(true, test.decimal));
    ASSERT_FALSE(result.terminated) << test.source;
    EXPECT_EQ(ErrorLines(result), test.expected) << test.source;
    EXPECT_EQ(result.state->ErrorCount, test.expected.size()) << test.source;
  }
}

// Rejected lines and a NEXT without FOR emit no code.
TEST(ControlErrors, RejectedLinesEmitNothing) {
  const char* sources[] = {"NEXT I\n", "GOTO\n", "FOR I = 1 TO 10 STEP 2\n", "IF A THEN\n",
                           "WEND\n", "ENDIF\n", "ELSE\n", "END 1 2\n",
                           "DIM A(5)\nFOR A(K) = 1 TO 3\n"};
  for (const char* source : sources) {
    auto empty = testing::CompileForTest("", testing::LinesOnly());
    auto result = testing::CompileForTest(source, testing::LinesOnly());
    EXPECT_EQ(result.state->code.CodeCounter, empty.state->code.CodeCounter) << source;
  }
}

// E018 still assigns the start value: the second FOR line emits its
// initialisation but opens no loop.
TEST(ControlErrors, SecondForStillAssignsTheVariable) {
  auto once = testing::CompileForTest("FOR I = 1 TO 10\n", testing::LinesOnly());
  auto twice = testing::CompileForTest("FOR I = 1 TO 10\nFOR I = 2 TO 10\n", testing::LinesOnly());
  EXPECT_EQ(twice.state->code.CodeCounter - once.state->code.CodeCounter, 6);
  EXPECT_EQ(twice.state->control.forNext.entries[1].variable, 0);
}

// 25 levels of each kind compile; the 26th is reported, and nothing more.
TEST(ControlErrors, NestingLimitsAtTwentyFiveLevels) {
  struct Limit {
    const char* open;
    const char* close;
    const char* message;
  };
  const Limit limits[] = {
      {"IF A < B THEN\n", "ENDIF\n", "      ** E037 ** IF Statements Nested Deeper Than 25 Levels"},
      {"WHILE A < B\n", "WEND\n", "      ** E041 ** WHILE Statements Nested Deeper Than 25 Levels"},
  };
  for (const Limit& limit : limits) {
    auto deepest = testing::CompileForTest(Repeat(limit.open, 25) + Repeat(limit.close, 25));
    EXPECT_EQ(deepest.state->ErrorCount, 0) << limit.open;
    EXPECT_EQ(ErrorLines(deepest), std::vector<std::string>{}) << limit.open;

    // The 26th level is not pushed, so one closing line is left over... or,
    // with 25 closing lines, every level is closed.
    auto tooDeep = testing::CompileForTest(Repeat(limit.open, 26) + Repeat(limit.close, 25));
    EXPECT_EQ(ErrorLines(tooDeep), std::vector<std::string>{At(26, limit.message)}) << limit.open;
  }
}

// FOR loops: 25 open loops compile; the 26th ends the compile with E019.
TEST(ControlErrors, TwentySixthOpenLoopEndsTheCompile) {
  std::string source;
  for (int i = 1; i <= 25; ++i) source += "FOR I" + std::to_string(i) + " = 1 TO 2\n";
  std::string closing;
  for (int i = 25; i >= 1; --i) closing += "NEXT I" + std::to_string(i) + "\n";
  auto full = testing::CompileForTest(source + closing);
  EXPECT_FALSE(full.terminated);
  EXPECT_EQ(full.state->ErrorCount, 0);

  auto over = testing::CompileForTest(source + "FOR J = 1 TO 2\nZ = 1\n");
  EXPECT_TRUE(over.terminated);
  EXPECT_EQ(over.exitCode, 19);
  EXPECT_EQ(ErrorLines(over), std::vector<std::string>{At(26, "      ** E019 ** For/Next Table Space Exhausted")});
  // A variable already open in a full table is E018, not E019.
  auto again = testing::CompileForTest(source + "FOR I7 = 1 TO 2\n", testing::LinesOnly());
  EXPECT_FALSE(again.terminated);
  EXPECT_EQ(again.state->ErrorCount, 1);
}

// The FOR/NEXT table stays packed: removing an entry moves the later ones down.
TEST(ControlErrors, ForNextTableStaysPacked) {
  ForNextTable table;
  table.Add(10, 1, 100);
  table.Add(11, 2, 101);
  table.Add(12, 3, 102);
  EXPECT_EQ(table.Find(2).result, ForNextTable::Search::Found);
  EXPECT_EQ(table.Find(2).index, 1);
  table.Remove(0);
  EXPECT_EQ(table.entries[0].variable, 2);
  EXPECT_EQ(table.entries[1].variable, 3);
  EXPECT_EQ(table.entries[2].variable, 0);
  EXPECT_EQ(table.Find(1).result, ForNextTable::Search::NotFound);
  for (uint16_t v = 10; v < 33; ++v) table.Add(v, v, v);
  EXPECT_EQ(table.Find(99).result, ForNextTable::Search::Full);
  table.Remove(ForNextTable::kEntries - 1);
  EXPECT_EQ(table.entries[ForNextTable::kEntries - 1].variable, 0);
  EXPECT_EQ(table.Find(99).result, ForNextTable::Search::NotFound);
}

// The echo: E013, E018, E019, E020 and E021 echo the line first (E021 the
// last line, at the end); the block structure errors do not. With ListAll
// every line is listed once and not echoed again.
TEST(ControlErrors, EchoOfTheSourceLine) {
  const std::string e018 = "      ** E018 ** Second 'FOR' defined for variable with no intervening 'NEXT'";
  struct EchoCase {
    std::string source;
    std::vector<std::string> messages;  // the whole transcript without ListAll
  };
  const EchoCase cases[] = {
      {"NEXT I\n", {"00001 NEXT I", At(1, "      ** E020 ** NEXT without FOR")}},
      {"FOR I = 1 TO 2\nNEXT I\nFOR I = 1 TO 2\nFOR I = 3 TO 4\nA = 1\n",
       {"00004 FOR I = 3 TO 4", At(4, e018), "00005 A = 1",
        At(5, "      ** E021 ** FOR without NEXT at Source Line: #3")}},
      {"FOR I = 1 TO 10 STEP 2\n", {"00001 FOR I = 1 TO 10 STEP 2", At(1, kSyntax)}},
      // One echo of the last line before each E021.
      {"FOR I = 1 TO 2\nNEXT I\nFOR J = 1 TO 2\n" + Repeat("FOR I = 1 TO 2\n", 2),
       {"00005 FOR I = 1 TO 2", At(5, e018), "00005 FOR I = 1 TO 2",
        At(5, "      ** E021 ** FOR without NEXT at Source Line: #3"), "00005 FOR I = 1 TO 2",
        At(5, "      ** E021 ** FOR without NEXT at Source Line: #4")}},
      {"ELSE\nENDIF\nWEND\nIF A < B THEN\nWHILE A < B\n",
       {At(1, "      ** E038 ** ELSE Statement Without Preceding IF Statement"),
        At(2, "      ** E039 ** ENDIF Statement Without Preceding IF Statement"),
        At(3, "      ** E042 ** WEND Statement Without Preceding WHILE Statement"),
        At(5, "      ** E040 ** Block IF Statement Without Matching ENDIF Statement"),
        At(5, "      ** E043 ** WHILE Statement Without Matching WEND Statement")}},
      {Repeat("IF A < B THEN\n", 26) + Repeat("ENDIF\n", 25),
       {At(26, "      ** E037 ** IF Statements Nested Deeper Than 25 Levels")}},
      {Repeat("WHILE A < B\n", 26) + Repeat("WEND\n", 25),
       {At(26, "      ** E041 ** WHILE Statements Nested Deeper Than 25 Levels")}},
  };
  for (const EchoCase& test : cases) {
    auto result = testing::CompileForTest(test.source, Options());
    EXPECT_EQ(result.Messages(), test.messages) << test.source;

    // With ListAll each source line appears once, as the listing's line.
    CompileOptions listed = Options();
    listed.ListAll = 1;
    auto listing = testing::CompileForTest(test.source, listed);
    for (const std::string& message : test.messages) {
      if (message.find("** E") != std::string::npos) continue;
      int copies = 0;
      for (const std::string& line : listing.Messages()) copies += line == message;
      EXPECT_EQ(copies, 1) << message << " in\n" << test.source;
    }
  }

  // E019 echoes the line that overflows the table before the compile ends.
  std::string full;
  for (int i = 1; i <= 25; ++i) full += "FOR I" + std::to_string(i) + " = 1 TO 2\n";
  auto over = testing::CompileForTest(full + "FOR J = 1 TO 2\n");
  ASSERT_TRUE(over.terminated);
  EXPECT_EQ(over.Messages(), (std::vector<std::string>{
                                 "00026 FOR J = 1 TO 2",
                                 At(26, "      ** E019 ** For/Next Table Space Exhausted")}));
}

// The internal-consistency stops: a FOR line whose limit or variable is not
// in the symbol table (the front end always enters them, so only a line
// built by hand gets here) prints its box and stops with 7 or 6.
TEST(ControlErrors, MissingForSymbolsStopTheCompile) {
  struct Case {
    const char* variable;
    const char* limit;
    bool limitKnown;
    int exitCode;
    const char* boxLine;
  };
  const Case cases[] = {
      {"I", "NOSUCH", false, 7, "* from symbol table. For/TO Generation         *"},
      {"NOSUCH", "LIMIT", true, 6, "* from symbol table.  FOR/To Generation        *"},
  };
  for (const Case& c : cases) {
    auto prepared = testing::CompileForTest(c.limitKnown ? "LIMIT = 1\n" : "I = 1\n", testing::LinesOnly());
    CompileState& state = *prepared.state;
    LineTokens& tokens = state.tokens;
    const char* texts[] = {"", "FOR", c.variable, "=", "1", "TO", c.limit};
    const uint8_t codes[] = {0, kKeywordFor, kIntVar, kKeywordEqual, kIntCon, kKeywordTo, kIntVar};
    for (int slot = 0; slot <= 6; ++slot) {
      tokens.Text[slot] = texts[slot];
      tokens.Code[slot] = codes[slot];
    }
    tokens.EndIndex = 6;
    tokens.KeyToken = 5;
    size_t before = state.diagnostics.Transcript.size();
    int exitCode = -1;
    try {
      GenerateTo(state);
    } catch (const CompileTerminated& stop) {
      exitCode = stop.exitCode;
    }
    EXPECT_EQ(exitCode, c.exitCode) << c.variable;
    std::vector<std::string> box(state.diagnostics.Transcript.begin() + static_cast<long>(before),
                                 state.diagnostics.Transcript.end());
    EXPECT_EQ(box, (std::vector<std::string>{"************************************************",
                                             "* Compiler cannot continue.  Symbol missing    *",
                                             c.boxLine,
                                             "************************************************"}))
        << c.variable;
  }
}

}  // namespace
}  // namespace tavoc
