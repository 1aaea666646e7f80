// T = ABS X, X a numeric variable (constants are not accepted).
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/long_negate.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kOperand = 4;

// A negative AX becomes -AX by dec and complement (-32768 stays -32768).
void AbsInt(CompileState& state) {
  LoadOperand(state, 0, kOperand);
  Assembler a(state);
  Label done = a.NewLabel();
  a(Op("cmp ax,i16"), 0);
  a.Jump(Op("jge r8"), done);
  a(Op("dec ax"));
  a(Op("xor ax,i16"), 0xFFFF);
  a.Bind(done);
  StoreOperand(state, 0, kTarget);
}

void AbsLong(CompileState& state) {
  LoadOperand(state, 1, kOperand);
  Assembler a(state);
  Label done = a.NewLabel();
  a(Op("cmp dx,i16"), 0);
  a.Jump(Op("jge r8"), done);
  EmitNegateDXAX(a);
  a.Bind(done);
  StoreOperand(state, 1, kTarget);
}

// The sign is the top bit of the operand's eighth byte: a negative operand
// is negated into T, any other copied.
void AbsDecimal(CompileState& state) {
  if (IsDecimalType(CodeAt(state, kOperand))) {
    AddressToSI(state, kOperand);
  } else {
    LoadOperand(state, 1, kOperand);
    Emit(state, Op("mov si,i16"), state.code.DecimalWork);
    CallSlot(state, kSlotIntToDecimal);
  }
  AddressToDI(state, kTarget);
  Assembler a(state);
  Label copy = a.NewLabel();
  Label done = a.NewLabel();
  a(Op("add si,i8"), 6);
  a(Op("mov ax,[si]"));
  a(Op("sub si,i8"), 6);
  a(Op("and ah,i8"), 0x80);
  a.Jump(Op("jns r8"), copy);
  a(Op("call [a16]"), RoutineCell(kSlotDecimalNegate));
  a.Jump(Op("jmp r8"), done);
  a.Bind(copy);
  a(Op("cld"));
  a(Op("mov cx,i16"), 4);
  a(Op("rep"));
  a(Op("movsw"));
  a.Bind(done);
}

}  // namespace

void GenerateAbs(CompileState& state) {
  bool pattern = TokenCount(state) == 4 && CodeAt(state, 2) == kKeywordEqual &&
                 CodeAt(state, 3) == kKeywordAbs && IsIvar(CodeAt(state, kOperand));
  uint8_t target = CodeAt(state, kTarget);
  if (pattern && target == kIntVar) return AbsInt(state);
  if (pattern && target == kLongIntVar) return AbsLong(state);
  if (pattern && target == kDecimalVar) return AbsDecimal(state);
  SyntaxError(state);
}

}  // namespace tavoc
