// The public decimal arithmetic: add, subtract and negate on the 64 bits
// directly; multiply, divide and the integer conversions through the wide
// routines, with DecimalWork holding the 80-bit intermediate and
// DecimalScale the decimal 1 (100000).
#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/decimal_routines.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

namespace {

constexpr int kDecimalWords = 4;

// DecimalAdd and DecimalSubtract: [BX] = [SI] op [DI], one ADC (or SBB)
// chain over the four words. Changes AX, CL; SI, DI, BX advance by 8.
void EmitAddOrSubtract(CompileState& state, const InstructionForm& operation) {
  Assembler a(state);
  Label word = a.NewLabel();
  a(Op("mov cl,i8"), kDecimalWords);
  a(Op("clc"));
  a.Bind(word);
  a(Op("mov ax,[si]"));
  a(operation);
  a(Op("mov [bx],ax"));
  a(Op("inc si"));
  a(Op("inc si"));
  a(Op("inc di"));
  a(Op("inc di"));
  a(Op("inc bx"));
  a(Op("inc bx"));
  a(Op("dec cl"));
  a.Jump(Op("jne r8"), word);
  a(Op("ret"));
}

// Saves (or restores, in reverse) BX, CX, SI, BP, DX and DI.
void EmitSaveRegisters(Assembler& a) {
  a(Op("push bx"));
  a(Op("push cx"));
  a(Op("push si"));
  a(Op("push bp"));
  a(Op("push dx"));
  a(Op("push di"));
}

}  // namespace

void EmitDecimalAdd(CompileState& state) { EmitAddOrSubtract(state, Op("adc ax,[di]")); }

void EmitDecimalSubtract(CompileState& state) { EmitAddOrSubtract(state, Op("sbb ax,[di]")); }

// DecimalNegate: [DI] = -[SI]. The operand is copied (DS:SI to ES:DI, the
// direction flag clear), then its words are inverted and 1 is added with
// the carry through the four words. Changes AX, CX; SI advances by 8.
void EmitDecimalNegate(CompileState& state) {
  Assembler a(state);
  a(Op("push di"));
  a(Op("mov cx,i16"), kDecimalWords);
  a(Op("rep"));
  a(Op("movsw"));
  a(Op("pop di"));
  a(Op("push di"));
  for (int word = 0; word < kDecimalWords; ++word) {
    a(Op("xor word [di],i16"), 0xFFFF);
    a(Op("inc di"));
    a(Op("inc di"));
  }
  a(Op("pop di"));
  a(Op("push di"));
  a(Op("xor ax,ax"));
  a(Op("stc"));
  for (int word = 0; word < kDecimalWords; ++word) {
    a(Op("adc [di],ax"));
    a(Op("inc di"));  // INC keeps the carry
    a(Op("inc di"));
  }
  a(Op("pop di"));
  a(Op("ret"));
}

// DecimalMultiply: DecimalWork = [SI] x [DI] in 80 bits (WideCall64 with
// WideMultiply), then [BP] = DecimalWork / 100000 (WideCall80 with
// WideDivide), truncated toward zero. Changes AX, BX, CX, DX, SI, DI, BP.
void EmitDecimalMultiply(CompileState& state) {
  Assembler a(state);
  a(Op("push bp"));
  a(Op("mov bp,i16"), state.code.DecimalWork);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideMultiply));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall64));
  a(Op("mov di,i16"), state.code.DecimalScale);
  a(Op("pop bp"));
  a(Op("mov si,i16"), state.code.DecimalWork);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideDivide));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall80));
  a(Op("ret"));
}

// DecimalDivide: DecimalWork = [SI] x 100000 in 80 bits, then [BP] =
// DecimalWork / [DI], truncated toward zero; a zero divisor gives 0 and
// ERROR = 1. Changes AX, BX, CX, DX, SI, DI, BP.
void EmitDecimalDivide(CompileState& state) {
  Assembler a(state);
  a(Op("push bp"));
  a(Op("push di"));
  a(Op("mov bp,i16"), state.code.DecimalWork);
  a(Op("mov di,i16"), state.code.DecimalScale);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideMultiply));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall64));
  a(Op("pop di"));
  a(Op("pop bp"));
  a(Op("mov si,i16"), state.code.DecimalWork);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideDivide));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall80));
  a(Op("ret"));
}

// DecimalToInt: the integer part of [SI], truncated toward zero (the
// quotient of [SI] / 100000 in DecimalWork), in AX, or in DX:AX when
// DI = 1. No range test: a 16-bit result is the low word. Keeps every
// register but the result.
void EmitDecimalToInt(CompileState& state) {
  Assembler a(state);
  Label integer = a.NewLabel();
  uint16_t work = state.code.DecimalWork;
  EmitSaveRegisters(a);
  a(Op("mov bp,i16"), work);
  a(Op("mov di,i16"), state.code.DecimalScale);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideDivide));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall64));
  a(Op("pop di"));
  a(Op("pop dx"));
  a(Op("mov ax,[a16]"), work);
  a(Op("cmp di,i16"), 1);
  a.Jump(Op("jne r8"), integer);
  a(Op("mov dx,[a16]"), static_cast<uint16_t>(work + 2));
  a.Bind(integer);
  a(Op("pop bp"));
  a(Op("pop si"));
  a(Op("pop cx"));
  a(Op("pop bx"));
  a(Op("ret"));
}

// IntToDecimal: [SI] = DX:AX x 100000. DX:AX goes into DecimalWork
// sign-extended to 64 bits; WideCall64 multiplies it by DecimalScale into
// WideScratch, whose low 8 bytes are copied to the destination. Keeps every
// register but AX.
void EmitIntToDecimal(CompileState& state) {
  Assembler a(state);
  uint16_t work = state.code.DecimalWork;
  EmitSaveRegisters(a);
  a(Op("mov [a16],ax"), work);
  a(Op("mov [a16],dx"), static_cast<uint16_t>(work + 2));
  a(Op("xchg dx,ax"));
  a(Op("cwd"));  // DX = the sign extension
  a(Op("mov [a16],dx"), static_cast<uint16_t>(work + 4));
  a(Op("mov [a16],dx"), static_cast<uint16_t>(work + 6));
  a(Op("push si"));
  a(Op("mov bp,i16"), kWideScratch);
  a(Op("mov si,i16"), work);
  a(Op("mov di,i16"), state.code.DecimalScale);
  a(Op("mov cx,i16"), RoutineCell(kSlotWideMultiply));
  a(Op("call [a16]"), RoutineCell(kSlotWideCall64));
  a(Op("pop di"));
  a(Op("cld"));
  a(Op("mov cx,i16"), kDecimalWords);
  a(Op("rep"));
  a(Op("movsw"));
  a(Op("pop di"));
  a(Op("pop dx"));
  a(Op("pop bp"));
  a(Op("pop si"));
  a(Op("pop cx"));
  a(Op("pop bx"));
  a(Op("ret"));
}

}  // namespace tavoc
