// LongMultiply and LongDivide: signed 32-bit multiply and divide on
// DX:AX (DX high) and CX:BX (CX high), by magnitudes with the sign applied
// at the end.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/long_negate.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

namespace {

// Makes DX:AX and CX:BX positive and leaves DI = the number of negative
// operands (0, 1 or 2): an odd count means a negative result.
void EmitMagnitudes(Assembler& a) {
  Label dividendPositive = a.NewLabel();
  Label divisorPositive = a.NewLabel();
  a(Op("xor di,di"));
  a(Op("test dx,dx"));
  a.Jump(Op("jns r8"), dividendPositive);
  EmitNegateDXAX(a);
  a(Op("inc di"));
  a.Bind(dividendPositive);
  a(Op("test cx,cx"));
  a.Jump(Op("jns r8"), divisorPositive);
  EmitNegateCXBX(a);
  a(Op("inc di"));
  a.Bind(divisorPositive);
}

// Negates DX:AX when the count of negative operands on the stack is odd
// (its low bit, rotated into the carry).
void EmitApplySign(Assembler& a) {
  Label positive = a.NewLabel();
  a(Op("pop di"));
  a(Op("rcr di,1"));
  a.Jump(Op("jae r8"), positive);
  EmitNegateDXAX(a);
  a.Bind(positive);
}

}  // namespace

// LongMultiply: DX:AX = the low 32 bits of the signed product DX:AX x CX:BX,
// also in LongResultCell. The product of the magnitudes is the full product
// of the low words plus the low words of (high x BX) and (low x CX) added
// into the high word; higher parts are dropped without an overflow test.
// Returns CX:BX = the magnitude of the multiplier; keeps SI, DI and BP.
void EmitLongMultiply(CompileState& state) {
  Assembler a(state);
  a(Op("push di"));
  EmitMagnitudes(a);
  a(Op("push di"));
  a(Op("xchg dx,ax"));        // AX = multiplicand high, DX = low
  a(Op("push dx"));
  a(Op("mul bx"));            // high x BX
  a(Op("xchg di,ax"));        // DI collects the high word
  a(Op("pop ax"));
  a(Op("push ax"));
  a(Op("mul cx"));            // low x CX
  a(Op("add di,ax"));
  a(Op("pop ax"));
  a(Op("mul bx"));            // low x BX, full 32 bits
  a(Op("add di,dx"));
  a(Op("xchg di,ax"));
  a(Op("xchg dx,ax"));        // DX = high word
  a(Op("mov ax,di"));         // AX = low word
  EmitApplySign(a);
  a(Op("mov [a16],ax"), kLongResultLow);
  a(Op("mov [a16],dx"), kLongResultHigh);
  a(Op("pop di"));
  a(Op("ret"));
}

// LongDivide: DX:AX divided by CX:BX, the quotient truncated toward zero in
// DX:AX and LongResultCell, the remainder's magnitude in CX:BX. A zero
// divisor returns DX:AX = 0 at once.
//
// Shift-subtract on the magnitudes: the divisor and a bit value Q (SI:DI)
// are doubled together while the divisor is not above the remainder; then
// the last doubling is undone, the divisor subtracted, Q added to the
// quotient, and the search starts again from the saved divisor. When the
// divisor's top bit is set it cannot double inside 32 bits; it is then at
// most the remainder and is subtracted as it is. This ends the search for
// the dividend -2147483648 (magnitude 2^31) and a divisor that is a power
// of two, which would otherwise shift out of the 32 bits. Changes SI, DI.
void EmitLongDivide(CompileState& state) {
  Assembler a(state);
  Label divisorNonZero = a.NewLabel();
  Label search = a.NewLabel();
  Label doubling = a.NewLabel();
  Label fits = a.NewLabel();
  Label shift = a.NewLabel();
  Label exceeded = a.NewLabel();
  Label subtract = a.NewLabel();
  Label finished = a.NewLabel();

  a(Op("push ax"));
  a(Op("xor ax,ax"));
  a(Op("mov [a16],ax"), kLongResultLow);   // the quotient accumulator
  a(Op("mov [a16],ax"), kLongResultHigh);
  a(Op("pop ax"));
  a(Op("push bx"));
  a(Op("or bx,cx"));
  a(Op("pop bx"));
  a.Jump(Op("jne r8"), divisorNonZero);
  a(Op("xor ax,ax"));
  a(Op("xor dx,dx"));
  a(Op("ret"));

  a.Bind(divisorNonZero);
  EmitMagnitudes(a);
  a(Op("push di"));
  a.Bind(search);
  a(Op("push cx"));                       // the divisor, restored for each search
  a(Op("push bx"));
  a(Op("xor si,si"));
  a(Op("mov di,i16"), 1);
  a.Bind(doubling);
  a(Op("cmp cx,dx"));                     // divisor above the remainder? high word first
  a.Jump(Op("ja r8"), exceeded);
  a.Jump(Op("jb r8"), fits);
  a(Op("cmp bx,ax"));
  a.Jump(Op("ja r8"), exceeded);
  a.Bind(fits);
  a(Op("test cx,cx"));
  a.Jump(Op("jns r8"), shift);
  a.Jump(Op("jmp r8"), subtract);          // top bit set: subtract it undoubled
  a.Bind(shift);
  a(Op("shl bx,1"));
  a(Op("rcl cx,1"));
  a(Op("shl di,1"));
  a(Op("rcl si,1"));
  a.Jump(Op("jmp r8"), doubling);
  a.Bind(exceeded);
  a(Op("cmp di,i16"), 1);                 // Q still 1: the remainder is below the divisor
  a.Jump(Op("je r8"), finished);
  a(Op("shr cx,1"));
  a(Op("rcr bx,1"));
  a(Op("shr si,1"));
  a(Op("rcr di,1"));
  a.Bind(subtract);
  a(Op("sub ax,bx"));
  a(Op("sbb dx,cx"));
  a(Op("add [a16],di"), kLongResultLow);
  a(Op("adc [a16],si"), kLongResultHigh);
  a(Op("pop bx"));
  a(Op("pop cx"));
  a.Jump(Op("jmp r8"), search);

  a.Bind(finished);
  a(Op("pop bx"));
  a(Op("pop cx"));
  a(Op("mov bx,ax"));                     // remainder to CX:BX
  a(Op("mov cx,dx"));
  a(Op("mov ax,[a16]"), kLongResultLow);
  a(Op("mov dx,[a16]"), kLongResultHigh);
  EmitApplySign(a);
  a(Op("mov [a16],ax"), kLongResultLow);
  a(Op("mov [a16],dx"), kLongResultHigh);
  a(Op("ret"));
}

}  // namespace tavoc
