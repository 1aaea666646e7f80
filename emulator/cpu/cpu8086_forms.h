// The forms in which the execute loop runs decoded instructions. Most
// instructions run in the general form, one case of the opcode switch; the
// instructions compiled programs run most often have a form of their own,
// chosen when the instruction is decoded, whose operands are resolved then
// (a register operand is no longer told from a memory operand at run time,
// both operand orders of a register-to-register form are one, the direct
// address of A0h-A3h is a memory operand, an immediate is sign-extended).
// Each form is a label of the execute loop, reached through a table in
// this order.
#pragma once

#include <cstdint>

// The eight ALU operations of one family of forms, in the order of their
// operation field.
#define TAVO_CPU8086_ALU_FORMS(X, family) \
  X(family##Add) X(family##Or) X(family##Adc) X(family##Sbb) X(family##And) X(family##Sub) X(family##Xor) X(family##Cmp)

// The eight shifts and rotates of group 2, in the order of their operation
// field (the sixth is no 8086 instruction and never chosen).
#define TAVO_CPU8086_SHIFT_FORMS(X, family) \
  X(family##Rol) X(family##Ror) X(family##Rcl) X(family##Rcr) X(family##Shl) X(family##Shr) X(family##Setmo) X(family##Sar)

#define TAVO_CPU8086_FORMS(X)                                                                        \
  X(General)                                                                                         \
  X(Nop)                                                                                             \
  X(MovRR16) X(MovRR8) X(MovRM16) X(MovRM8) X(MovMR16) X(MovMR8)                                     \
  X(MovRI16) X(MovRI8) X(MovMI16) X(MovMI8) X(MovRD16) X(MovRD8) X(MovDR16) X(MovDR8)                \
  X(XchgRR16) X(PushR16) X(PopR16) X(IncR16) X(DecR16) X(Lea) X(Cbw) X(Cwd) X(MulR16) X(MulM16) X(Imul16) X(Div16) X(Idiv16)      \
  X(TestRR16) X(TestRR8)                                                                             \
  TAVO_CPU8086_ALU_FORMS(X, AluRR16)                                                                 \
  TAVO_CPU8086_ALU_FORMS(X, AluRM16)                                                                 \
  TAVO_CPU8086_ALU_FORMS(X, AluMR16)                                                                 \
  TAVO_CPU8086_ALU_FORMS(X, AluRI16)                                                                 \
  TAVO_CPU8086_ALU_FORMS(X, AluMI16)                                                                 \
  TAVO_CPU8086_ALU_FORMS(X, AluRR8)                                                                  \
  TAVO_CPU8086_ALU_FORMS(X, AluRM8)                                                                  \
  TAVO_CPU8086_ALU_FORMS(X, AluRI8)                                                                  \
  X(Jo) X(Jno) X(Jb) X(Jnb) X(Je) X(Jne) X(Jbe) X(Ja) X(Js) X(Jns) X(Jp) X(Jnp) X(Jl) X(Jnl) X(Jle) X(Jg) \
  X(Jmp) X(Call) X(Ret) X(Loop)                                                                      \
  TAVO_CPU8086_SHIFT_FORMS(X, Shift1R16)                                                             \
  TAVO_CPU8086_SHIFT_FORMS(X, Shift1M16)                                                             \
  X(Clc) X(Stc)

namespace emulator {

enum class InstructionForm : uint8_t {
#define TAVO_CPU8086_FORM_ENUM(name) name,
  TAVO_CPU8086_FORMS(TAVO_CPU8086_FORM_ENUM)
#undef TAVO_CPU8086_FORM_ENUM
  Count
};
static_assert(static_cast<int>(InstructionForm::Count) <= 256);

}  // namespace emulator
