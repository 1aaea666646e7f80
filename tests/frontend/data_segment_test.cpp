// Data addresses for COM and EXE layouts, the fixed cells, the low area,
// arrays and their subscripts, DATA items, decimal constants, and the data
// errors E004, E013, E016, E023, E024, E026, E031, E034, E048.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/data_segment.h"
#include "compiler/frontend/token_codes.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

using testing::CompileForTest;
using testing::TestRun;

// Builds on the test defaults. Long constants need the extended flag and decimal ones the decimal
// flag, or the compile ends with E035 or E047 before any data is laid out.
CompileOptions Options(uint16_t outputKind, bool decimal = false, bool extended = false) {
  CompileOptions options = testing::TestOptions();
  options.OutputKind = outputKind;
  options.DecimalMath = decimal;
  options.ExtendedMath = extended;
  return options;
}

// Finds a symbol by its source text, so constants are looked up as written: "1" or "\"XY\"".
// Position 0 means there is no such symbol; the helper then records a failure and returns 0,
// because a function with a return value cannot use ASSERT.
uint16_t AddressOf(CompileState& state, std::string_view name) {
  uint16_t position = LookupSymbolText(state, name);
  EXPECT_NE(position, 0) << name << " is no symbol";
  return position ? state.symbols.At(position).value : 0;
}

// Addresses are 16 bits wide; the cast brings the sum, which is computed in a wider type, back to
// that width.
std::vector<uint8_t> BytesAt(const CompileState& state, uint16_t address, size_t count) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(state.data.Byte(static_cast<uint16_t>(address + i)));
  return bytes;
}

TEST(DataSegment, FixedCellsAtStart) {
  CompileState state;
  InitializeDataSegment(state);
  struct Cell {
    uint16_t address;
    uint8_t value;
  };
  const Cell cells[] = {{0x0100, 0xE9}, {0x0101, 0},    {0x010A, 80},   {0x010B, 0},    {0x015C, 80},
                        {0x015D, 7},    {0x016A, 0},    {0x0180, 0},    {0x0186, 0x6D}, {0x0187, 0x4E},
                        {0x0188, 0xC6}, {0x0189, 0x41}, {0x018E, 0xFF}, {0x018F, 0xFF}, {0x0190, 0},
                        {0x0194, 0},    {0x01F9, 0}};
  for (const Cell& cell : cells) EXPECT_EQ(state.data.Byte(cell.address), cell.value) << std::hex << cell.address;
  // This top is where the first variable of an EXE program goes; the tests below rely on 0196h for
  // that reason.
  EXPECT_EQ(state.data.DataTop, 0x0196);
  // The low area starts handing out room at offset 2, so the first constant placed there gets
  // address 0002h.
  EXPECT_EQ(state.data.LowAreaTop, 2);
  CompileState decimal;
  decimal.options.DecimalMath = 1;
  InitializeDataSegment(decimal);
  // With decimal math the fixed cells take 30 more bytes: 01B4h - 0196h = 1Eh.
  EXPECT_EQ(decimal.data.DataTop, 0x01B4);
}

TEST(DataSegment, ExeProgramPutsIntegerConstantsInTheLowArea) {
  auto result = CompileForTest("A = 1\n", Options(kOutputExe));
  CompileState& state = *result.state;
  EXPECT_EQ(AddressOf(state, "A"), 0x0196);
  EXPECT_EQ(AddressOf(state, "1"), 0x0002);
  // The symbol's address is used directly as an index into the low area. The constant takes two
  // bytes, low byte first.
  EXPECT_EQ(state.data.LowArea[2], 1);
  EXPECT_EQ(state.data.LowArea[3], 0);
}

TEST(DataSegment, ExeProgramWithDecimalsStartsAfterTheDecimalCells) {
  auto result = CompileForTest("A = 1\n", Options(kOutputExe, true));
  CompileState& state = *result.state;
  // Compiling moves the top on from the 01B4h that initialization leaves. The eight bytes checked
  // next run from 01BEh to 01C5h, so A follows directly at 01C6h.
  EXPECT_EQ(AddressOf(state, "A"), 0x01C6);
  // 100000 is 000186A0h, low byte first. It is the decimal number 1 in the scaled form, which
  // counts in units of 0.00001.
  EXPECT_EQ(BytesAt(state, 0x01BE, 8), (std::vector<uint8_t>{0xA0, 0x86, 0x01, 0, 0, 0, 0, 0}));
}

TEST(DataSegment, ComProgramPutsEverythingAfterTheRoutines) {
  auto empty = CompileForTest("");
  // An empty program leaves the top just behind the routines, so the test measures the start and
  // does not depend on how long they are.
  uint16_t start = empty.state->data.DataTop;
  EXPECT_GT(start, kFirstFreeData + 100) << "the run-time routines come first";
  auto result = CompileForTest("A = 1\nB$ = \"XY\"\n");
  CompileState& state = *result.state;
  // Room is given out in the order the tokens appear: A takes 2 bytes, the constant 1 takes 2, B$
  // takes 81, and "XY" takes 3 with its closing zero. That gives offsets 0, 2, 4 and 85, and a top
  // of 88.
  EXPECT_EQ(AddressOf(state, "A"), start);
  EXPECT_EQ(AddressOf(state, "1"), start + 2);
  EXPECT_EQ(AddressOf(state, "B$"), start + 4);
  EXPECT_EQ(AddressOf(state, "\"XY\""), start + 4 + 81);
  EXPECT_EQ(BytesAt(state, start + 2, 2), (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(BytesAt(state, start + 85, 3), (std::vector<uint8_t>{'X', 'Y', 0}));
  EXPECT_EQ(state.data.DataTop, start + 88);
}

TEST(DataSegment, StorageOfEveryType) {
  auto result = CompileForTest("A = -5\nL& = 100000&\nD@ = -1.5@\nS$ = \"AB\"\n",
                               Options(kOutputCom, true, true));
  CompileState& state = *result.state;
  EXPECT_TRUE(result.Messages().empty());
  // Two's complement, low byte first: -5 is FFFBh, and 100000 is 000186A0h.
  EXPECT_EQ(BytesAt(state, AddressOf(state, "-5"), 2), (std::vector<uint8_t>{0xFB, 0xFF}));
  EXPECT_EQ(BytesAt(state, AddressOf(state, "100000&"), 4), (std::vector<uint8_t>{0xA0, 0x86, 0x01, 0x00}));
  // -150000 as an 8-byte two's complement number.
  EXPECT_EQ(BytesAt(state, AddressOf(state, "-1.5@"), 8),
            (std::vector<uint8_t>{0x10, 0xB6, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // The constant is allocated directly after the variable of its line, so each distance is the
  // size of that variable: 4 bytes for a long, 8 for a decimal, 81 for a string.
  EXPECT_EQ(AddressOf(state, "L&") + 4, AddressOf(state, "100000&"));
  EXPECT_EQ(AddressOf(state, "D@") + 8, AddressOf(state, "-1.5@"));
  EXPECT_EQ(AddressOf(state, "S$") + 81, AddressOf(state, "\"AB\""));
}

// The low area takes integer constants until LowAreaTop reaches 254 and
// string constants until it reaches 173.
TEST(DataSegment, LowAreaFillsUpThenTheDataBufferTakesOver) {
  std::string source;
  // Each line adds one new constant of two bytes, so constant i lands at address 2 * i. 126 gets
  // 252 and brings the top to 254, which closes the low area, and 127 goes to the data buffer. A
  // appears before the first constant and has the two bytes at 0196h.
  for (int i = 1; i <= 127; ++i) source += "A = " + std::to_string(i) + "\n";
  auto result = CompileForTest(source, Options(kOutputExe));
  CompileState& state = *result.state;
  EXPECT_EQ(AddressOf(state, "1"), 0x0002);
  EXPECT_EQ(AddressOf(state, "126"), 252);
  EXPECT_EQ(AddressOf(state, "127"), 0x0198);  // after A at 0196h
  EXPECT_EQ(state.data.LowAreaTop, 254);

  std::string strings;
  // Eighty characters and the closing zero make 81 bytes, so the strings start at 2, 83 and 164.
  // The limit of 173 is held against the top before a string is placed, not against its end: the
  // third one starts at 164 and may run on to 245.
  for (int i = 0; i < 3; ++i) strings += "A$ = \"" + std::string(80, static_cast<char>('A' + i)) + "\"\n";
  auto text = CompileForTest(strings, Options(kOutputExe));
  EXPECT_EQ(AddressOf(*text.state, "\"" + std::string(80, 'A') + "\""), 2);
  EXPECT_EQ(AddressOf(*text.state, "\"" + std::string(80, 'B') + "\""), 83);
  EXPECT_EQ(AddressOf(*text.state, "\"" + std::string(80, 'C') + "\""), 164);
  EXPECT_EQ(text.state->data.LowAreaTop, 245);
  auto more = CompileForTest(strings + "A$ = \"Z\"\n", Options(kOutputExe));
  // With the top at 245 even a two-byte string is turned away. It goes behind A$, which fills the
  // 81 bytes from 0196h.
  EXPECT_EQ(AddressOf(*more.state, "\"Z\""), 0x0196 + 81);
}

TEST(DataSegment, IntegerConstantRange) {
  struct Case {
    const char* constant;
    bool accepted;
  };
  // The range is the same on both sides of zero, so -32768 is refused although 16 bits could hold
  // it. 99999 has few enough digits to be classified as an integer constant and is stopped only by
  // this check.
  const Case cases[] = {{"32767", true},  {"32768", false}, {"-32767", true},
                        {"-32768", false}, {"99999", false}, {"00001", true}};
  for (const Case& c : cases) {
    std::string line = std::string("X = ") + c.constant;
    auto result = CompileForTest(line + "\n");
    std::vector<std::string> expected;
    if (!c.accepted) {
      expected = {"00001 " + line, "00001       ** E016 ** Integer Constant Not in Range +32767 to -32767"};
    }
    EXPECT_EQ(result.Messages(), expected) << c.constant;
  }
}

TEST(DataSegment, ArraysAndTheirTable) {
  auto result = CompileForTest("DIM A(10)\nDIM S$(2)\nDIM L&(0)\n", Options(kOutputCom, false, true));
  CompileState& state = *result.state;
  // Each bound is a constant of its own, allocated right after its array.
  uint16_t a = AddressOf(state, "A"), s = AddressOf(state, "S$"), l = AddressOf(state, "L&");
  // Subscripts start at 0, so DIM A(10) has eleven elements of 2 bytes, 22 in all. S$(2) takes 3 *
  // 81 = 243 bytes, and L&(0) still has one element of 4 bytes. The bound constants lie between
  // the arrays with 2 bytes each.
  EXPECT_EQ(AddressOf(state, "10") - a, 22);
  EXPECT_EQ(s - AddressOf(state, "10"), 2);
  EXPECT_EQ(AddressOf(state, "2") - s, 243);
  EXPECT_EQ(l - AddressOf(state, "2"), 2);
  EXPECT_EQ(AddressOf(state, "0") - l, 4);
  ASSERT_EQ(state.data.ArrayTable.size(), 3u);
  struct Entry {
    uint16_t lastOffset, elementSize;
  };
  // lastOffset is the bound times the element size, the offset of the last element: 10 * 2 = 20, 2
  // * 81 = 162 and 0 * 4 = 0.
  const Entry expected[] = {{20, 2}, {162, 81}, {0, 4}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(state.data.ArrayTable[k].lastOffset, expected[k].lastOffset) << k;
    EXPECT_EQ(state.data.ArrayTable[k].elementSize, expected[k].elementSize) << k;
    // FindArray counts arrays from 1 and keeps 0 for a symbol that is no array, hence k + 1.
    EXPECT_EQ(FindArray(state, state.data.ArrayTable[k].symbol), k + 1);
  }
  EXPECT_EQ(FindArray(state, LookupSymbolText(state, "A")), 1);
  EXPECT_EQ(FindArray(state, LookupSymbolText(state, "ERROR")), 0);
}

TEST(DataSegment, ArrayOperandsAreBoundToTheirSubscripts) {
  auto result = CompileForTest("DIM A(10)\nDIM B(10)\nL1: A(I) = B(5)\n", testing::LinesOnly());
  CompileState& state = *result.state;
  const LineTokens& tokens = state.tokens;
  // Of the six tokens the label and both subscripts are taken out, which leaves A, = and B.
  ASSERT_EQ(tokens.TokenCount(), 3);
  EXPECT_EQ(tokens.Text[1], "A");
  EXPECT_EQ(tokens.Text[2], "=");
  EXPECT_EQ(tokens.Text[3], "B");
  ASSERT_EQ(state.data.SubscriptTable.size(), 2u);
  EXPECT_EQ(state.data.SubscriptTable[0].array, 1);
  EXPECT_EQ(state.data.SubscriptTable[0].subscript, LookupSymbolText(state, "I"));
  EXPECT_EQ(state.data.SubscriptTable[0].slot, 1);
  EXPECT_EQ(state.data.SubscriptTable[1].array, 2);
  EXPECT_EQ(state.data.SubscriptTable[1].subscript, LookupSymbolText(state, "5"));
  EXPECT_EQ(state.data.SubscriptTable[1].slot, 3);
}

TEST(DataSegment, NonArrayKeepsItsSubscriptToken) {
  auto result = CompileForTest("PRINT A(1)\n", testing::LinesOnly());
  // A has no DIM, so its subscript is not bound and PRINT, A and 1 all stay. The parentheses were
  // already turned into blanks by the scanner.
  EXPECT_EQ(result.state->tokens.TokenCount(), 3);
  EXPECT_TRUE(result.state->data.SubscriptTable.empty());
}

// An empty message list demands a compile without any message; a filled one names just the
// messages that must come first.
struct MessageCase {
  const char* name;
  std::string source;
  std::vector<std::string> messages;
};

class DataErrors : public ::testing::TestWithParam<MessageCase> {};

// The front end's messages come first; a statement generator may add its
// own answer to a line the front end already found wrong.
TEST_P(DataErrors, Report) {
  auto result = CompileForTest(GetParam().source, Options(kOutputCom, true, true));
  const auto& expected = GetParam().messages;
  if (expected.empty()) {
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.Messages().empty()) << result.Messages().front();
  } else {
    // Has to stop the test when it fails, because the range built next would otherwise run past
    // the end of the list. That range also relies on Messages() giving the same vector at both
    // calls.
    ASSERT_GE(result.Messages().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(result.Messages().begin(), result.Messages().begin() + expected.size()),
              expected);
  }
  // These errors let the compile run on, unlike the E031 cases further down.
  EXPECT_FALSE(result.terminated);
}

std::string ManyDims(int count) {
  std::string source;
  // One DIM on each line and a new name every time, so the number of the refused array is also the
  // line number in its message.
  for (int i = 1; i <= count; ++i) source += "DIM A" + std::to_string(i) + "(1)\n";
  return source;
}

INSTANTIATE_TEST_SUITE_P(
    DataSegment, DataErrors,
    ::testing::Values(
        MessageCase{"DimAfterCode", "A = 1\nDIM B(5)\n",
                    {"00002 ** E004 ** DIM Statements must precede all except REMs"}},
        MessageCase{"NegativeBound", "DIM A(-1)\n", {"00001 DIM A(-1)", "00001       ** E013 ** Syntax Error"}},
        MessageCase{"TwentyFiveArrays", ManyDims(25), {}},
        MessageCase{"TwentySixArrays", ManyDims(26), {"00026 ** E024 ** Too many arrays defined "}},
        MessageCase{"BadSubscript", "DIM A(3)\nB = A(\"X\")\n", {"00002 ** E026 ** Invalid Subscript on Array "}},
        MessageCase{"MissingSubscript", "DIM A(3)\nPRINT A\n", {"00002 ** E026 ** Invalid Subscript on Array "}},
        MessageCase{"DataAfterCode", "A = 1\nDATA 5\n",
                    {"00002 DATA 5", "00002       ** E034 ** DATA Statements must precede all except DIMs or REMs"}},
        MessageCase{"DataAfterDim", "DIM A(3)\nDATA 5\n", {}},
        MessageCase{"DataItemNotConstant", "DATA 1, X\n", {"00001 DATA 1, X", "00001       ** E013 ** Syntax Error"}},
        MessageCase{"DecimalTooLarge", "X@ = 1000000000000@\n",
                    {"00001 ** E048 ** 999999999999.99999 Is Max Constant Size"}},
        MessageCase{"DecimalTooPrecise", "X@ = 0.123456\n",
                    {"00001 ** E048 ** 999999999999.99999 Is Max Constant Size"}}),
    [](const auto& info) { return info.param.name; });

TEST(DataSegment, DataItemsAreLaidOutInOrder) {
  // Same options as the real compile, so that the measured start holds for it.
  auto empty = CompileForTest("", Options(kOutputCom, false, true));
  uint16_t start = empty.state->data.DataTop;
  auto result = CompileForTest("DATA 1, \"AB\", 5&\nDATA -2\n", Options(kOutputCom, false, true));
  CompileState& state = *result.state;
  EXPECT_TRUE(result.Messages().empty());
  // The items follow one another without gaps, also across DATA lines: 1 takes 2 bytes, "AB" takes
  // 3 with its zero, 5& takes 4 and -2 takes 2, which makes 11.
  EXPECT_EQ(BytesAt(state, start, 11),
            (std::vector<uint8_t>{0x01, 0x00, 0x41, 0x42, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFE, 0xFF}));
  // Before the program runs, the read position equals the first item. The end cell holds the
  // address one past the last byte, the same as DataTop.
  EXPECT_EQ(state.data.Word(kDataFirstCell), start);
  EXPECT_EQ(state.data.Word(kDataReadCell), start);
  EXPECT_EQ(state.data.Word(kDataEndCell), start + 11);
  EXPECT_EQ(state.data.DataTop, start + 11);
  EXPECT_EQ(state.symbols.Count(), 3) << "DATA items create no symbols";
}

TEST(DataSegment, DecimalConstantEncoding) {
  struct Case {
    const char* text;
    int64_t scaled;
  };
  // The scaled number is the constant times 100000, so 1.5 gives 150000 and -0.00001 gives -1. The
  // '@' and a bare trailing point add nothing to the value.
  const Case cases[] = {{"1.5", 150000},
                        {"-0.00001", -1},
                        {"999999999999.99999", 99999999999999999},
                        {"7@", 700000},
                        {"7.", 700000},
                        {"-1.5@", -150000}};
  for (const Case& c : cases) {
    CompileState state;
    ConvertDecimalConstant(state, c.text, 0x0200);
    uint64_t value = 0;
    // Collects the eight bytes from the highest address down, since the low byte is stored first.
    // The shifting is done unsigned; the cast in the next line restores the sign.
    for (int i = 7; i >= 0; --i) value = value << 8 | state.data.Byte(static_cast<uint16_t>(0x0200 + i));
    EXPECT_EQ(static_cast<int64_t>(value), c.scaled) << c.text;
    EXPECT_TRUE(state.diagnostics.Transcript.empty()) << c.text;
  }
}

struct StopCase {
  const char* name;
  std::string source;
  std::string lastMessage;
};

class DataStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(DataStops, EndTheCompileWith250) {
  auto result = CompileForTest(GetParam().source, Options(kOutputCom, false, true));
  ASSERT_TRUE(result.terminated);
  EXPECT_EQ(result.exitCode, kExitDataMemory);
  ASSERT_FALSE(result.Messages().empty());
  EXPECT_EQ(result.Messages().back(), GetParam().lastMessage);
}

// Three ways into the same stop: a bound that is a variable, a DIM with a token too many, and an
// array of 1001 * 81 = 81081 bytes, more than 16-bit addresses can reach.
INSTANTIATE_TEST_SUITE_P(
    DataSegment, DataStops,
    ::testing::Values(
        StopCase{"VariableBound", "DIM A(X)\n", "00001 ** E031 ** Data Segment Memory Exhausted"},
        StopCase{"TooManyTokens", "DIM A 5 6\n", "00001 ** E031 ** Data Segment Memory Exhausted"},
        StopCase{"HugeArray", "DIM A$(1000)\n", "00001 ** E031 ** Data Segment Memory Exhausted"}),
    [](const auto& info) { return info.param.name; });

// DATA items are held to the data capacity too: each line adds 71 bytes
// until the next one would pass it.
TEST(DataSegment, DataPastCapacityIsE031) {
  auto empty = CompileForTest("", Options(kOutputCom, false, true));
  uint16_t start = empty.state->data.DataTop;
  std::string source;
  // Seventy characters and a zero byte make the 71. A thousand such lines would need 71000 bytes,
  // more than a 16-bit address can count, so the stop must come before the source ends.
  for (int i = 0; i < 1000; ++i) source += "DATA \"" + std::string(70, 'D') + "\"\n";
  auto result = CompileForTest(source, Options(kOutputCom, false, true));
  ASSERT_TRUE(result.terminated);
  EXPECT_EQ(result.exitCode, kExitDataMemory);
  int lastLine = (kDataExhausted - start) / 71 + 1;
  char expected[80];
  // "%.5d" pads the line number with zeros to five digits. This message ends in a blank, which the
  // E031 texts of the cases above do not have.
  std::snprintf(expected, sizeof expected, "%.5d ** E031 ** Data Segment Memory Exhausted ", lastLine);
  EXPECT_EQ(result.Messages().back(), expected);
  EXPECT_LE(result.state->data.DataTop, kDataExhausted);
  // The refused item must leave no trace: the end cell still agrees with the top.
  EXPECT_EQ(result.state->data.Word(kDataEndCell), result.state->data.DataTop);
}

// Past 63000 bytes every new symbol is E023 and its room is given back.
TEST(DataSegment, SoftLimitIsE023) {
  // An array that ends just below the limit, then two integer variables.
  auto empty = CompileForTest("");
  uint16_t start = empty.state->data.DataTop;
  // The array and its bound constant end at 62999 or 63000.
  int elements = (63000 - start - 2) / 2;
  // The bound is one less than the number of elements, because element 0 counts too.
  std::string source = "DIM A(" + std::to_string(elements - 1) + ")\nB = C\n";
  auto result = CompileForTest(source);
  CompileState& state = *result.state;
  uint16_t top = static_cast<uint16_t>(start + 2 * elements + 2);
  EXPECT_EQ(AddressOf(state, "B"), top);
  EXPECT_EQ(AddressOf(state, "C"), top) << "the room of B was given back";
  // One message for B and one for C. A refused symbol still gets its table entry and address, so
  // both names can be looked up above.
  std::vector<std::string> expected(2, "00002 ** E023 ** More than 63000 bytes in Data Segment");
  EXPECT_EQ(result.Messages(), expected);
  EXPECT_EQ(state.data.DataTop, top);
}

}  // namespace
}  // namespace tavoc
