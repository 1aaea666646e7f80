// Decimal constants as the compiler stores them: the 8 bytes of a
// DECIMAL-CON symbol's cell and of DATA items, byte for byte, E048 for too
// many digits (the cell keeps what it held), and agreement with the text
// rules of the run-time conversion for seeded random texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/data_segment.h"
#include "compiler/frontend/symbol_table.h"
#include "tests/decimal/decimal_model.h"
#include "tests/support/compile_for_test.h"

namespace tavoc::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kCell = 0x0300;
const std::string kE048 = "** E048 ** 999999999999.99999 Is Max Constant Size";

Bytes CellBytes(const CompileState& state, uint16_t address) {
  Bytes bytes;
  for (uint16_t i = 0; i < 8; ++i) bytes.push_back(state.data.Byte(static_cast<uint16_t>(address + i)));
  return bytes;
}

Bytes BytesOf(int64_t value) {
  Bytes bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  return bytes;
}

struct ConstantCase {
  const char* text;
  Bytes bytes;  // empty: E048, the cell untouched
};

const ConstantCase kConstantCases[] = {
    {"1.5", {0xF0, 0x49, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"-0.00001", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"0.00001", {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"999999999999.99999", {0xFF, 0xFF, 0x89, 0x5D, 0x78, 0x45, 0x63, 0x01}},
    {"-999999999999.99999", {0x01, 0x00, 0x76, 0xA2, 0x87, 0xBA, 0x9C, 0xFE}},
    {"7@", {0x60, 0xAE, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"7.", {0x60, 0xAE, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"7.@", {0x60, 0xAE, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {".5", {0x50, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"-1.5@", {0x10, 0xB6, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"0@", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.0", {0, 0, 0, 0, 0, 0, 0, 0}},
    {"1000000000000", {}},
    {"1000000000000.0@", {}},
    {"0.123456", {}},
    {"-0.000001@", {}},
    // Digits are counted as written: leading and trailing zeros count too.
    {"000000000001.5", {0xF0, 0x49, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"0000000000001.5", {}},
    {"1.00000@", {0xA0, 0x86, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"1.000000", {}},
};

void PrintTo(const ConstantCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ConstantConversion : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(ConstantConversion, StoresTheEightBytesOrReportsE048) {
  const ConstantCase& c = GetParam();
  CompileState state;
  state.options = TestOptions();
  const Bytes before = {1, 2, 3, 4, 5, 6, 7, 8};
  for (uint16_t i = 0; i < 8; ++i) state.data.SetByte(static_cast<uint16_t>(kCell + i), before[i]);
  ConvertDecimalConstant(state, c.text, kCell);
  if (c.bytes.empty()) {
    EXPECT_EQ(CellBytes(state, kCell), before) << "the cell keeps its bytes";
    EXPECT_EQ(state.ErrorCount, 1);
    const std::vector<std::string>& lines = state.diagnostics.Transcript;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find(kE048) != std::string::npos; }));
  } else {
    EXPECT_EQ(CellBytes(state, kCell), c.bytes);
    EXPECT_EQ(state.ErrorCount, 0);
    EXPECT_TRUE(state.diagnostics.Transcript.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ConstantConversion, ::testing::ValuesIn(kConstantCases),
                         [](const ::testing::TestParamInfo<ConstantCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

CompileOptions DecimalOptions() {
  CompileOptions options = TestOptions();
  options.DecimalMath = 1;
  return options;
}

// A DECIMAL-CON symbol gets its cell at allocation, with the value in it;
// a too large one is reported and keeps the zero of a fresh cell.
TEST(DecimalConstants, SymbolCellsHoldTheEncoding) {
  auto compiled = CompileForTest("X@ = -1.5@\nY@ = 0.123456\n", DecimalOptions());
  CompileState& state = *compiled.state;
  uint16_t good = LookupSymbolText(state, "-1.5@");
  uint16_t bad = LookupSymbolText(state, "0.123456");
  ASSERT_NE(good, 0);
  ASSERT_NE(bad, 0);
  EXPECT_EQ(state.symbols.At(good).type, 207);
  EXPECT_EQ(CellBytes(state, state.symbols.At(good).value), BytesOf(-150000));
  EXPECT_EQ(CellBytes(state, state.symbols.At(bad).value), BytesOf(0));
  EXPECT_EQ(state.ErrorCount, 1);
  ASSERT_FALSE(compiled.Messages().empty());
  EXPECT_NE(compiled.Messages().back().find(kE048), std::string::npos);
}

// DATA items are laid out in order, 8 bytes for each decimal.
TEST(DecimalConstants, DataItemsHoldTheEncoding) {
  auto empty = CompileForTest("", DecimalOptions());
  uint16_t start = empty.state->data.DataTop;
  auto compiled = CompileForTest("DATA 1.5, -0.00001, 7@\n", DecimalOptions());
  const CompileState& state = *compiled.state;
  EXPECT_TRUE(compiled.Messages().empty());
  EXPECT_EQ(CellBytes(state, start), BytesOf(150000));
  EXPECT_EQ(CellBytes(state, static_cast<uint16_t>(start + 8)), BytesOf(-1));
  EXPECT_EQ(CellBytes(state, static_cast<uint16_t>(start + 16)), BytesOf(700000));
  EXPECT_EQ(state.data.Word(kDataEndCell), start + 24);
}

// E048 is one numbered message, without an echo of the line, for a
// constant symbol and for a DATA item alike; the DATA item still takes its
// 8 bytes, left zero.
TEST(DecimalConstants, E048IsNumberedAndNotEchoed) {
  auto compiled = CompileForTest("DATA 2.5, 1.1234567\nX@ = 1.5\nY@ = 1234567890123@\n", DecimalOptions());
  const CompileState& state = *compiled.state;
  const std::vector<std::string> expected = {"00001 " + kE048, "00003 " + kE048};
  EXPECT_EQ(compiled.Messages(), expected);
  EXPECT_EQ(state.ErrorCount, 2);
  uint16_t first = state.data.Word(kDataFirstCell);
  EXPECT_EQ(CellBytes(state, first), BytesOf(250000));
  EXPECT_EQ(CellBytes(state, static_cast<uint16_t>(first + 8)), BytesOf(0));
  EXPECT_EQ(state.data.Word(kDataEndCell), first + 16);
}

// Every constant text of up to 12 + 5 digits gives the value the text
// rules give (the rules the run-time conversion is checked against).
TEST(DecimalConstants, RandomTextsAgreeWithTheTextRules) {
  std::mt19937_64 random(48);
  for (int round = 0; round < 2000; ++round) {
    std::string integer, fraction;
    int integerDigits = static_cast<int>(random() % 13);
    int fractionDigits = static_cast<int>(random() % 6);
    if (integerDigits == 0 && fractionDigits == 0) integerDigits = 1;
    for (int i = 0; i < integerDigits; ++i) integer += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < fractionDigits; ++i) fraction += static_cast<char>('0' + random() % 10);
    std::string text = (random() % 2 ? "-" : "") + integer + (fractionDigits > 0 ? "." + fraction : "");
    std::optional<int64_t> expected = ParseDecimalText(text);
    ASSERT_TRUE(expected.has_value()) << text;
    CompileState state;
    ConvertDecimalConstant(state, text + (random() % 2 ? "@" : ""), kCell);
    ASSERT_EQ(CellBytes(state, kCell), BytesOf(*expected)) << text;
  }
}

}  // namespace
}  // namespace tavoc::testing
