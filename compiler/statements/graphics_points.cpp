// PSET, PRESET and POINT: one pixel set, cleared or read through the BIOS
// video services (INT 10h functions 0Ch and 0Dh) on display page 0, in
// whatever video mode the program selected. Coordinates are written row
// first, then column; all values are loaded as 16-bit integers and passed
// to the BIOS as they are.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kWriteDot = 0x0C;
constexpr uint8_t kReadDot = 0x0D;

// KEYWORD operand ... with `count` tokens, every operand numeric.
bool IsPointStatement(const CompileState& state, int count) {
  if (TokenCount(state) != count || state.tokens.KeyToken != 1) return false;
  for (int slot = 2; slot <= count; ++slot) {
    if (!IsNum(CodeAt(state, slot))) return false;
  }
  return true;
}

// The BIOS dot service `service` on display page 0 (BH = 0); CX, DX and
// AL are set.
void EmitDotService(CompileState& state, uint8_t service) {
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("mov ah,i8"), service);
  Emit(state, Op("int 0x10"));
}

}  // namespace

// PSET row column colour
void GeneratePset(CompileState& state) {
  if (!IsPointStatement(state, 4)) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 3);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, 2);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, 4);
  Emit(state, Op("pop dx"));
  Emit(state, Op("pop cx"));
  EmitDotService(state, kWriteDot);
}

// PRESET row column: the pixel written with colour 0 (AX = 0C00h sets the
// service and the colour in one instruction).
void GeneratePreset(CompileState& state) {
  if (!IsPointStatement(state, 3)) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 3);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, 2);
  Emit(state, Op("xchg dx,ax"));
  Emit(state, Op("pop cx"));
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("mov ax,i16"), kWriteDot << 8);
  Emit(state, Op("int 0x10"));
}

// T = POINT row column: the colour the BIOS reads. BH is cleared as for
// PSET, so the read is from page 0 in modes with several pages too.
void GeneratePoint(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 5 || !IsIvar(target) || CodeAt(state, 2) != kKeywordEqual || !IsNum(CodeAt(state, 4)) ||
      !IsNum(CodeAt(state, 5))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 4);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, 5);
  Emit(state, Op("xchg cx,ax"));
  Emit(state, Op("pop dx"));
  EmitDotService(state, kReadDot);
  Emit(state, Op("mov ah,i8"), 0);
  if (target == kIntVar) {
    StoreOperand(state, 0, 1);
    return;
  }
  Emit(state, Op("cwd"));
  StoreOperand(state, 1, 1);
}

}  // namespace tavoc
