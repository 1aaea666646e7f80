// IntToText and LongToText: a number as a right-aligned text of fixed
// width, the sign position included.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/long_negate.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

namespace {

constexpr uint8_t kSpace = 0x20;
constexpr uint8_t kMinus = 0x2D;
constexpr uint8_t kDigitZero = 0x30;

// Fills the field with spaces from DI - 1 down to `fieldStart` (AL = ' ').
void EmitFillDownTo(Assembler& a, uint16_t fieldStart) {
  Label fill = a.NewLabel();
  Label filled = a.NewLabel();
  a(Op("mov al,i8"), kSpace);
  a.Bind(fill);
  a(Op("cmp di,i16"), fieldStart);
  a.Jump(Op("je r8"), filled);
  a(Op("dec di"));
  a(Op("mov [di],al"));
  a.Jump(Op("jmp r8"), fill);
  a.Bind(filled);
}

}  // namespace

// IntToText without its ret: AX as 6 characters at 0103h-0108h. The sign
// character is '-' for a negative AX, which is then taken as an unsigned
// magnitude (-32768 gives 32768), else ' '; digits come from repeated
// unsigned division by 10, stored from 0108h down until the quotient is 0
// (so 0 gives one digit); then the sign, then spaces down to 0103h.
// Returns DI = 0103h; changes AX, BX, CX, DX.
void EmitIntToTextBody(CompileState& state) {
  Assembler a(state);
  Label positive = a.NewLabel();
  Label digit = a.NewLabel();
  a(Op("mov cx,i16"), kSpace);
  a(Op("cmp ax,i16"), 0);
  a.Jump(Op("jge r8"), positive);
  a(Op("neg ax"));
  a(Op("mov cx,i16"), kMinus);
  a.Bind(positive);
  a(Op("mov bx,i16"), 10);
  a(Op("mov di,i16"), kIntTextEnd);
  a.Bind(digit);
  a(Op("xor dx,dx"));
  a(Op("div bx"));
  a(Op("add dl,i8"), kDigitZero);
  a(Op("mov [di],dl"));
  a(Op("dec di"));
  a(Op("or ax,ax"));
  a.Jump(Op("jne r8"), digit);
  // The sign character goes right before the first digit.
  a(Op("xchg cx,ax"));
  a(Op("mov [di],al"));
  EmitFillDownTo(a, kIntTextFieldCell);
}

void EmitIntToText(CompileState& state) {
  EmitIntToTextBody(state);
  Emit(state, Op("ret"));
}

// LongToText: DX:AX as 12 characters at 010Bh-0116h, a zero byte at 0117h.
// The sign and magnitude as in IntToText (32-bit negate); the digits are
// the remainders of LongDivide by 10, stored from 0116h down until the
// quotient is 0; then the sign, then spaces down to 010Bh. BP keeps the
// field pointer across the divisions; BP and SI (which LongDivide changes)
// are restored.
// Returns DI = 010Bh; changes AX, BX, CX, DX.
void EmitLongToText(CompileState& state) {
  Assembler a(state);
  Label positive = a.NewLabel();
  Label digit = a.NewLabel();
  a(Op("push bp"));
  a(Op("push si"));
  a(Op("mov cx,i16"), kSpace);
  a(Op("test dx,dx"));
  a.Jump(Op("jns r8"), positive);
  EmitNegateDXAX(a);
  a(Op("mov cx,i16"), kMinus);
  a.Bind(positive);
  a(Op("push cx"));                        // the sign character
  a(Op("mov di,i16"), kLongTextZero);
  a(Op("mov byte [di],i8"), 0);
  a(Op("mov bp,i16"), kLongTextEnd);
  a.Bind(digit);
  a(Op("mov bx,i16"), 10);
  a(Op("xor cx,cx"));
  a(Op("call [a16]"), RoutineCell(kSlotLongDivide));  // remainder digit in BL
  a(Op("add bl,i8"), kDigitZero);
  a(Op("xchg bp,di"));
  a(Op("mov [di],bl"));
  a(Op("dec di"));
  a(Op("xchg bp,di"));
  a(Op("mov bx,ax"));                      // quotient zero?
  a(Op("mov cx,dx"));
  a(Op("or bx,cx"));
  a.Jump(Op("jne r8"), digit);
  a(Op("pop ax"));
  a(Op("xchg bp,di"));
  a(Op("mov [di],al"));
  EmitFillDownTo(a, kLongTextField);
  a(Op("pop si"));
  a(Op("pop bp"));
  a(Op("ret"));
}

}  // namespace tavoc
