// Cost of the decimal run-time routines in emulated instructions: a COM
// program calls one routine a fixed number of times on sample operands; the
// same loop without the call is subtracted. Reported per call (counter
// "instructions/call"), for multiply and divide, and for comparison add,
// text conversion both ways and the integer conversions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "compiler/codegen/emitter.h"
#include "compiler/runtime/runtime.h"
#include "tests/decimal/routine_program.h"

namespace {

using tavoc::Emit;
using tavoc::Op;
using tavoc::RoutineCell;
using tavoc::testing::RoutineProgram;

constexpr uint16_t kCalls = 200;
constexpr uint16_t kNoCall = 0;

// Operands as raw decimals: 123456.78901 and -37.5, typical of a program;
// and the largest constant with the smallest step, where the shift-subtract
// division has the most quotient bits to find. The text is "-98765.4321".
struct Operands {
  int64_t first, second;
};
constexpr Operands kTypical = {12345678901, -3750000};
constexpr Operands kLimits = {99999999999999999, 1};

// Instructions of a run that makes kCalls calls of `slot` (none for kNoCall).
uint64_t RunCalls(uint16_t slot, Operands operands) {
  RoutineProgram program(tavoc::kOutputCom);
  tavoc::CompileState& s = program.state();
  uint16_t first = program.Allocate(8);
  uint16_t second = program.Allocate(8);
  uint16_t result = program.Allocate(24);
  uint16_t text = program.Allocate(24);
  uint16_t counter = program.Allocate(2);
  program.StoreDecimal(first, operands.first);
  program.StoreDecimal(second, operands.second);
  program.StoreText(text, "-98765.4321");
  s.data.SetWord(counter, kCalls);

  Emit(s, Op("cld"));
  uint32_t top = program.CodePosition();
  bool textInput = slot == tavoc::kSlotTextToDecimal;
  Emit(s, Op("mov si,i16"), textInput ? text : first);
  Emit(s, Op("mov di,i16"), slot == tavoc::kSlotDecimalToInt ? 1 : (textInput ? result : second));
  Emit(s, Op("mov bx,i16"), result);
  Emit(s, Op("mov bp,i16"), result);
  Emit(s, Op("mov ax,i16"), 0x4321);
  Emit(s, Op("mov dx,i16"), 0x0765);
  if (slot == tavoc::kSlotDecimalToText || slot == tavoc::kSlotDecimalNegate) {
    Emit(s, Op("mov di,i16"), result);
  }
  if (slot != kNoCall) Emit(s, Op("call [a16]"), RoutineCell(slot));
  Emit(s, Op("mov ax,[a16]"), counter);
  Emit(s, Op("dec ax"));
  Emit(s, Op("mov [a16],ax"), counter);
  Emit(s, Op("je r8"), 3);
  program.JumpBack(top);

  std::string stop;
  if (!program.Run(&stop)) return 0;
  return program.Instructions();
}

void InstructionsPerCall(benchmark::State& state, uint16_t slot, Operands operands = kTypical) {
  uint64_t calls = 0, instructions = 0;
  for (auto _ : state) {
    uint64_t with = RunCalls(slot, operands);
    uint64_t without = RunCalls(kNoCall, operands);
    if (with == 0 || without == 0) {
      state.SkipWithError("the program did not end");
      return;
    }
    instructions += with - without;
    calls += kCalls;
  }
  state.counters["instructions/call"] = static_cast<double>(instructions) / static_cast<double>(calls);
}

BENCHMARK_CAPTURE(InstructionsPerCall, DecimalMultiply, tavoc::kSlotDecimalMultiply)->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalDivide, tavoc::kSlotDecimalDivide)->Iterations(3);
// 999999999999.99999 x 0.00001 and 999999999999.99999 / 0.00001 (which wraps).
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalMultiplyAtTheLimits, tavoc::kSlotDecimalMultiply, kLimits)
    ->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalDivideAtTheLimits, tavoc::kSlotDecimalDivide, kLimits)
    ->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalAdd, tavoc::kSlotDecimalAdd)->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalToText, tavoc::kSlotDecimalToText)->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, TextToDecimal, tavoc::kSlotTextToDecimal)->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, DecimalToInt, tavoc::kSlotDecimalToInt)->Iterations(3);
BENCHMARK_CAPTURE(InstructionsPerCall, IntToDecimal, tavoc::kSlotIntToDecimal)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
