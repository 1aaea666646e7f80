// Bringing the operands of a decimal operation to decimal addresses: a
// decimal operand is used where it is, any other is converted through
// IntToDecimal into one of the two decimal temporaries.
#pragma once

namespace tavoc {

struct CompileState;

// The left operand's decimal address into SI (an integer through DecimalTempA).
void DecimalLeftToSI(CompileState& state, int token);
// The right operand's decimal address into DI (an integer through
// DecimalTempB), keeping SI.
void DecimalRightToDI(CompileState& state, int token);

}  // namespace tavoc
