// WideMultiply and WideDivide, the 80-bit signed multiply and divide on a
// stack frame, and WideCall64 / WideCall80, which build such a frame from
// operands in the data segment, run one of the two and copy the result back.
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/decimal_routines.h"
#include "compiler/runtime/runtime.h"
#include "compiler/runtime/wide_frame.h"

namespace tavoc {

namespace {

using Frame = WideArithmeticFrame;

constexpr uint8_t Word(uint8_t field, int word) { return static_cast<uint8_t>(field + 2 * word); }

// Sign flag = 1 when A and B differ in sign (bit 15 of their top words);
// then A and B are made positive.
void EmitSignAndMagnitudes(Assembler& a) {
  a(Op("mov ax,[bx+d8]"), Word(Frame::A, 4));
  a(Op("mov cx,[bx+d8]"), Word(Frame::B, 4));
  a(Op("xor ax,cx"));
  a(Op("rol ax,1"));
  a(Op("and ax,i16"), 1);
  a(Op("xchg dx,ax"));
  a(Op("mov [bx+d8],dl"), Frame::Sign);
  for (uint8_t operand : {Frame::A, Frame::B}) {
    Label positive = a.NewLabel();
    a(Op("mov ax,[bx+d8]"), Word(operand, 4));
    a(Op("or ax,ax"));
    a.Jump(Op("jns r8"), positive);
    EmitNegateWide(a, operand);
    a.Bind(positive);
  }
}

// The five words at [bx+field] = 0. Changes AX.
void EmitClearWide(Assembler& a, uint8_t field) {
  a(Op("xor ax,ax"));
  for (int word = 0; word < kWideWords; ++word) a(Op("mov [bx+d8],ax"), Word(field, word));
}

// Negates R when the sign flag is set.
void EmitApplySign(Assembler& a) {
  Label positive = a.NewLabel();
  a(Op("cmp byte [bx+d8],i8"), Frame::Sign, 0);
  a.Jump(Op("je r8"), positive);
  EmitNegateWide(a, Frame::R);
  a.Bind(positive);
}

// The five words at [bx+field] shifted one bit left or right.
void EmitShiftWideLeft(Assembler& a, uint8_t field) {
  a(Op("shl word [bx+d8],1"), Word(field, 0));
  for (int word = 1; word < kWideWords; ++word) a(Op("rcl word [bx+d8],1"), Word(field, word));
}

void EmitShiftWideRight(Assembler& a, uint8_t field) {
  a(Op("shr word [bx+d8],1"), Word(field, kWideWords - 1));
  for (int word = kWideWords - 2; word >= 0; --word) a(Op("rcr word [bx+d8],1"), Word(field, word));
}

// Copies the five words at [bx+from] to [bx+to]. Changes AX.
void EmitCopyWide(Assembler& a, uint8_t from, uint8_t to) {
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("mov ax,[bx+d8]"), Word(from, word));
    a(Op("mov [bx+d8],ax"), Word(to, word));
  }
}

// AX = 0 with ZF set when the five words at [bx+field] are all zero.
void EmitTestWideZero(Assembler& a, uint8_t field) {
  a(Op("mov ax,[bx+d8]"), Word(field, 0));
  for (int word = 1; word < kWideWords; ++word) a(Op("or ax,[bx+d8]"), Word(field, word));
}

// WideCall64 and WideCall80 (SI, DI = operands, CX = cell of the wide
// routine, BP = destination). A 52-byte frame: 32 bytes reserved, then B =
// [DI] sign-extended and A = [SI] (sign-extended, or its five words as they
// are when `wideFirst`), the frame offset as the argument. Afterwards
// `resultWords` words of R go to [BP]; returns SI = destination and BP =
// the former SI. Changes AX, BX, CX, DX, DI.
void EmitWideCall(CompileState& state, bool wideFirst, int resultWords) {
  Assembler a(state);
  a(Op("sub sp,i8"), Frame::DivideScratch);
  a(Op("xchg di,bx"));
  EmitPushDecimalAsWide(a);
  a(Op("xchg di,bx"));
  a(Op("xchg si,bx"));
  if (wideFirst) {
    EmitPushWide(a, 0);
  } else {
    EmitPushDecimalAsWide(a);
  }
  a(Op("xchg si,bx"));
  a(Op("mov ax,sp"));
  a(Op("push ax"));
  a(Op("xchg di,cx"));
  a(Op("call [di]"));
  a(Op("add sp,i8"), 2);
  // The routine returned BX = frame offset; R is read through SS.
  a(Op("xchg bp,di"));
  a(Op("push di"));
  for (int word = 0; word < resultWords; ++word) {
    a(Op("ss:"));
    a(Op("mov ax,[bx+d8]"), Word(Frame::R, word));
    a(Op("mov [di],ax"));
    a(Op("inc di"));
    a(Op("inc di"));
  }
  a(Op("pop bp"));
  a(Op("add sp,i8"), Frame::DivideSize);
  a(Op("xchg si,bp"));
  a(Op("ret"));
}

}  // namespace

// WideMultiply (frame argument): R = A x B, 80 bits, signed. The operands
// are made positive; every partial product A[i] x B[j] with i + j <= 4 is
// added into R at word i + j, the carry running up to word 4; anything
// above word 4 is dropped. R is negated when the signs differed.
void EmitWideMultiply(CompileState& state) {
  Assembler a(state);
  EnterWideFrame(a);
  EmitSignAndMagnitudes(a);
  EmitClearWide(a, Frame::R);
  for (int i = 0; i < kWideWords; ++i) {
    for (int j = 0; i + j < kWideWords; ++j) {
      int k = i + j;
      a(Op("mov ax,[bx+d8]"), Word(Frame::A, i));
      a(Op("mul word [bx+d8]"), Word(Frame::B, j));
      a(Op("add [bx+d8],ax"), Word(Frame::R, k));
      if (k + 1 >= kWideWords) continue;
      a(Op("adc [bx+d8],dx"), Word(Frame::R, k + 1));
      if (k + 2 >= kWideWords) continue;
      a(Op("mov ax,i16"), 0);  // keeps the carry
      for (int up = k + 2; up < kWideWords; ++up) a(Op("adc [bx+d8],ax"), Word(Frame::R, up));
    }
  }
  EmitApplySign(a);
  LeaveWideFrame(a);
}

// WideDivide (frame argument): R = A / B truncated toward zero, the
// remainder's magnitude left in A. B = 0 stores ERROR = 1 (through ES) and
// gives R = 0; A = 0 gives R = 0.
//
// Shift-subtract on the magnitudes: the divisor is saved; B and a bit
// value Q = 1 are doubled together while B is not above A (five words
// compared from the top, unsigned); if Q is still 1 the division is done;
// otherwise the last doubling is undone, A -= B, R += Q, B is restored and
// the search starts again. A divisor whose top bit is set cannot double
// inside 80 bits; it is then at most A and is subtracted as it is. That
// ends the search for the dividend -2^79 (magnitude 2^79) and a divisor
// that is a power of two, which would otherwise shift out of the 80 bits.
void EmitWideDivide(CompileState& state) {
  Assembler a(state);
  Label divisorNonZero = a.NewLabel();
  Label dividendNonZero = a.NewLabel();
  Label search = a.NewLabel();
  Label doubling = a.NewLabel();
  Label fits = a.NewLabel();
  Label shift = a.NewLabel();
  Label exceeded = a.NewLabel();
  Label undo = a.NewLabel();
  Label subtract = a.NewLabel();

  EnterWideFrame(a);
  EmitSignAndMagnitudes(a);
  EmitClearWide(a, Frame::R);
  EmitTestWideZero(a, Frame::B);
  a.Jump(Op("jne r8"), divisorNonZero);
  a(Op("mov ax,i16"), 1);
  a(Op("es:"));
  a(Op("mov [a16],ax"), kErrorCell);
  LeaveWideFrame(a);
  a.Bind(divisorNonZero);
  EmitTestWideZero(a, Frame::A);
  a.Jump(Op("jne r8"), dividendNonZero);
  LeaveWideFrame(a);
  a.Bind(dividendNonZero);
  EmitCopyWide(a, Frame::B, Frame::SavedDivisor);
  a.Jump(Op("jmp r8"), search);

  // The end, placed before the loop so that the loop reaches it backward.
  uint32_t finishedAt = HerePosition(a);
  EmitApplySign(a);
  LeaveWideFrame(a);

  a.Bind(search);
  uint32_t searchAt = HerePosition(a);
  a(Op("mov ax,i16"), 1);
  a(Op("mov [bx+d8],ax"), Word(Frame::Bit, 0));
  a(Op("xor ax,ax"));
  for (int word = 1; word < kWideWords; ++word) a(Op("mov [bx+d8],ax"), Word(Frame::Bit, word));

  a.Bind(doubling);
  for (int word = kWideWords - 1; word >= 0; --word) {
    a(Op("mov ax,[bx+d8]"), Word(Frame::B, word));
    a(Op("cmp ax,[bx+d8]"), Word(Frame::A, word));
    a.Jump(Op("ja r8"), exceeded);
    if (word > 0) a.Jump(Op("jb r8"), fits);
  }
  a.Bind(fits);
  a(Op("mov ax,[bx+d8]"), Word(Frame::B, kWideWords - 1));
  a(Op("or ax,ax"));
  a.Jump(Op("jns r8"), shift);
  a.Jump(Op("jmp r8"), subtract);  // top bit set: subtract it undoubled
  a.Bind(shift);
  EmitShiftWideLeft(a, Frame::B);
  EmitShiftWideLeft(a, Frame::Bit);
  a.Jump(Op("jmp r8"), doubling);

  // B is above A. Q is a single bit, so Q = 1 when its low word is 1.
  a.Bind(exceeded);
  a(Op("cmp word [bx+d8],i8"), Word(Frame::Bit, 0), 1);
  a.Jump(Op("jne r8"), undo);
  JumpNearBack(a, finishedAt);
  a.Bind(undo);
  EmitShiftWideRight(a, Frame::B);
  EmitShiftWideRight(a, Frame::Bit);

  // A -= B (an SBB chain through DI = B and BX walking over A), R += Q, and
  // B restored for the next search.
  a.Bind(subtract);
  a(Op("mov di,bx"));
  a(Op("add di,i8"), Frame::B);
  a(Op("clc"));
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("mov ax,[di]"));
    a(Op("sbb [bx],ax"));
    a(Op("inc di"));
    a(Op("inc di"));
    a(Op("inc bx"));
    a(Op("inc bx"));
  }
  a(Op("mov bx,[bp+d8]"), kFrameArgument);
  a(Op("mov ax,[bx+d8]"), Word(Frame::Bit, 0));
  a(Op("add [bx+d8],ax"), Word(Frame::R, 0));
  for (int word = 1; word < kWideWords; ++word) {
    a(Op("mov ax,[bx+d8]"), Word(Frame::Bit, word));
    a(Op("adc [bx+d8],ax"), Word(Frame::R, word));
  }
  EmitCopyWide(a, Frame::SavedDivisor, Frame::B);
  JumpNearBack(a, searchAt);
}

// WideCall64: [BP] = the five words of [SI] op [DI], both operands 8-byte
// decimals sign-extended to 80 bits.
void EmitWideCall64(CompileState& state) { EmitWideCall(state, false, kWideWords); }

// WideCall80: [BP] = the low four words of [SI] op [DI], [SI] a full 80-bit
// value and [DI] an 8-byte decimal.
void EmitWideCall80(CompileState& state) { EmitWideCall(state, true, 4); }

}  // namespace tavoc
