// Compiled programs run in the emulated PC: every comparison operator of
// every kind in each IF form and in WHILE, FOR loops of the three types
// (with the wrap at the largest value), nesting to 25 levels, NEXT closing
// loops out of order, GOSUB/RETURN, END with an exit code, and a sieve of
// Eratosthenes as COM and EXE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/control_flow/program_runner.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

using testing::Build;

CompileOptions Options(bool decimal = false) {
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = 1;
  options.DecimalMath = decimal ? 1 : 0;
  return options;
}

// Runs `source` and returns its printed words; fails the test when the
// program does not compile or does not end.
std::vector<std::string> RunWords(const std::string& source, bool decimal = false,
                                  Build build = Build::Com) {
  testing::ProgramRun run = testing::CompileAndRun(source, Options(decimal), build);
  EXPECT_TRUE(run.compiled) << run.messages;
  EXPECT_TRUE(run.exited) << run.stop;
  return run.Words();
}

// One comparison: the lines that give its operands their values, the
// condition, and whether it holds in an IF line and in a WHILE line (they
// differ where WHILE truncates a decimal right side).
struct Comparison {
  std::string setup;
  std::string condition;
  bool holds;
  bool holdsInWhile;
};

Comparison Same(std::string setup, std::string condition, bool holds) {
  return {std::move(setup), std::move(condition), holds, holds};
}

// The six operators on a pair, with the truth C++ gives them.
template <typename Value>
void AddAllOperators(std::vector<Comparison>& cases, const std::string& setup,
                     const std::string& left, const std::string& right, Value a, Value b) {
  struct Operator {
    const char* text;
    bool (*holds)(Value, Value);
  };
  const Operator operators[] = {
      {"<", [](Value x, Value y) { return x < y; }},  {"<=", [](Value x, Value y) { return x <= y; }},
      {"=", [](Value x, Value y) { return x == y; }}, {"<>", [](Value x, Value y) { return x != y; }},
      {">", [](Value x, Value y) { return x > y; }},  {">=", [](Value x, Value y) { return x >= y; }},
  };
  for (const Operator& op : operators) {
    cases.push_back(Same(setup, left + " " + op.text + " " + right, op.holds(a, b)));
  }
}

// Every case in four forms: the single-line IF, the single-line IF with an
// ELSE label, the block IF with ELSE, and a WHILE whose body runs once at
// most. Each form prints T when the condition held and F when not.
std::string ComparisonProgram(const std::vector<Comparison>& cases, bool withWhile) {
  std::string program;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Comparison& c = cases[k];
    std::string n = std::to_string(k);
    program += c.setup;
    program += "IF " + c.condition + " THEN A" + n + ":\nPRINT \"F\"\nGOTO B" + n + ":\nA" + n +
               ":\nPRINT \"T\"\nB" + n + ":\n";
    program += "IF " + c.condition + " THEN C" + n + ": ELSE D" + n + ":\nC" + n +
               ":\nPRINT \"T\"\nGOTO E" + n + ":\nD" + n + ":\nPRINT \"F\"\nE" + n + ":\n";
    program += "IF " + c.condition + " THEN\nPRINT \"T\"\nELSE\nPRINT \"F\"\nENDIF\n";
    if (withWhile) {
      program += "WHILE " + c.condition + "\nPRINT \"T\"\nGOTO W" + n + ":\nWEND\nPRINT \"F\"\nW" + n + ":\n";
    }
  }
  return program;
}

void CheckComparisons(const std::vector<Comparison>& cases, bool decimal, bool withWhile = true) {
  std::vector<std::string> words = RunWords(ComparisonProgram(cases, withWhile), decimal);
  size_t forms = withWhile ? 4 : 3;
  ASSERT_EQ(words.size(), cases.size() * forms);
  for (size_t k = 0; k < cases.size(); ++k) {
    const Comparison& c = cases[k];
    std::string expected = c.holds ? "T" : "F";
    for (size_t form = 0; form < 3; ++form) {
      EXPECT_EQ(words[k * forms + form], expected) << c.setup << c.condition << " (IF form " << form << ")";
    }
    if (withWhile) {
      EXPECT_EQ(words[k * forms + 3], c.holdsInWhile ? "T" : "F") << c.setup << c.condition << " (WHILE)";
    }
  }
}

TEST(ControlPrograms, IntegerComparisons) {
  struct Pair {
    int a, b;
  };
  const Pair pairs[] = {{5, 7}, {7, 7}, {7, 5}, {-1, 1}, {-32767, 32767}, {0, -1}};
  std::vector<Comparison> cases;
  for (const Pair& p : pairs) {
    std::string setup = "A = " + std::to_string(p.a) + "\nB = " + std::to_string(p.b) + "\n";
    AddAllOperators(cases, setup, "A", "B", p.a, p.b);
  }
  // A constant on the right.
  AddAllOperators(cases, "A = 3\n", "A", "3", 3, 3);
  AddAllOperators(cases, "A = -4\n", "A", "-3", -4, -3);
  CheckComparisons(cases, false);
}

TEST(ControlPrograms, LongComparisonsJudgeHighWordsSignedAndLowWordsUnsigned) {
  struct Pair {
    const char* a;
    const char* b;
    long long x, y;
  };
  const Pair pairs[] = {
      {"-1&", "100000&", -1, 100000},          // high words FFFF against 0001
      {"65535&", "65536&", 65535, 65536},      // low word FFFF against 0000
      {"98304&", "65537&", 98304, 65537},      // equal high words, low 8000 against 0001
      {"-65536&", "-65535&", -65536, -65535},  // negative, equal high words
      {"2147483647&", "-2147483647&", 2147483647, -2147483647},
      {"70000&", "70000&", 70000, 70000},
  };
  std::vector<Comparison> cases;
  for (const Pair& p : pairs) {
    std::string setup = std::string("A& = ") + p.a + "\nB& = " + p.b + "\n";
    AddAllOperators(cases, setup, "A&", "B&", p.x, p.y);
  }
  // An INT against a LONG: the INT is sign-extended.
  AddAllOperators(cases, "I = -1\nB& = 65535&\n", "I", "B&", -1LL, 65535LL);
  AddAllOperators(cases, "A& = 100000&\n", "A&", "100000&", 100000LL, 100000LL);
  // An INT constant on the right is sign-extended too: -1 is not 65535.
  AddAllOperators(cases, "A& = 65535&\n", "A&", "-1", 65535LL, -1LL);
  CheckComparisons(cases, false);
}

TEST(ControlPrograms, StringComparisonsWithPrefixesAndHighCharacters) {
  std::vector<Comparison> cases;
  // Ordered pairs (left, right, left below right, equal).
  struct Pair {
    const char* a;
    const char* b;
    int order;  // -1 below, 0 equal, 1 above
  };
  const Pair pairs[] = {
      {"AB", "B", -1},
      {"B", "B", 0},
      {"", "A", -1},       // the empty string is below a character below 128
      {"AB", "A", 1},      // a prefix is the smaller
      {"A", "AB", -1},
      {"A\xC8", "A", -1},  // from 128 up a character sorts below the end of a string
      {"\x80", "", -1},
      {"\x80", "\x7F", -1},
  };
  for (const Pair& p : pairs) {
    std::string setup = std::string("A$ = \"") + p.a + "\"\nB$ = \"" + p.b + "\"\n";
    AddAllOperators(cases, setup, "A$", "B$", p.order, 0);
  }
  // A string constant on the right.
  AddAllOperators(cases, "A$ = \"AB\"\n", "A$", "\"AB\"", 0, 0);
  CheckComparisons(cases, false);
}

TEST(ControlPrograms, DecimalComparisons) {
  struct Pair {
    const char* a;
    const char* b;
    double x, y;
  };
  const Pair pairs[] = {
      {"1.5", "2.5", 1.5, 2.5},
      {"2.5", "2.5", 2.5, 2.5},
      {"-1.5", "1.5", -1.5, 1.5},
      {"-0.00001", "0.00001", -0.00001, 0.00001},
      {"123456789.5", "123456789.25", 123456789.5, 123456789.25},
      {"0.65536", "0.32768", 0.65536, 0.32768},  // low words 0000 against 8000
  };
  std::vector<Comparison> cases;
  for (const Pair& p : pairs) {
    std::string setup = std::string("D@ = ") + p.a + "\nE@ = " + p.b + "\n";
    AddAllOperators(cases, setup, "D@", "E@", p.x, p.y);
  }
  // Decimals against integer constants, converted at run time.
  AddAllOperators(cases, "X@ = 1\n", "X@", "1", 1, 1);
  AddAllOperators(cases, "X@ = 1.00001\n", "X@", "1", 1.00001, 1.0);
  // An integer against a decimal: a decimal comparison in IF; in WHILE the
  // decimal is truncated, so I < 2.5 compares I with 2.
  cases.push_back({"I = 2\n", "I < 2.5", true, false});
  cases.push_back({"I = 1\n", "I < 2.5", true, true});
  cases.push_back({"I = 3\n", "I > 2.5", true, true});
  cases.push_back({"I = 2\n", "I >= 2.5", false, true});
  cases.push_back({"A& = 2&\n", "A& < 2.5", true, false});
  cases.push_back({"A& = -3&\n", "A& <= -2.5", true, true});
  CheckComparisons(cases, true);
}

// FOR loops: how often the body runs and the value the variable is left
// with. The loop continues while the new value is not above the limit as a
// signed number; an INT or LONG increment past the largest value ends it.
struct LoopCase {
  const char* variable;  // I, I& or X@
  const char* start;
  const char* limit;
  long long runs;
  const char* finalValue;  // as PRINT writes it
};

void CheckLoops(const LoopCase* begin, const LoopCase* end, bool decimal) {
  for (const LoopCase* c = begin; c != end; ++c) {
    std::string v = c->variable;
    std::string source = std::string("C& = 0\nFOR ") + v + " = " + c->start + " TO " + c->limit +
                         "\nC& = C& + 1\nNEXT " + v + "\nPRINT C&\n";
    // A decimal variable is printed through an integer copy.
    source += v == "X@" ? "K& = X@\nPRINT K&\n" : "PRINT " + v + "\n";
    std::vector<std::string> words = RunWords(source, decimal);
    ASSERT_EQ(words.size(), 2u) << source;
    EXPECT_EQ(words[0], std::to_string(c->runs)) << source;
    EXPECT_EQ(words[1], c->finalValue) << source;
  }
}

TEST(ControlPrograms, IntLoops) {
  const LoopCase cases[] = {
      {"I", "1", "10", 10, "11"},
      {"I", "5", "1", 1, "6"},
      {"I", "-5", "5", 11, "6"},        // crossing zero: the mended signed test
      {"I", "-3", "-1", 3, "0"},
      {"I", "-32767", "-32766", 2, "-32765"},
      {"I", "32760", "32767", 8, "-32768"},  // wraps past the largest value and ends
      {"I", "32767", "32767", 1, "-32768"},
      {"I", "1", "32767", 32767, "-32768"},
      {"I", "-10", "-20", 1, "-9"},
      {"I", "-1", "32767", 32769, "-32768"},
  };
  CheckLoops(std::begin(cases), std::end(cases), false);
}

TEST(ControlPrograms, LongLoops) {
  const LoopCase cases[] = {
      {"I&", "1", "10&", 10, "11"},
      {"I&", "5", "1&", 1, "6"},
      {"I&", "-5", "5&", 11, "6"},                // high words FFFF then 0
      {"I&", "65530&", "65540&", 11, "65541"},    // crossing a low-word carry
      {"I&", "-65540&", "-65530&", 11, "-65529"},
      {"I&", "32760", "32770&", 11, "32771"},     // low words with the top bit set
      {"I&", "2147483640&", "2147483647&", 8, "-2147483648"},  // wraps and ends
      {"I&", "-2147483647&", "-2147483646&", 2, "-2147483645"},
  };
  CheckLoops(std::begin(cases), std::end(cases), false);
}

TEST(ControlPrograms, DecimalLoops) {
  const LoopCase cases[] = {
      {"X@", "0", "2.5", 3, "3"},
      {"X@", "-5", "5.0", 11, "6"},        // the top words cross from negative to positive
      {"X@", "5", "1.0", 1, "6"},
      {"X@", "0", "1.0", 2, "2"},          // 1.00000 is 186A0h: a low word from 8000h up
      {"X@", "-2.5", "2.5", 6, "3"},
      {"X@", "0.5", "3.5", 4, "4"},
      {"X@", "20000", "20003.0", 4, "20004"},
  };
  CheckLoops(std::begin(cases), std::end(cases), true);
}

// Decimal loops whose values cross from one top word to the next (2^48
// hundred-thousandths lies between 2814749767 and 2814749768): the limit's
// top word is above the variable's while its next word is below, so only a
// signed decision on the top word keeps the loop going.
TEST(ControlPrograms, DecimalLoopsAcrossTheTopWord) {
  struct Case {
    const char* start;
    const char* limit;
    const char* runs;
    const char* finalValue;
  };
  const Case cases[] = {
      {"2814749766.0", "2814749768.0", "3", "2814749769.00000"},
      {"-2814749768.0", "-2814749766.0", "3", "-2814749765.00000"},
      {"2814749767.0", "2814749768.5", "2", "2814749769.00000"},  // equal top words, then lower
  };
  for (const Case& c : cases) {
    std::string source = std::string("C = 0\nFOR X@ = ") + c.start + " TO " + c.limit +
                         "\nC = C + 1\nNEXT X@\nPRINT C\nPRINT X@\n";
    std::vector<std::string> words = RunWords(source, true);
    EXPECT_EQ(words, (std::vector<std::string>{c.runs, c.finalValue})) << source;
  }
}

// The start value may be an array element; the variable and the limit may not.
TEST(ControlPrograms, ForStartFromAnArrayElement) {
  std::vector<std::string> words =
      RunWords("DIM S(3)\nS(2) = 7\nK = 2\nC = 0\nFOR I = S(K) TO 9\nC = C + 1\nNEXT I\nPRINT C\nPRINT I\n");
  EXPECT_EQ(words, (std::vector<std::string>{"3", "10"}));
}

// NEXT may close loops out of order. NEXT I jumps back to I's label, the
// first instruction after I's FOR line, which is J's FOR line here.
TEST(ControlPrograms, NextClosesLoopsOutOfOrder) {
  std::vector<std::string> words = RunWords(
      "C = 0\nFOR I = 1 TO 3\nFOR J = 1 TO 2\nC = C + 1\nNEXT I\nNEXT J\nPRINT C\nPRINT I\nPRINT J\n");
  EXPECT_EQ(words, (std::vector<std::string>{"4", "5", "3"}));
}

// Nested loops in order: 3 x 4 runs of the inner body.
TEST(ControlPrograms, NestedForLoops) {
  std::vector<std::string> words = RunWords(
      "C = 0\nFOR I = 1 TO 3\nFOR J = 1 TO 4\nC = C + 1\nNEXT J\nNEXT I\nPRINT C\n");
  EXPECT_EQ(words, (std::vector<std::string>{"12"}));
}

// 25 nested block IFs, all true, reach the innermost line; in 25 nested
// WHILE loops each test holds once and fails once, so the innermost body
// runs once.
TEST(ControlPrograms, NestingToTwentyFiveLevels) {
  std::string ifs = "A = 1\n";
  for (int i = 0; i < 25; ++i) ifs += "IF A = 1 THEN\n";
  ifs += "PRINT \"IN\"\n";
  for (int i = 0; i < 25; ++i) ifs += "ELSE\nPRINT \"OUT\"\nENDIF\n";
  EXPECT_EQ(RunWords(ifs), (std::vector<std::string>{"IN"}));

  std::string whiles = "C = 0\n";
  for (int i = 0; i < 25; ++i) whiles += "W" + std::to_string(i) + " = 0\n";
  for (int i = 0; i < 25; ++i) {
    std::string w = "W" + std::to_string(i);
    whiles += "WHILE " + w + " < 1\n" + w + " = " + w + " + 1\n";
  }
  whiles += "C = C + 1\n";
  for (int i = 24; i >= 0; --i) whiles += "WEND\n";
  whiles += "PRINT C\n";
  EXPECT_EQ(RunWords(whiles), (std::vector<std::string>{"1"}));

  // A WHILE counting loop.
  EXPECT_EQ(RunWords("I = 0\nWHILE I < 5\nI = I + 1\nWEND\nPRINT I\n"), (std::vector<std::string>{"5"}));
}

// GOSUB/RETURN, nested; GOTO backward and forward.
TEST(ControlPrograms, GosubAndReturn) {
  std::vector<std::string> words = RunWords(
      "GOSUB S1:\nPRINT \"BACK\"\nGOTO DONE:\n"
      "S1:\nPRINT \"S1\"\nGOSUB S2:\nPRINT \"S1END\"\nRETURN\n"
      "S2:\nPRINT \"S2\"\nRETURN\n"
      "DONE:\nI = 0\nAGAIN:\nI = I + 1\nIF I < 3 THEN AGAIN:\nPRINT I\n");
  EXPECT_EQ(words, (std::vector<std::string>{"S1", "S2", "S1END", "BACK", "3"}));
}

// END with an exit code: its low byte.
TEST(ControlPrograms, EndWithAnExitCode) {
  struct Case {
    const char* source;
    int exitCode;
  };
  const Case cases[] = {{"END 3\n", 3},     {"END 256\n", 0},          {"END\n", 0},
                        {"A = 7\nEND A\n", 7}, {"END 255\nPRINT 1\n", 255}, {"PRINT 1\n", 0},
                        {"L& = 65538&\nEND L&\n", 2}};
  for (const Case& c : cases) {
    for (Build build : {Build::Com, Build::Exe}) {
      testing::ProgramRun run = testing::CompileAndRun(c.source, Options(), build);
      ASSERT_TRUE(run.compiled) << c.source << run.messages;
      EXPECT_TRUE(run.exited) << c.source << run.stop;
      EXPECT_EQ(run.exitCode, c.exitCode) << c.source;
    }
  }
}

// A sieve of Eratosthenes over an array, printing the primes below 100.
const char kSieve[] =
    "REM Sieve of Eratosthenes\n"
    "DIM FLAG(100)\n"
    "FOR I = 2 TO 99\n"
    "FLAG(I) = 1\n"
    "NEXT I\n"
    "FOR I = 2 TO 99\n"
    "IF FLAG(I) = 0 THEN NOTPRIME:\n"
    "PRINT I;\n"
    "J = I * I\n"
    "WHILE J < 100\n"
    "FLAG(J) = 0\n"
    "J = J + I\n"
    "WEND\n"
    "NOTPRIME:\n"
    "NEXT I\n"
    "PRINT\n"
    "END 0\n";

TEST(ControlPrograms, SieveRunsAsComAndExe) {
  const std::vector<std::string> primes = {"2",  "3",  "5",  "7",  "11", "13", "17", "19", "23",
                                           "29", "31", "37", "41", "43", "47", "53", "59", "61",
                                           "67", "71", "73", "79", "83", "89", "97"};
  for (Build build : {Build::Com, Build::Exe}) {
    EXPECT_EQ(RunWords(kSieve, false, build), primes) << (build == Build::Com ? "COM" : "EXE");
  }
}

}  // namespace
}  // namespace tavoc
