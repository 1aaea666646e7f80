// The text cursor and colour: LOCATE, CLS, COLOR, CSRLIN and POS. The
// cursor is kept in CursorCell (low byte column, high byte row, both from
// 0) and the colour in TextAttrCell; nothing is range-checked.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint16_t kCursorRowCell = kCursorCell + 1;

// T = CSRLIN | T = POS x: a numeric variable target.
bool IsCursorTarget(uint8_t code) { return IsIvar(code); }

}  // namespace

// LOCATE row column
void GenerateLocate(CompileState& state) {
  if (TokenCount(state) != 3 || CodeAt(state, 1) != kKeywordLocate || !IsNum(CodeAt(state, 2)) ||
      !IsNum(CodeAt(state, 3))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 3);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, 2);
  Emit(state, Op("xchg cx,ax"));
  Emit(state, Op("pop dx"));
  Emit(state, Op("mov ah,i8"), 2);
  Emit(state, Op("xor bh,bh"));
  Emit(state, Op("mov dh,cl"));
  Emit(state, Op("mov [a16],dx"), kCursorCell);
  Emit(state, Op("int 0x10"));
}

// CLS: the whole 25 x 80 window scrolled clear with attribute 7, then the
// cursor to row 0, column 0.
void GenerateCls(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("mov al,i8"), 0);
  Emit(state, Op("mov dx,i16"), 0x184F);
  Emit(state, Op("xor cx,cx"));
  Emit(state, Op("mov bh,i8"), 7);
  Emit(state, Op("mov ah,i8"), 6);
  Emit(state, Op("int 0x10"));
  Emit(state, Op("xor dx,dx"));
  Emit(state, Op("mov [a16],dx"), kCursorCell);
  Emit(state, Op("mov ah,i8"), 2);
  Emit(state, Op("xor bh,bh"));
  Emit(state, Op("int 0x10"));
}

// COLOR foreground background: TextAttrCell = background x 16 + foreground,
// each modulo 16.
void GenerateColor(CompileState& state) {
  if (TokenCount(state) != 3 || CodeAt(state, 1) != kKeywordColor || !IsNum(CodeAt(state, 2)) ||
      !IsNum(CodeAt(state, 3))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 3);
  Emit(state, Op("xchg bx,ax"));
  LoadOperand(state, 0, 2);
  Emit(state, Op("and al,i8"), 0x0F);
  Emit(state, Op("and bl,i8"), 0x0F);
  for (int i = 0; i < 4; ++i) Emit(state, Op("rol bl,1"));
  Emit(state, Op("or al,bl"));
  Emit(state, Op("mov [a16],al"), kTextAttrCell);
}

// T = CSRLIN: the cursor row.
void GenerateCsrlin(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 3 || !IsCursorTarget(target) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordCsrlin) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("mov bl,[a16]"), kCursorRowCell);
  Emit(state, Op("xchg bx,ax"));
  if (target != kIntVar) Emit(state, Op("xor dx,dx"));
  StoreOperand(state, 1, 1);
}

// T = POS x: the cursor column; x is required but not used.
void GeneratePos(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 4 || !IsCursorTarget(target) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordPos || !IsNum(CodeAt(state, 4))) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("mov bl,[a16]"), kCursorCell);
  Emit(state, Op("xchg bx,ax"));
  if (target != kIntVar) Emit(state, Op("cwd"));
  StoreOperand(state, 1, 1);
}

}  // namespace tavoc
