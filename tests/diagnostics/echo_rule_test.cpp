// The echo rule of every front-end message: most errors first echo the
// source line, numbered, unless the L option has already listed it; the
// others never echo. Each source is compiled without and with L.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

using testing::CompileForTest;

struct EchoCase {
  const char* name;
  std::string source;
  std::vector<std::string> plain;   // the messages without L
  std::vector<std::string> listed;  // with L: every line listed once, no second echo
  CompileOptions options = testing::TestOptions();
};

CompileOptions WithMath() {
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = 1;
  options.DecimalMath = 1;
  return options;
}

const std::string kEnd = "      ** End of source file";
const std::string kLongLine = "L1:" + std::string(119, ' ');  // 122 characters and the line end
const std::string kLongToken = std::string(82, 'L') + ":";
std::string ThirtyOneTokens() {
  std::string line = "DATA";
  for (int i = 0; i < 30; ++i) line += " 1";
  return line;
}

void PrintTo(const EchoCase& c, std::ostream* out) { *out << c.name; }

class EchoRule : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoRule, EchoUnlessListed) {
  const EchoCase& c = GetParam();
  CompileOptions plain = c.options;
  plain.ListAll = 0;
  EXPECT_EQ(CompileForTest(c.source, plain).Messages(), c.plain) << "without L";
  CompileOptions listed = c.options;
  listed.ListAll = 1;
  EXPECT_EQ(CompileForTest(c.source, listed).Messages(), c.listed) << "with L";
}

INSTANTIATE_TEST_SUITE_P(
    Diagnostics, EchoRule,
    ::testing::Values(
        // Messages that echo the line.
        EchoCase{"E005", kLongLine + "\n",
                 {"00001 " + kLongLine, "00001       ** E005 ** Too many characters in source line"},
                 {"00001 " + kLongLine, "00001       ** E005 ** Too many characters in source line", kEnd}},
        EchoCase{"E006", "L1: \"ABC\n",
                 {"00001 L1: \"ABC", "00001       ** E006 ** Unmatched Quote ('\"') in source line"},
                 {"00001 L1: \"ABC", "00001       ** E006 ** Unmatched Quote ('\"') in source line", kEnd}},
        EchoCase{"E007", kLongToken + "\n",
                 {"00001 " + kLongToken, "00001       ** E007 ** Token in source line > 82 characters long"},
                 {"00001 " + kLongToken, "00001       ** E007 ** Token in source line > 82 characters long",
                  kEnd}},
        EchoCase{"E008", ThirtyOneTokens() + "\n",
                 {"00001 " + ThirtyOneTokens(), "00001       ** E008 ** More than 30 tokens in source line"},
                 {"00001 " + ThirtyOneTokens(), "00001       ** E008 ** More than 30 tokens in source line",
                  kEnd}},
        EchoCase{"E009", "A$B = 1\n",
                 {"00001 A$B = 1", "00001       ** E009 ** Keyword Unknown: A$B"},
                 {"00001 A$B = 1", "00001       ** E009 ** Keyword Unknown: A$B", kEnd}},
        EchoCase{"E012", "A B C\n",
                 {"00001 A B C", "00001       ** E012 ** No keywords in source line **"},
                 {"00001 A B C", "00001       ** E012 ** No keywords in source line **", kEnd}},
        EchoCase{"E013", "DIM A(-1)\n",
                 {"00001 DIM A(-1)", "00001       ** E013 ** Syntax Error"},
                 {"00001 DIM A(-1)", "00001       ** E013 ** Syntax Error", kEnd}},
        // Found after the last line: the echo is of the last line.
        EchoCase{"E014", "GOTO L2:\nL1:\n",
                 {"00002 L1:", "00002       ** E014 ** Undefined Symbol:  L2:"},
                 {"00001 GOTO L2:", "00002 L1:", kEnd, "00002       ** E014 ** Undefined Symbol:  L2:"}},
        EchoCase{"E016", "X = 32768\n",
                 {"00001 X = 32768", "00001       ** E016 ** Integer Constant Not in Range +32767 to -32767"},
                 {"00001 X = 32768", "00001       ** E016 ** Integer Constant Not in Range +32767 to -32767",
                  kEnd}},
        EchoCase{"E017", "L1:\nL1:\n",
                 {"00002 L1:", "00002       ** E017 ** Duplicate Label:  L1:"},
                 {"00001 L1:", "00002 L1:", "00002       ** E017 ** Duplicate Label:  L1:", kEnd}},
        EchoCase{"E034", "A = 1\nDATA 5\n",
                 {"00002 DATA 5", "00002       ** E034 ** DATA Statements must precede all except DIMs or REMs"},
                 {"00001 A = 1", "00002 DATA 5",
                  "00002       ** E034 ** DATA Statements must precede all except DIMs or REMs", kEnd}},
        // Messages that never echo. E035 and E047 stop the compile after
        // their line, before the end of the source is reached.
        EchoCase{"E004", "A = 1\nDIM B(5)\n",
                 {"00002 ** E004 ** DIM Statements must precede all except REMs"},
                 {"00001 A = 1", "00002 DIM B(5)", "00002 ** E004 ** DIM Statements must precede all except REMs",
                  kEnd}},
        EchoCase{"E025", "DIM A(10)\nDIM A(5)\n",
                 {"00002 ** E025 ** Re-DIMension of previously DIMensioned Variable"},
                 {"00001 DIM A(10)", "00002 DIM A(5)",
                  "00002 ** E025 ** Re-DIMension of previously DIMensioned Variable", kEnd}},
        EchoCase{"E026", "DIM A(3)\nPRINT A\n",
                 {"00002 ** E026 ** Invalid Subscript on Array "},
                 {"00001 DIM A(3)", "00002 PRINT A", "00002 ** E026 ** Invalid Subscript on Array ", kEnd}},
        EchoCase{"E035", "X& = 1\n",
                 {"00001       ** E035 ** Requires 32 bit Math--Recompile w/Math Option"},
                 {"00001 X& = 1", "00001       ** E035 ** Requires 32 bit Math--Recompile w/Math Option"}},
        EchoCase{"E047", "X@ = 1\n",
                 {"00001       ** E047 ** Requires Decimal Math--Recompile w/DEC Option"},
                 {"00001 X@ = 1", "00001       ** E047 ** Requires Decimal Math--Recompile w/DEC Option"}},
        EchoCase{"E048", "X@ = 0.123456\n",
                 {"00001 ** E048 ** 999999999999.99999 Is Max Constant Size"},
                 {"00001 X@ = 0.123456", "00001 ** E048 ** 999999999999.99999 Is Max Constant Size", kEnd},
                 WithMath()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavoc
