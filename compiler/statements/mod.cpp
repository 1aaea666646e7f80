// T = A MOD B: the remainder of the magnitudes, never negative, and 0 for a
// zero divisor, for an INT and for a LONG target alike (7 MOD 3, -7 MOD 3
// and 7 MOD -3 are all 1). The INT form divides the magnitudes unsigned, so
// it never faults: -32768 counts as 32768.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kDividend = 3;
constexpr int kDivisor = 5;

// AX = |AX|, taken unsigned.
void EmitMagnitude(CompileState& state) {
  Assembler a(state);
  Label positive = a.NewLabel();
  a(Op("or ax,ax"));
  a.Jump(Op("jns r8"), positive);
  a(Op("neg ax"));
  a.Bind(positive);
}

// The divisor's magnitude in BX, the dividend's in DX:AX (DX = 0); the
// remainder of div bx comes back in DX.
void GenerateIntMod(CompileState& state) {
  LoadOperand(state, 0, kDivisor);
  EmitMagnitude(state);
  Emit(state, Op("xchg bx,ax"));
  LoadOperand(state, 0, kDividend);
  EmitMagnitude(state);
  {
    Assembler a(state);
    Label done = a.NewLabel();
    a(Op("xor dx,dx"));
    a(Op("cmp bx,i16"), 0);
    a.Jump(Op("je r8"), done);  // a zero divisor: remainder 0
    a(Op("div bx"));
    a.Bind(done);
    a(Op("xchg dx,ax"));
  }
  StoreOperand(state, 0, kTarget);
}

// LongDivide leaves the remainder's magnitude in CX:BX (0 for a zero divisor).
void GenerateLongMod(CompileState& state) {
  LoadOperand(state, 1, kDivisor);
  Emit(state, Op("xchg bx,ax"));
  Emit(state, Op("xchg cx,dx"));
  LoadOperand(state, 1, kDividend);
  CallSlot(state, kSlotLongDivide);
  Emit(state, Op("xchg bx,ax"));
  Emit(state, Op("xchg cx,dx"));
  StoreOperand(state, 1, kTarget);
}

}  // namespace

// T = A MOD B
void GenerateMod(CompileState& state) {
  uint8_t target = CodeAt(state, kTarget);
  if (TokenCount(state) != 5 || CodeAt(state, 2) != kKeywordEqual || state.tokens.KeyToken != 4 ||
      !IsNum(CodeAt(state, kDividend)) || !IsNum(CodeAt(state, kDivisor))) {
    SyntaxError(state);
    return;
  }
  if (target == kIntVar) return GenerateIntMod(state);
  if (target == kLongIntVar) return GenerateLongMod(state);
  SyntaxError(state);
}

}  // namespace tavoc
