// Assignment: T = S, and T = S c where c is a signed constant written
// directly after the first operand (A = B -5 arrives as A = B -5 and adds).
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/decimal_operands.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kSource = 3;
constexpr int kConstant = 4;
constexpr uint16_t kStringBytes = 81;

// STR-VAR = str: exactly 81 bytes are copied, whatever the source's length.
void AssignString(CompileState& state) {
  Emit(state, Op("cld"));
  Emit(state, Op("mov cx,i16"), kStringBytes);
  AddressToSI(state, kSource);
  AddressToDI(state, kTarget);
  Emit(state, Op("rep"));
  Emit(state, Op("movsb"));
}

// DECIMAL-VAR = num: an integer source is converted into DecimalWork first;
// then the 8 bytes are copied.
void AssignDecimal(CompileState& state) {
  if (IsDecimalType(CodeAt(state, kSource))) {
    AddressToSI(state, kSource);
  } else {
    LoadOperand(state, 1, kSource);
    Emit(state, Op("mov si,i16"), state.code.DecimalWork);
    CallSlot(state, kSlotIntToDecimal);
  }
  Emit(state, Op("cld"));
  AddressToDI(state, kTarget);
  Emit(state, Op("mov cx,i16"), 4);
  Emit(state, Op("rep"));
  Emit(state, Op("movsw"));
}

}  // namespace

void GenerateAssignment(CompileState& state) {
  int count = TokenCount(state);
  uint8_t target = CodeAt(state, kTarget);
  uint8_t source = CodeAt(state, kSource);
  if (CodeAt(state, 2) != kKeywordEqual) {
    SyntaxError(state);
    return;
  }
  if (count == 3) {
    if (target == kIntVar && IsNum(source)) {
      LoadOperand(state, 0, kSource);
      StoreOperand(state, 0, kTarget);
      return;
    }
    if (target == kStrVar && IsStr(source)) return AssignString(state);
    if (target == kLongIntVar && IsNum(source)) {
      LoadOperand(state, 1, kSource);
      StoreOperand(state, 1, kTarget);
      return;
    }
    if (target == kDecimalVar && IsNum(source)) return AssignDecimal(state);
  } else if (count == 4 && IsNum(source) && IsNumCon(CodeAt(state, kConstant))) {
    if (target == kIntVar) {
      LoadOperand(state, 0, kConstant);
      Emit(state, Op("mov cx,ax"));
      LoadOperand(state, 0, kSource);
      Emit(state, Op("add ax,cx"));
      StoreOperand(state, 0, kTarget);
      return;
    }
    if (target == kDecimalVar) {
      DecimalLeftToSI(state, kSource);
      DecimalRightToDI(state, kConstant);
      AddressToBX(state, kTarget);
      CallSlot(state, kSlotDecimalAdd);
      return;
    }
    if (target == kLongIntVar) {
      LoadOperand(state, 1, kConstant);
      AddOperand(state, 1, kSource);
      StoreOperand(state, 1, kTarget);
      return;
    }
  }
  SyntaxError(state);
}

}  // namespace tavoc
