// Token classes, the &HEX/&BIN rewrite, keyword lookup, and the
// classification errors E009, E035 and E047.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/classify.h"
#include "compiler/frontend/token_codes.h"
#include "tests/support/compile_for_test.h"
#include "tests/support/test_names.h"

namespace tavoc {
namespace {

using testing::CompileForTest;

// A token paired with the class code ClassifyOperand must return for it. Code 0 means the text
// belongs to no class.
struct ClassCase {
  const char* text;
  uint8_t code;
};

class OperandClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(OperandClasses, Classify) {
  EXPECT_EQ(ClassifyOperand(GetParam().text), GetParam().code) << "token: " << GetParam().text;
}

// GoogleTest wants test names that are unique within a suite, and they are made from the token
// here, so list a token once. Length decides, not value: 99999 has five digits and is an integer
// constant, 123456 has six and gets 0. That 99999 is too large to store is found later, as E016.
INSTANTIATE_TEST_SUITE_P(
    Classify, OperandClasses,
    ::testing::Values(
        // Integer constants: up to five digits and an optional leading minus.
        ClassCase{"5", kIntCon}, ClassCase{"32767", kIntCon}, ClassCase{"99999", kIntCon},
        ClassCase{"-32767", kIntCon}, ClassCase{"-99999", kIntCon}, ClassCase{"05", kIntCon},
        ClassCase{"123456", 0}, ClassCase{"--5", 0}, ClassCase{"5-", 0}, ClassCase{"-", 0},
        // Long constants: up to ten digits and '&'.
        ClassCase{"5&", kLongIntCon}, ClassCase{"1234567890&", kLongIntCon},
        ClassCase{"-1234567890&", kLongIntCon}, ClassCase{"12345678901&", 0},
        // Decimal constants.
        ClassCase{"5@", kDecimalCon}, ClassCase{"1.5", kDecimalCon}, ClassCase{"-1.5@", kDecimalCon},
        ClassCase{"1.", kDecimalCon}, ClassCase{"999999999999.99999", kDecimalCon},
        ClassCase{"-999999999999.99999", kDecimalCon}, ClassCase{"1234567890123456789", 0},
        ClassCase{"1.2.3", 0}, ClassCase{"1-5@", 0}, ClassCase{"@5", 0},
        // Strings, labels, variables.
        ClassCase{"\"TEXT\"", kStrCon}, ClassCase{"\"\"", kStrCon}, ClassCase{"\"", 0},
        ClassCase{"A1:", kLabel}, ClassCase{"LOOP_2:", kLabel}, ClassCase{"1:", 0},
        ClassCase{"A$", kStrVar}, ClassCase{"A$B", 0}, ClassCase{"A&", kLongIntVar},
        ClassCase{"A@", kDecimalVar}, ClassCase{"A", kIntVar}, ClassCase{"1A", kIntVar},
        ClassCase{"A_B", kIntVar}, ClassCase{"_", kIntVar}, ClassCase{"ZZ", kIntVar},
        ClassCase{"A-B", 0}, ClassCase{"A.B", 0}, ClassCase{"#0", 0}),
    [](const auto& info) { return testing::TestNameOf(info.param.text); });

// A token and the text RewriteRadixConstant must leave in its place. Where both fields are equal,
// the token must come back untouched.
struct RadixCase {
  const char* text;
  const char* rewritten;
};

class RadixConstants : public ::testing::TestWithParam<RadixCase> {};

TEST_P(RadixConstants, Rewrite) {
  // The rewrite changes its argument in place, so it gets a copy of the table's literal.
  std::string text = GetParam().text;
  RewriteRadixConstant(text);
  EXPECT_EQ(text, GetParam().rewritten) << "token: " << GetParam().text;
}

// Without a trailing '&', a value that fits 16 bits is read as a signed number: 8000h is 32768 -
// 65536 = -32768. 10000h needs 17 bits and stays 65536; at the full 32 bits the sign returns, so
// FFFFFFFFh gives -1. With '&' the 16-bit step is left out and FFFFh stays 65535. A wrong digit,
// as in FG or 102, leaves the whole token as it was, while a prefix without digits becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Classify, RadixConstants,
    ::testing::Values(RadixCase{"&HEXFF", "255"}, RadixCase{"&HEX7FFF", "32767"},
                      RadixCase{"&HEX8000", "-32768"}, RadixCase{"&HEXFFFF", "-1"},
                      RadixCase{"&HEXFFFF&", "65535&"}, RadixCase{"&HEXFFFFFFFF&", "-1&"},
                      RadixCase{"&HEX10000", "65536"}, RadixCase{"&HEX100000", "1048576"},
                      RadixCase{"&HEX12345", "74565"}, RadixCase{"&HEXFG", "&HEXFG"},
                      RadixCase{"&HEXF", "15"}, RadixCase{"&BIN101", "5"},
                      RadixCase{"&BIN1111111111111111", "-1"},
                      RadixCase{"&BIN1000000000000000", "-32768"},
                      RadixCase{"&BIN11111111111111111", "131071"}, RadixCase{"&BIN102", "&BIN102"},
                      RadixCase{"&HEX7FFFFFFF", "2147483647"}, RadixCase{"&HEXFFFFFFFF", "-1"},
                      RadixCase{"&HEX", "0"}, RadixCase{"HEXFF", "HEXFF"}, RadixCase{"&", "&"}),
    [](const auto& info) { return testing::TestNameOf(info.param.text); });

// The rewritten texts then classify like decimal constants.
TEST(Classify, RewrittenConstantsGetTheirClass) {
  struct Case {
    const char* text;
    uint8_t code;
  };
  // The digits of the rewritten text decide: 10000h becomes 65536, five digits, an integer
  // constant. 100000h becomes 1048576 and seventeen binary ones become 131071; both are longer
  // than five digits and have no '&', so they get 0.
  const Case cases[] = {{"&HEXFF", kIntCon},
                        {"&HEXFFFF&", kLongIntCon},
                        {"&HEX10000", kIntCon},
                        {"&HEX100000", 0},
                        {"&BIN11111111111111111", 0},
                        {"&HEXFG", 0}};
  for (const Case& c : cases) {
    std::string text = c.text;
    RewriteRadixConstant(text);
    EXPECT_EQ(ClassifyOperand(text), c.code) << c.text;
  }
}

TEST(Classify, EveryKeywordIsFoundAtItsIndex) {
  // Keyword indexes count from 1, because FindKeyword uses 0 for a text that is no keyword.
  for (int index = 1; index <= kKeywordCount; ++index) {
    EXPECT_EQ(FindKeyword(KeywordTable[index]), index) << KeywordTable[index];
    // Index 1 has no keyword before it. The comparison is strict, so two equal neighbours fail as
    // well as two swapped ones.
    if (index > 1) {
      EXPECT_LT(KeywordTable[index - 1], KeywordTable[index]) << "table out of order";
    }
  }
  // The loop ties table positions to texts; these lines tie the named constants to the same
  // positions. A keyword inserted without renumbering the constants behind it can pass the loop
  // and still fail here.
  EXPECT_EQ(kKeywordMultiply, FindKeyword("*"));
  EXPECT_EQ(kKeywordData, FindKeyword("DATA"));
  EXPECT_EQ(kKeywordDim, FindKeyword("DIM"));
  EXPECT_EQ(kKeywordEnd, FindKeyword("END"));
  EXPECT_EQ(kKeywordRem, FindKeyword("REM"));
  EXPECT_EQ(kKeywordSub, FindKeyword("SUB"));
  EXPECT_EQ(kKeywordPrintFile, FindKeyword("PRINT#"));
  EXPECT_EQ(kKeywordZmode, FindKeyword("ZMODE"));
}

TEST(Classify, WordsBeyondBothEndsOfTheTableAreNoKeywords) {
  // The lookup is exact: lower-case "print" is not found, since upper-casing is the scanner's
  // work, and "PRINTX" is not cut back to PRINT. The empty string has no first byte to start a
  // search on.
  for (const char* text : {"", "!", "\"", ")", "ZMODEX", "ZZ", "\x7F", "\xFF", "print", "PRINTX"}) {
    EXPECT_EQ(FindKeyword(text), 0) << text;
  }
}

// The search starts on the keywords sharing the text's first byte; it must
// find what a plain scan of the whole table finds, for every first byte and
// for texts next to each keyword (prefixes, one more character, one changed).
TEST(Classify, KeywordSearchFindsWhatAScanOfTheTableFinds) {
  // The slow reference: the first match from index 1 upward, or 0, the same convention as
  // FindKeyword.
  auto scan = [](std::string_view text) {
    for (int index = 1; index <= kKeywordCount; ++index) {
      if (KeywordTable[index] == text) return index;
    }
    return 0;
  };
  std::vector<std::string> texts;
  for (int byte = 1; byte < 256; ++byte) {
    texts.push_back(std::string(1, static_cast<char>(byte)));
    texts.push_back(std::string(1, static_cast<char>(byte)) + "A");
  }
  for (int index = 1; index <= kKeywordCount; ++index) {
    std::string keyword(KeywordTable[index]);
    // The longest prefix is the keyword itself, so exact hits are in the list too.
    for (size_t length = 1; length <= keyword.size(); ++length) texts.push_back(keyword.substr(0, length));
    texts.push_back(keyword + "$");
    texts.push_back(keyword + "1");
    // For a one-character keyword such as "*" this gives the empty string; substr accepts a start
    // equal to the length.
    texts.push_back(keyword.substr(1));
    std::string changed = keyword;
    // Raises the last character by one, so DIM becomes DIN. It would not matter if the result were
    // another keyword, since the scan supplies the expected answer.
    changed.back() = static_cast<char>(changed.back() + 1);
    texts.push_back(changed);
  }
  for (const std::string& text : texts) EXPECT_EQ(FindKeyword(text), scan(text)) << text;
}

TEST(Classify, KeywordWinsOverVariable) {
  auto result = CompileForTest("PRINTX = PRINT\n", testing::LinesOnly());
  // Token slots count from 1, so '=' is in slot 2 and the second word in slot 3.
  EXPECT_EQ(result.state->tokens.Code[1], kIntVar);
  EXPECT_EQ(result.state->tokens.Code[3], kKeywordPrint);
}

struct ErrorCase {
  const char* name;
  std::string source;
  CompileOptions options;
  std::vector<std::string> messages;
  uint16_t linesCompiled;
};

// Sets one option on top of the test defaults; the pointer to member lets the caller say which.
CompileOptions With(uint16_t CompileOptions::*flag) {
  CompileOptions options = testing::TestOptions();
  options.*flag = 1;
  return options;
}

class ClassifyErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ClassifyErrors, Report) {
  auto result = CompileForTest(GetParam().source, GetParam().options);
  EXPECT_EQ(result.Messages(), GetParam().messages);
  // The line number shows whether the compile went on. After E009 in the first of two lines it
  // reaches 2; after E035 or E047 it stays at 1 although a second line follows.
  EXPECT_EQ(result.state->LineNumber, GetParam().linesCompiled);
}

INSTANTIATE_TEST_SUITE_P(
    Classify, ClassifyErrors,
    ::testing::Values(
        ErrorCase{"UnknownWord", "A$B = 1\nL1:\n", testing::TestOptions(),
                  {"00001 A$B = 1", "00001       ** E009 ** Keyword Unknown: A$B"}, 2},
        ErrorCase{"BadHex", "A = &HEXFG\n", testing::TestOptions(),
                  {"00001 A = &HEXFG", "00001       ** E009 ** Keyword Unknown: &HEXFG"}, 1},
        ErrorCase{"LabelWithoutLetter", "1:\n", testing::TestOptions(),
                  {"00001 1:", "00001       ** E009 ** Keyword Unknown: 1:"}, 1},
        ErrorCase{"LongWithoutE", "X& = 1\nL1:\n", testing::TestOptions(),
                  {"00001       ** E035 ** Requires 32 bit Math--Recompile w/Math Option"}, 1},
        ErrorCase{"LongWithE", "L1:\nX& = 1&\n", With(&CompileOptions::ExtendedMath), {}, 2},
        ErrorCase{"DecimalWithoutDec", "X = 1.5\nL1:\n", testing::TestOptions(),
                  {"00001       ** E047 ** Requires Decimal Math--Recompile w/DEC Option"}, 1},
        ErrorCase{"DecimalWithDec", "L1:\nX@ = 1.5\n", With(&CompileOptions::DecimalMath), {}, 2},
        ErrorCase{"BothOnOneLine", "X& = 1.5\n", testing::TestOptions(),
                  {"00001       ** E035 ** Requires 32 bit Math--Recompile w/Math Option",
                   "00001       ** E047 ** Requires Decimal Math--Recompile w/DEC Option"},
                  1}),
    [](const auto& info) { return info.param.name; });

TEST(Classify, E009DropsTheWholeLine) {
  auto result = CompileForTest("A = B$C\n");
  EXPECT_EQ(result.state->ErrorCount, 1);
  // The three are the symbols present before any source is read: ERROR, EXTENDED and DEFSEG.
  EXPECT_EQ(result.state->symbols.Count(), 3);  // A was not entered
  EXPECT_EQ(result.state->tokens.KeyToken, 0);
}

}  // namespace
}  // namespace tavoc
