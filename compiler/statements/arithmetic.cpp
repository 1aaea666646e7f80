// The one-operator statements: T = A op B for INT, LONG and DECIMAL targets
// (op one of * + - /), the negations T = - A, and string concatenation.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/long_negate.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/concatenation.h"
#include "compiler/statements/decimal_operands.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kLeft = 3;
constexpr int kOperator = 4;
constexpr int kRight = 5;
constexpr int kNegated = 4;  // the operand of T = - A

bool IsOperator(uint8_t code) { return code >= kKeywordMultiply && code <= kKeywordDivide; }

// A 16-bit division that never faults: AX / CX, truncated toward zero. A
// zero divisor gives 0 (as LongDivide does) and a divisor of -1 gives the
// negation, so -32768 / -1 wraps to -32768 instead of overflowing idiv.
void EmitSafeDivide(CompileState& state) {
  Assembler a(state);
  Label divisorZero = a.NewLabel();
  Label divide = a.NewLabel();
  Label done = a.NewLabel();
  a(Op("test cx,cx"));
  a.Jump(Op("je r8"), divisorZero);
  a(Op("cmp cx,i8"), 0xFF);  // -1
  a.Jump(Op("jne r8"), divide);
  a(Op("neg ax"));
  a.Jump(Op("jmp r8"), done);
  a.Bind(divisorZero);
  a(Op("xor ax,ax"));
  a.Jump(Op("jmp r8"), done);
  a.Bind(divide);
  a(Op("cwd"));
  a(Op("idiv cx"));
  a.Bind(done);
}

// INT-VAR = num op num: the right operand in CX, the left in AX.
void GenerateIntArithmetic(CompileState& state, uint8_t op) {
  LoadOperand(state, 0, kRight);
  Emit(state, Op("mov cx,ax"));
  LoadOperand(state, 0, kLeft);
  switch (op) {
    case kKeywordMultiply: Emit(state, Op("mul cx")); break;
    case kKeywordPlus: Emit(state, Op("add ax,cx")); break;
    case kKeywordMinus: Emit(state, Op("sub ax,cx")); break;
    default: EmitSafeDivide(state); break;
  }
  StoreOperand(state, 0, kTarget);
}

// LONG-INT-VAR = num op num, every operand loaded as 32 bits.
void GenerateLongArithmetic(CompileState& state, uint8_t op) {
  switch (op) {
    case kKeywordMultiply:
      LoadOperand(state, 1, kLeft);
      Emit(state, Op("xchg bx,ax"));
      Emit(state, Op("xchg cx,dx"));
      LoadOperand(state, 1, kRight);
      CallSlot(state, kSlotLongMultiply);
      break;
    case kKeywordPlus:
      LoadOperand(state, 1, kLeft);
      AddOperand(state, 1, kRight);
      break;
    case kKeywordMinus:
      LoadOperand(state, 1, kRight);
      Emit(state, Op("mov bx,ax"));
      Emit(state, Op("mov cx,dx"));
      LoadOperand(state, 1, kLeft);
      Emit(state, Op("sub ax,bx"));
      Emit(state, Op("sbb dx,cx"));
      break;
    default:  // divide: DX:AX (left) by CX:BX (right)
      LoadOperand(state, 1, kRight);
      Emit(state, Op("xchg bx,ax"));
      Emit(state, Op("xchg cx,dx"));
      LoadOperand(state, 1, kLeft);
      CallSlot(state, kSlotLongDivide);
      break;
  }
  StoreOperand(state, 1, kTarget);
}

// DECIMAL-VAR = num op num through the decimal routines, which take the
// operands by address (SI, DI) and the destination in BX (add, subtract)
// or BP (multiply, divide).
void GenerateDecimalArithmetic(CompileState& state, uint8_t op) {
  DecimalLeftToSI(state, kLeft);
  DecimalRightToDI(state, kRight);
  AddressToBX(state, kTarget);
  switch (op) {
    case kKeywordPlus: CallSlot(state, kSlotDecimalAdd); break;
    case kKeywordMinus: CallSlot(state, kSlotDecimalSubtract); break;
    case kKeywordMultiply:
      Emit(state, Op("xchg bp,bx"));
      CallSlot(state, kSlotDecimalMultiply);
      break;
    default:
      Emit(state, Op("xchg bp,bx"));
      CallSlot(state, kSlotDecimalDivide);
      break;
  }
}

void GenerateIntNegation(CompileState& state) {
  LoadOperand(state, 0, kNegated);
  Emit(state, Op("neg ax"));
  StoreOperand(state, 0, kTarget);
}

void GenerateLongNegation(CompileState& state) {
  LoadOperand(state, 1, kNegated);
  Assembler a(state);
  EmitNegateDXAX(a);
  StoreOperand(state, 1, kTarget);
}

// [DI] = -[SI]: the operand as a decimal (an integer through DecimalTempA),
// negated into the target.
void GenerateDecimalNegation(CompileState& state) {
  if (IsDecimalType(CodeAt(state, kNegated))) {
    AddressToSI(state, kNegated);
  } else {
    LoadOperand(state, 1, kNegated);
    Emit(state, Op("mov si,i16"), kDecimalTempA);
    CallSlot(state, kSlotIntToDecimal);
  }
  AddressToDI(state, kTarget);
  CallSlot(state, kSlotDecimalNegate);
}

}  // namespace

// T = A op B (N = 5) or T = - A (N = 4), by the target's type.
void GenerateArithmetic(CompileState& state) {
  int count = TokenCount(state);
  uint8_t target = CodeAt(state, kTarget);
  if (CodeAt(state, 2) != kKeywordEqual) {
    SyntaxError(state);
    return;
  }
  if (count == 5) {
    uint8_t op = CodeAt(state, kOperator);
    uint8_t left = CodeAt(state, kLeft);
    uint8_t right = CodeAt(state, kRight);
    bool numbers = IsOperator(op) && IsNum(left) && IsNum(right);
    if (target == kIntVar && numbers) return GenerateIntArithmetic(state, op);
    if (target == kStrVar && op == kKeywordPlus && IsStr(left) && IsStr(right)) {
      return GenerateConcatenation(state);
    }
    if (target == kLongIntVar && numbers) return GenerateLongArithmetic(state, op);
    if (target == kDecimalVar && numbers) return GenerateDecimalArithmetic(state, op);
  } else if (count == 4 && CodeAt(state, 3) == kKeywordMinus && IsNum(CodeAt(state, kNegated))) {
    if (target == kIntVar) return GenerateIntNegation(state);
    if (target == kLongIntVar) return GenerateLongNegation(state);
    if (target == kDecimalVar) return GenerateDecimalNegation(state);
  }
  SyntaxError(state);
}

}  // namespace tavoc
