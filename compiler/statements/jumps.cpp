// Jumps and the program's end: GOTO and GOSUB to a label, RETURN from a
// GOSUB, END with an optional exit code, and the routing of ELSE lines to
// the IF generators.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/control_flow.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

// GOTO label: the jump is the first byte of the line's code, where the
// front end's reference record for the label already points.
void GenerateGoto(CompileState& state) {
  if (TokenCount(state) != 2 || CodeAt(state, 2) != kLabel) {
    SyntaxError(state);
    return;
  }
  JumpToLabel(state, 2);
}

// GOSUB label: a near call; the subroutine ends with RETURN.
void GenerateGosub(CompileState& state) {
  if (TokenCount(state) != 2 || CodeAt(state, 2) != kLabel) {
    SyntaxError(state);
    return;
  }
  CallLabel(state, 2);
}

// RETURN
void GenerateReturn(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("ret"));
}

// END [value]: back to DOS; the exit code is the low byte of the value.
void GenerateEnd(CompileState& state) {
  int count = TokenCount(state);
  if (count == 1) {
    Emit(state, Op("mov ax,i16"), 0x4C00);
    Emit(state, Op("int 0x21"));
    return;
  }
  if (count == 2 && IsNum(CodeAt(state, 2))) {
    LoadOperand(state, 0, 2);
    Emit(state, Op("mov ah,i8"), 0x4C);
    Emit(state, Op("int 0x21"));
    return;
  }
  SyntaxError(state);
}

// ELSE alone is the block ELSE; IF left op right THEN label ELSE label2 is
// a single-line IF with an else label.
void GenerateElse(CompileState& state) {
  int count = TokenCount(state);
  int key = state.tokens.KeyToken;
  if (count == 8 && key == 7 && CodeAt(state, key - 2) == kKeywordThen &&
      CodeAt(state, key - 1) == kLabel && CodeAt(state, key + 1) == kLabel) {
    state.tokens.KeyToken = 1;
    GenerateSingleLineIf(state);
    return;
  }
  if (count == 1) {
    GenerateBlockElse(state);
    return;
  }
  SyntaxError(state);
}

}  // namespace tavoc
