// Where the run-time routines go: into the data area before the first line
// (COM output), or after the last line's code (EXE and OBJ output). The
// routines are generated once each, in slot order, and each routine's entry
// address is written into its cell first.
#include <array>

#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/decimal_routines.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

namespace {

// Which option makes a routine part of the program.
enum class Needs : uint8_t { Always, ExtendedMath, DecimalMath };

struct RoutineEntry {
  uint16_t slot;
  Needs needs;
  void (*emit)(CompileState&);
};

// Every routine in slot order (ORDER SLOT).
constexpr std::array<RoutineEntry, 22> kRoutines = {{
    {kSlotPrintText, Needs::Always, EmitPrintText},
    {kSlotNewLine, Needs::Always, EmitNewLine},
    {kSlotIntToText, Needs::Always, EmitIntToText},
    {kSlotLongMultiply, Needs::ExtendedMath, EmitLongMultiply},
    {kSlotLongDivide, Needs::ExtendedMath, EmitLongDivide},
    {kSlotLongToText, Needs::ExtendedMath, EmitLongToText},
    {kSlotTextToLong, Needs::ExtendedMath, EmitTextToLong},
    {kSlotDecimalAdd, Needs::DecimalMath, EmitDecimalAdd},
    {kSlotDecimalSubtract, Needs::DecimalMath, EmitDecimalSubtract},
    {kSlotWideMultiply, Needs::DecimalMath, EmitWideMultiply},
    {kSlotWideDivide, Needs::DecimalMath, EmitWideDivide},
    {kSlotWideToText, Needs::DecimalMath, EmitWideToText},
    {kSlotTextToWide, Needs::DecimalMath, EmitTextToWide},
    {kSlotDecimalNegate, Needs::DecimalMath, EmitDecimalNegate},
    {kSlotDecimalMultiply, Needs::DecimalMath, EmitDecimalMultiply},
    {kSlotDecimalDivide, Needs::DecimalMath, EmitDecimalDivide},
    {kSlotWideCall64, Needs::DecimalMath, EmitWideCall64},
    {kSlotDecimalToText, Needs::DecimalMath, EmitDecimalToText},
    {kSlotTextToDecimal, Needs::DecimalMath, EmitTextToDecimal},
    {kSlotWideCall80, Needs::DecimalMath, EmitWideCall80},
    {kSlotDecimalToInt, Needs::DecimalMath, EmitDecimalToInt},
    {kSlotIntToDecimal, Needs::DecimalMath, EmitIntToDecimal},
}};

// The cells of the E-option slots exist in every program (they then hold
// the address where the next routine starts); the decimal cells exist only
// with the DEC option.
bool HasCell(const CompileState& state, const RoutineEntry& entry) {
  return entry.needs != Needs::DecimalMath || state.options.DecimalMath;
}

bool IsGenerated(const CompileState& state, const RoutineEntry& entry) {
  switch (entry.needs) {
    case Needs::Always: return true;
    case Needs::ExtendedMath: return state.options.ExtendedMath != 0;
    case Needs::DecimalMath: return state.options.DecimalMath != 0;
  }
  return false;
}

// DecimalWork (10 bytes, the 80-bit intermediate) and DecimalScale (the
// 64-bit constant 100000) at DataTop.
void AllocateDecimalCells(CompileState& state) {
  static constexpr std::array<uint8_t, 8> kHundredThousand = {0xA0, 0x86, 0x01, 0, 0, 0, 0, 0};
  DataSegment& data = state.data;
  state.code.DecimalWork = data.DataTop;
  for (int i = 0; i < 10; ++i) data.SetByte(static_cast<uint16_t>(data.DataTop + i), 0);
  data.DataTop = static_cast<uint16_t>(data.DataTop + 10);
  state.code.DecimalScale = data.DataTop;
  for (size_t i = 0; i < kHundredThousand.size(); ++i) {
    data.SetByte(static_cast<uint16_t>(data.DataTop + i), kHundredThousand[i]);
  }
  data.DataTop = static_cast<uint16_t>(data.DataTop + kHundredThousand.size());
}

}  // namespace

void RecordRoutineAddress(CompileState& state, uint16_t slot, uint16_t address) {
  state.data.SetWord(RoutineCell(slot), address);
}

void PlaceRoutinesInData(CompileState& state) {
  state.code.EmitToData = true;
  for (const RoutineEntry& entry : kRoutines) {
    if (!HasCell(state, entry)) continue;
    // The decimal work cells sit between slot 120's routine and slot 150's.
    if (entry.slot == kSlotDecimalAdd) AllocateDecimalCells(state);
    RecordRoutineAddress(state, entry.slot, state.data.DataTop);
    if (IsGenerated(state, entry)) entry.emit(state);
  }
  state.code.EmitToData = false;
}

void ReserveDecimalCells(CompileState& state) { AllocateDecimalCells(state); }

// The code segment of these outputs starts with the 7-byte start-up stub,
// so code position p is at offset p + 6.
void AppendRoutinesToCode(CompileState& state) {
  for (const RoutineEntry& entry : kRoutines) {
    if (!HasCell(state, entry)) continue;
    RecordRoutineAddress(state, entry.slot, static_cast<uint16_t>(state.code.CodeCounter - 1 + 7));
    if (IsGenerated(state, entry)) entry.emit(state);
  }
}

}  // namespace tavoc
