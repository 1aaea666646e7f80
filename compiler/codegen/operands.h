// The operand operations: every statement generator reaches its operands
// through these. Token arguments are slots of the current line; `wide` is 0
// for a 16-bit value in AX, 1 for a 32-bit value in DX:AX.
//
// An operand is a constant or variable at a fixed data address (its symbol's
// value word) or an array element, whose address is computed at run time
// from the subscript recorded for its slot in the SubscriptTable.
#pragma once

#include <cstdint>

namespace tavoc {

struct CompileState;

// Value of a numeric operand into AX (wide 0) or DX:AX (wide 1): an INT is
// sign-extended, a LONG used by its low word when not wide, a DECIMAL
// converted through DecimalToInt.
void LoadOperand(CompileState& state, int wide, int token);
// Adds a numeric operand to AX or DX:AX.
void AddOperand(CompileState& state, int wide, int token);
// Stores AX (or DX:AX) into a variable or array element; a DECIMAL target
// always receives the whole of DX:AX.
void StoreOperand(CompileState& state, int wide, int token);

// The data address of an operand (the element's for an array element).
void AddressToSI(CompileState& state, int token);
void AddressToDI(CompileState& state, int token);
void AddressToBX(CompileState& state, int token);
void AddressToDX(CompileState& state, int token);

// Near jump or call to the label of a LABEL token, patched after the last line.
void JumpToLabel(CompileState& state, int token);
void CallLabel(CompileState& state, int token);
// Near jump to the symbol at a symbol-table position.
void JumpToSymbol(CompileState& state, uint16_t position);
// Calls a run-time routine through its slot word at 0100h + slot.
void CallSlot(CompileState& state, uint16_t slot);
// The value at data address `address` into CX:BX, sign-extended when `type`
// is an INT type (a token code below LONG-INT-CON).
void LoadLongToCXBX(CompileState& state, uint16_t address, uint8_t type);
// int n, n the low byte of the integer value of the constant token's text.
void EmitInterrupt(CompileState& state, int token);

}  // namespace tavoc
