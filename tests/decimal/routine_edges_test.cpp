// The decimal routines one call at a time, as COM and as EXE programs: the
// texts TextToDecimal accepts and rejects, WideDivide at the most negative
// 80-bit dividend and other full 80-bit operands, and the registers each
// public routine promises to keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "compiler/codegen/emitter.h"
#include "compiler/runtime/runtime.h"
#include "tests/decimal/decimal_model.h"
#include "tests/decimal/routine_program.h"

namespace tavoc::testing {
namespace {

const uint16_t kOutputs[] = {kOutputCom, kOutputExe};
const char* OutputName(uint16_t kind) { return kind == kOutputCom ? "COM" : "EXE"; }

constexpr int64_t kUntouched = 0x1122334455667788;

struct TextCase {
  const char* text;
  bool accepted;
  int64_t value;  // when accepted
};

const TextCase kTexts[] = {
    {"1.5", true, 150000},
    {".5", true, 50000},
    {"-.5", true, -50000},
    {"999999999999.99999", true, 99999999999999999},
    {"-999999999999.99999", true, -99999999999999999},
    {"0", true, 0},
    {"-0", true, 0},
    {"007", true, 700000},
    {"12345.00001", true, 1234500001},
    {"000000000001.00000", true, 100000},
    {"5.", false, 0},
    {"1.123456", false, 0},
    {"1234567890123", false, 0},
    {"1.2.3", false, 0},
    {"-", false, 0},
    {"1e5", false, 0},
    {"", false, 0},
    {"5-", false, 0},
    {" 5", false, 0},
    {".", false, 0},
    {"-.", false, 0},
};

// Every text in one program: ERROR is set to 1 before each call (an
// accepted text must clear it), the destination holds a marker (a
// rejected text must leave it), and DI must come back advanced by 8.
TEST(DecimalRoutines, TextToDecimalAcceptsAndRejectsTexts) {
  for (uint16_t kind : kOutputs) {
    RoutineProgram program(kind);
    CompileState& s = program.state();
    struct Cell {
      uint16_t text, value, error, di;
    };
    std::vector<Cell> cells;
    for (const TextCase& c : kTexts) {
      Cell cell{program.Allocate(24), program.Allocate(8), program.Allocate(2), program.Allocate(2)};
      program.StoreText(cell.text, c.text);
      program.StoreDecimal(cell.value, kUntouched);
      cells.push_back(cell);
      Emit(s, Op("mov ax,i16"), 1);
      Emit(s, Op("mov [a16],ax"), kErrorCell);
      Emit(s, Op("mov si,i16"), cell.text);
      Emit(s, Op("mov di,i16"), cell.value);
      Emit(s, Op("call [a16]"), RoutineCell(kSlotTextToDecimal));
      Emit(s, Op("xchg di,ax"));
      Emit(s, Op("mov [a16],ax"), cell.di);
      Emit(s, Op("mov ax,[a16]"), kErrorCell);
      Emit(s, Op("mov [a16],ax"), cell.error);
    }
    std::string stop;
    ASSERT_TRUE(program.Run(&stop)) << OutputName(kind) << ": " << stop;
    for (size_t i = 0; i < cells.size(); ++i) {
      const TextCase& c = kTexts[i];
      std::string what = std::string(OutputName(kind)) + " \"" + c.text + "\"";
      EXPECT_EQ(program.Word(cells[i].error), c.accepted ? 0 : 1) << what;
      EXPECT_EQ(program.Decimal(cells[i].value), c.accepted ? c.value : kUntouched) << what;
      EXPECT_EQ(program.Word(cells[i].di), cells[i].value + 8) << what;
    }
  }
}

// A full 80-bit divide or multiply: the frame is built on the stack (B,
// then A pushed), the routine called through its cell, and R and A (the
// remainder after a divide) copied out through SS.
struct WideCase {
  Wide a, b;
};

constexpr Wide kMask80 = (Wide{1} << 80) - 1;
constexpr Wide kMostNegative = Wide{1} << 79;

std::vector<WideCase> WideCases() {
  std::vector<WideCase> cases;
  for (int bit = 0; bit < 80; ++bit) {
    Wide power = Wide{1} << bit;
    cases.push_back({kMostNegative, power});
    cases.push_back({kMostNegative, (~power + 1) & kMask80});
    cases.push_back({kMostNegative, power + 1});
    cases.push_back({kMostNegative - 1, power});
  }
  std::mt19937_64 random(80);
  for (int i = 0; i < 60; ++i) {
    Wide a = ((Wide{random()} << 64) | random()) & kMask80;
    Wide b = (((Wide{random()} << 64) | random()) & kMask80) >> (random() % 80);
    cases.push_back({a, b});
  }
  cases.push_back({12345, 0});
  cases.push_back({0, 7});
  return cases;
}

std::string WideHex(Wide value) {
  std::string text;
  for (int shift = 76; shift >= 0; shift -= 4) text += "0123456789abcdef"[(value >> shift) & 15];
  return text;
}

void EmitWideCall(RoutineProgram& program, uint16_t slot, uint16_t a, uint16_t b, uint16_t result,
                  uint16_t remainder) {
  CompileState& s = program.state();
  Emit(s, Op("sub sp,i8"), 32 + 20);  // room for a divide frame
  for (uint16_t operand : {b, a}) {
    Emit(s, Op("mov bx,i16"), operand);
    for (int word = 4; word >= 0; --word) Emit(s, Op("push word [bx+d8]"), 2 * word);
  }
  Emit(s, Op("mov ax,sp"));
  Emit(s, Op("push ax"));
  Emit(s, Op("call [a16]"), RoutineCell(slot));
  Emit(s, Op("add sp,i8"), 2);
  for (int word = 0; word < 5; ++word) {
    Emit(s, Op("ss:"));
    Emit(s, Op("mov ax,[bx+d8]"), 20 + 2 * word);
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(result + 2 * word));
    Emit(s, Op("ss:"));
    Emit(s, Op("mov ax,[bx+d8]"), 2 * word);
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(remainder + 2 * word));
  }
  Emit(s, Op("add sp,i8"), 72);  // 52 bytes of frame and the 20 pushed
}

Wide ReadWide(const RoutineProgram& program, uint16_t address) {
  Wide value = 0;
  for (int word = 4; word >= 0; --word) value = (value << 16) | program.Word(static_cast<uint16_t>(address + 2 * word));
  return value;
}

// The most negative dividend with powers of two must end (the doubled
// divisor would leave the 80 bits) with the exact quotient; the other
// cases check quotient, remainder magnitude, product and ERROR.
TEST(DecimalRoutines, WideDivideAndMultiplyOnFullWidthOperands) {
  constexpr size_t kCasesPerProgram = 100;  // what fits in a COM program
  std::vector<WideCase> cases = WideCases();
  for (uint16_t kind : kOutputs) {
    for (size_t first = 0; first < cases.size(); first += kCasesPerProgram) {
      size_t count = std::min(kCasesPerProgram, cases.size() - first);
      RoutineProgram program(kind);
      CompileState& s = program.state();
      struct Cell {
        uint16_t a, b, quotient, remainder, product, scratch, error;
      };
      std::vector<Cell> cells;
      for (size_t i = first; i < first + count; ++i) {
        const WideCase& c = cases[i];
        Cell cell{program.Allocate(10), program.Allocate(10), program.Allocate(10), program.Allocate(10),
                  program.Allocate(10), program.Allocate(10), program.Allocate(2)};
        for (int word = 0; word < 5; ++word) {
          s.data.SetWord(static_cast<uint16_t>(cell.a + 2 * word), static_cast<uint16_t>(c.a >> (16 * word)));
          s.data.SetWord(static_cast<uint16_t>(cell.b + 2 * word), static_cast<uint16_t>(c.b >> (16 * word)));
        }
        cells.push_back(cell);
        Emit(s, Op("mov ax,i16"), 0);
        Emit(s, Op("mov [a16],ax"), kErrorCell);
        EmitWideCall(program, kSlotWideDivide, cell.a, cell.b, cell.quotient, cell.remainder);
        Emit(s, Op("mov ax,[a16]"), kErrorCell);
        Emit(s, Op("mov [a16],ax"), cell.error);
        EmitWideCall(program, kSlotWideMultiply, cell.a, cell.b, cell.product, cell.scratch);
      }
      std::string stop;
      ASSERT_TRUE(program.Run(&stop, 200'000'000)) << OutputName(kind) << ": " << stop;
      for (size_t i = 0; i < count; ++i) {
        const WideCase& c = cases[first + i];
        std::string what = std::string(OutputName(kind)) + " " + WideHex(c.a) + " and " + WideHex(c.b);
        bool divideByZero = false;
        Wide quotient = WideDivide(c.a, c.b, &divideByZero);
        auto magnitude = [](Wide v) { return (v >> 79) ? ((~v + 1) & kMask80) : v; };
        EXPECT_EQ(WideHex(ReadWide(program, cells[i].quotient)), WideHex(quotient)) << "quotient of " << what;
        if (c.a != 0 && !divideByZero) {
          EXPECT_EQ(WideHex(ReadWide(program, cells[i].remainder)), WideHex(magnitude(c.a) % magnitude(c.b)))
              << "remainder of " << what;
        }
        EXPECT_EQ(program.Word(cells[i].error), divideByZero ? 1 : 0) << what;
        EXPECT_EQ(WideHex(ReadWide(program, cells[i].product)), WideHex(WideMultiply(c.a, c.b)))
            << "product of " << what;
      }
    }
  }
}

// Registers a routine must keep or move. Inputs: SI at the first operand
// (or text), DI at the second operand or destination, BX at a destination
// (DecimalAdd), AX, CX, DX, BP with marker values.
enum class DiInput { Operand, Destination, Zero, One };

struct RegisterCase {
  const char* name;
  uint16_t slot;
  DiInput di;
  // What each register must be after the call, as an offset from its
  // value before; kChanged means no promise.
  int si, di_, bx, cx, dx, bp;
};

constexpr int kChanged = 1000;

const RegisterCase kRegisterCases[] = {
    {"DecimalAdd", kSlotDecimalAdd, DiInput::Operand, 8, 8, 8, kChanged, 0, 0},
    {"DecimalSubtract", kSlotDecimalSubtract, DiInput::Operand, 8, 8, 8, kChanged, 0, 0},
    {"DecimalNegate", kSlotDecimalNegate, DiInput::Destination, 8, 0, 0, kChanged, 0, 0},
    {"DecimalToInt16", kSlotDecimalToInt, DiInput::Zero, 0, 0, 0, 0, 0, 0},
    {"DecimalToInt32", kSlotDecimalToInt, DiInput::One, 0, 0, 0, 0, kChanged, 0},
    {"IntToDecimal", kSlotIntToDecimal, DiInput::Destination, 0, 0, 0, 0, 0, 0},
    {"DecimalToText", kSlotDecimalToText, DiInput::Destination, kChanged, 0, kChanged, kChanged, kChanged, kChanged},
    {"TextToDecimal", kSlotTextToDecimal, DiInput::Destination, kChanged, 8, kChanged, kChanged, kChanged, 0},
};

void PrintTo(const RegisterCase& c, std::ostream* out) { *out << c.name; }

class RegisterContract : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterContract, KeepsWhatItPromisesAndBalancesTheStack) {
  const RegisterCase& c = GetParam();
  for (uint16_t kind : kOutputs) {
    RoutineProgram program(kind);
    CompileState& s = program.state();
    uint16_t first = program.Allocate(24);
    uint16_t second = program.Allocate(24);
    uint16_t destination = program.Allocate(24);
    uint16_t saved = program.Allocate(16);  // SI, DI, BX, CX, DX, BP, SP before, SP after
    bool text = c.slot == kSlotTextToDecimal;
    if (text) {
      program.StoreText(first, "-2.7");
    } else {
      program.StoreDecimal(first, -270000);
    }
    program.StoreDecimal(second, 150000);
    uint16_t di = 0;
    switch (c.di) {
      case DiInput::Operand: di = second; break;
      case DiInput::Destination: di = destination; break;
      case DiInput::Zero: di = 0; break;
      case DiInput::One: di = 1; break;
    }
    const uint16_t before[] = {first, di, destination, 0x1234, 0x5678, 0x9ABC};
    Emit(s, Op("cld"));
    Emit(s, Op("mov si,i16"), before[0]);
    Emit(s, Op("mov di,i16"), before[1]);
    Emit(s, Op("mov bx,i16"), before[2]);
    Emit(s, Op("mov cx,i16"), before[3]);
    Emit(s, Op("mov dx,i16"), before[4]);
    Emit(s, Op("mov bp,i16"), before[5]);
    Emit(s, Op("mov ax,i16"), 0x0007);
    Emit(s, Op("mov [a16],sp"), static_cast<uint16_t>(saved + 12));
    Emit(s, Op("call [a16]"), RoutineCell(c.slot));
    Emit(s, Op("mov [a16],sp"), static_cast<uint16_t>(saved + 14));
    Emit(s, Op("mov [a16],dx"), static_cast<uint16_t>(saved + 8));
    Emit(s, Op("xchg si,ax"));
    Emit(s, Op("mov [a16],ax"), saved);
    Emit(s, Op("xchg di,ax"));
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(saved + 2));
    Emit(s, Op("xchg bx,ax"));
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(saved + 4));
    Emit(s, Op("xchg cx,ax"));
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(saved + 6));
    Emit(s, Op("xchg bp,ax"));
    Emit(s, Op("mov [a16],ax"), static_cast<uint16_t>(saved + 10));
    std::string stop;
    ASSERT_TRUE(program.Run(&stop)) << OutputName(kind) << ": " << stop;
    const int expected[] = {c.si, c.di_, c.bx, c.cx, c.dx, c.bp};
    const char* names[] = {"SI", "DI", "BX", "CX", "DX", "BP"};
    for (int r = 0; r < 6; ++r) {
      if (expected[r] == kChanged) continue;
      EXPECT_EQ(program.Word(static_cast<uint16_t>(saved + 2 * r)), static_cast<uint16_t>(before[r] + expected[r]))
          << OutputName(kind) << " " << names[r];
    }
    EXPECT_EQ(program.Word(static_cast<uint16_t>(saved + 14)), program.Word(static_cast<uint16_t>(saved + 12)))
        << OutputName(kind) << " SP";
  }
}

INSTANTIATE_TEST_SUITE_P(Routines, RegisterContract, ::testing::ValuesIn(kRegisterCases),
                         [](const ::testing::TestParamInfo<RegisterCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavoc::testing
