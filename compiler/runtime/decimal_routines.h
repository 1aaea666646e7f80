// The decimal run-time routines of the DEC option (slots 150 to 178).
//
// A decimal is an 8-byte two's-complement integer holding the value times
// 100000, handled by address. Additions, subtractions and negation work on
// the 64 bits directly; multiplication, division and the conversions go
// through four internal 80-bit routines (WideMultiply, WideDivide,
// WideToText, TextToWide) that work on a frame in the stack segment (see
// wide_frame.h), reached from data-segment operands through WideCall64 and
// WideCall80.
//
// Each Emit function emits one routine at the current target (the data
// area for COM output, the code after the last line otherwise). The
// routines reach each other only through their routine cells, and use the
// DecimalWork and DecimalScale cells, which must be allocated first.
#pragma once

#include <cstdint>

namespace tavoc {

struct CompileState;

// IntToDecimal's 80-bit product (10 bytes inside the scratch area).
inline constexpr uint16_t kWideScratch = 0x013D;

// Public routines (register interfaces as the statement generators use them).
void EmitDecimalAdd(CompileState& state);       // [BX] = [SI] + [DI]
void EmitDecimalSubtract(CompileState& state);  // [BX] = [SI] - [DI]
void EmitDecimalNegate(CompileState& state);    // [DI] = -[SI]
void EmitDecimalMultiply(CompileState& state);  // [BP] = [SI] x [DI]
void EmitDecimalDivide(CompileState& state);    // [BP] = [SI] / [DI]; by 0: 0, ERROR = 1
void EmitDecimalToText(CompileState& state);    // [DI] = 19 characters of [SI], zero byte
void EmitTextToDecimal(CompileState& state);    // [DI] = text at ES:SI; ERROR = 0 or 1
void EmitDecimalToInt(CompileState& state);     // AX (DI = 0) or DX:AX (DI = 1) = [SI]
void EmitIntToDecimal(CompileState& state);     // [SI] = DX:AX

// Internal routines.
void EmitWideMultiply(CompileState& state);
void EmitWideDivide(CompileState& state);
void EmitWideToText(CompileState& state);
void EmitTextToWide(CompileState& state);
void EmitWideCall64(CompileState& state);
void EmitWideCall80(CompileState& state);

}  // namespace tavoc
