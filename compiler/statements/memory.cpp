// PEEK and POKE: one byte read or written at an offset in the segment the
// system variable DEFSEG names, or in the program's own data segment while
// DEFSEG holds -1 (FFFFh). Nothing is range-checked.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint16_t kOwnSegment = 0xFFFF;

// UseDefSeg: DS becomes the DEFSEG segment (the old DS pushed) unless
// DEFSEG is FFFFh. SI keeps the DEFSEG value for RestoreSeg; AX is destroyed.
void EmitUseDefSeg(CompileState& state) {
  Assembler a(state);
  Label own = a.NewLabel();
  a(Op("mov ax,[a16]"), kDefsegCell);
  a(Op("cmp ax,i16"), kOwnSegment);
  a(Op("mov si,ax"));
  a.Jump(Op("je r8"), own);
  a(Op("push ds"));
  a(Op("mov ds,ax"));
  a.Bind(own);
}

// RestoreSeg: the DS that UseDefSeg pushed comes back. AX is destroyed.
void EmitRestoreSeg(CompileState& state) {
  Assembler a(state);
  Label own = a.NewLabel();
  a(Op("mov ax,si"));
  a(Op("cmp ax,i16"), kOwnSegment);
  a.Jump(Op("je r8"), own);
  a(Op("pop ds"));
  a.Bind(own);
}

}  // namespace

// T = PEEK address: the byte (0 to 255) at the offset.
void GeneratePeek(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 4 || !IsIvar(target) || CodeAt(state, 2) != kKeywordEqual || !IsNum(CodeAt(state, 4))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 4);
  Emit(state, Op("xchg bx,ax"));
  EmitUseDefSeg(state);
  Emit(state, Op("xor ax,ax"));
  Emit(state, Op("mov al,[bx]"));
  Emit(state, Op("xchg bx,ax"));
  EmitRestoreSeg(state);
  Emit(state, Op("xchg bx,ax"));
  if (target == kIntVar) {
    StoreOperand(state, 0, 1);
    return;
  }
  Emit(state, Op("cwd"));
  StoreOperand(state, 1, 1);
}

// POKE address value: the low byte of value written at the offset.
void GeneratePoke(CompileState& state) {
  if (TokenCount(state) != 3 || state.tokens.KeyToken != 1 || !IsNum(CodeAt(state, 2)) || !IsNum(CodeAt(state, 3))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 3);
  Emit(state, Op("xchg cx,ax"));
  LoadOperand(state, 0, 2);
  Emit(state, Op("xchg di,ax"));
  EmitUseDefSeg(state);
  Emit(state, Op("xchg cx,ax"));
  Emit(state, Op("mov [di],al"));
  EmitRestoreSeg(state);
}

}  // namespace tavoc
