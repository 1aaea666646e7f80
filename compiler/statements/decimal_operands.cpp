/*
 * Emits code that leaves a decimal operation's operands as addresses in SI and DI, left one first,
 * since only the right-hand step saves the other register.
 */
#include "compiler/statements/decimal_operands.h"

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

void DecimalLeftToSI(CompileState& state, int token) {
  if (IsDecimalType(CodeAt(state, token))) {
    AddressToSI(state, token);
    return;
  }
  LoadOperand(state, 1, token);
  Emit(state, Op("mov si,i16"), kDecimalTempA);
  CallSlot(state, kSlotIntToDecimal);
}

void DecimalRightToDI(CompileState& state, int token) {
  if (IsDecimalType(CodeAt(state, token))) {
    AddressToDI(state, token);
    return;
  }
  // SI still holds the left address and is about to be pointed at the second temporary.
  Emit(state, Op("push si"));
  LoadOperand(state, 1, token);
  Emit(state, Op("mov si,i16"), kDecimalTempB);
  CallSlot(state, kSlotIntToDecimal);
  // Relies on the conversion leaving SI at its result.
  Emit(state, Op("mov di,si"));
  Emit(state, Op("pop si"));
}

}  // namespace tavoc
