// The comparison of IF and WHILE lines. The operands are loaded (right
// first, then left), compared, and a few short jumps decide around one near
// jump: in a block IF or WHILE the near jump goes to the false label and the
// body follows it; in a single-line IF the near jump goes to the label and
// is taken when the condition holds.
//
// Every test is a row of steps; the short jumps go to local labels, so no
// distance is counted by hand.
#include "compiler/statements/conditions.h"

#include <array>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/statements/decimal_operands.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

namespace {

// The conditional (and one unconditional) short jumps a test uses.
enum class Jcc : uint8_t { Jl, Jle, Je, Jne, Jg, Jge, Jb, Jbe, Ja, Jae, Jmp };

// The form of each Jcc, in the order of the enum.
constexpr InstructionForm kJumpForms[] = {
    Op("jl r8"), Op("jle r8"), Op("je r8"),  Op("jne r8"), Op("jg r8"), Op("jge r8"),
    Op("jb r8"), Op("jbe r8"), Op("ja r8"),  Op("jae r8"), Op("jmp r8"),
};
static_assert(std::size(kJumpForms) == static_cast<size_t>(Jcc::Jmp) + 1, "ORDER JCC");

// Where a short jump of a test goes.
enum class Target : uint8_t {
  Near,      // the near jump at the end of the test
  Past,      // the first byte after the near jump
  WordLoop,  // the decimal word comparison L (after the first D)
  SetUp,     // the decimal set-up's mov ax,[si], the top word's comparison
};

// One step of a test.
enum class StepKind : uint8_t {
  End,         // the row has no more steps
  Jump,        // a short jump (jcc) to a target
  CompareLow,  // long: cmp ax,bx, the low words
  NextWord,    // decimal D: dec si; dec si; dec di; dec di; dec cx
  LoadWord,    // decimal L: mov ax,[si]; mov bx,[di]; cmp ax,bx (WordLoop is here)
  CountDone,   // decimal: cmp cx,0 (the 4-byte form 81 F9 00 00)
};

struct Step {
  StepKind kind = StepKind::End;
  Jcc jcc = Jcc::Jmp;
  Target target = Target::Near;
};

constexpr Step J(Jcc jcc, Target target) { return {StepKind::Jump, jcc, target}; }
constexpr Step kCompareLow{StepKind::CompareLow};
constexpr Step kD{StepKind::NextWord};
constexpr Step kL{StepKind::LoadWord};
constexpr Step kCountDone{StepKind::CountDone};

using Steps = std::array<Step, 12>;

// The steps of one operator in both uses.
struct TestRow {
  uint8_t op;
  Steps fallIntoBody;
  Steps jumpWhenTrue;
};

using enum Jcc;
using enum Target;

// Integer: after cmp ax,bx one jump over the near jump. The string test
// decides with the same jumps on the flags of its last compare.
constexpr TestRow kIntegerTests[] = {
    {kKeywordLess, {J(Jl, Past)}, {J(Jge, Past)}},
    {kKeywordLessEqual, {J(Jle, Past)}, {J(Jg, Past)}},
    {kKeywordNotEqual, {J(Jne, Past)}, {J(Je, Past)}},
    {kKeywordEqual, {J(Je, Past)}, {J(Jne, Past)}},
    {kKeywordGreater, {J(Jg, Past)}, {J(Jle, Past)}},
    {kKeywordGreaterEqual, {J(Jge, Past)}, {J(Jl, Past)}},
};

// Long: after cmp dx,cx the high words decide signed; equal high words
// leave it to the low words, compared unsigned.
constexpr TestRow kLongTests[] = {
    {kKeywordLess, {J(Jg, Near), J(Jne, Past), kCompareLow, J(Jb, Past)},
     {J(Jg, Past), J(Jne, Near), kCompareLow, J(Jae, Past)}},
    {kKeywordLessEqual, {J(Jg, Near), J(Jne, Past), kCompareLow, J(Jbe, Past)},
     {J(Jg, Past), J(Jne, Near), kCompareLow, J(Ja, Past)}},
    {kKeywordNotEqual, {J(Jne, Past), kCompareLow, J(Jne, Past)},
     {J(Jne, Near), kCompareLow, J(Je, Past)}},
    {kKeywordEqual, {J(Jne, Near), kCompareLow, J(Je, Past)},
     {J(Jne, Past), kCompareLow, J(Jne, Past)}},
    {kKeywordGreater, {J(Jl, Near), J(Jne, Past), kCompareLow, J(Ja, Past)},
     {J(Jl, Past), J(Jne, Near), kCompareLow, J(Jbe, Past)}},
    {kKeywordGreaterEqual, {J(Jl, Near), J(Jne, Past), kCompareLow, J(Jae, Past)},
     {J(Jl, Past), J(Jne, Near), kCompareLow, J(Jb, Past)}},
};

// Decimal: after the set-up has compared the top words (signed), each lower
// word is compared unsigned, from the most significant down; CX counts the
// words. Equality of all four words ends the loop at cmp cx,0.
constexpr TestRow kDecimalTests[] = {
    {kKeywordLess,
     {J(Jg, Near), J(Jne, Past), kD, kL, J(Ja, Near), J(Jne, Past), kD, kCountDone,
      J(Jne, WordLoop)},
     {J(Jg, Past), J(Jne, Near), kD, kL, J(Ja, Past), J(Jne, Near), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Past)}},
    {kKeywordLessEqual,
     {J(Jg, Near), J(Jne, Past), kD, kL, J(Ja, Near), J(Jne, Past), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Past)},
     {J(Jg, Past), J(Jne, Near), kD, kL, J(Ja, Past), J(Jne, Near), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Near)}},
    {kKeywordNotEqual, {J(Jne, Past), kD, kCountDone, J(Jne, SetUp)},
     {J(Jne, Near), kD, kCountDone, J(Jne, SetUp), J(Je, Past)}},
    {kKeywordEqual, {J(Jne, Near), kD, kCountDone, J(Jne, SetUp), J(Jmp, Past)},
     {J(Jne, Past), kD, kCountDone, J(Jne, SetUp)}},
    {kKeywordGreater,
     {J(Jl, Near), J(Jne, Past), kD, kL, J(Jb, Near), J(Jne, Past), kD, kCountDone,
      J(Jne, WordLoop)},
     {J(Jl, Past), J(Jne, Near), kD, kL, J(Jb, Past), J(Jne, Near), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Past)}},
    {kKeywordGreaterEqual,
     {J(Jl, Near), J(Jne, Past), kD, kL, J(Jb, Near), J(Jne, Past), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Past)},
     {J(Jl, Past), J(Jne, Near), kD, kL, J(Jb, Past), J(Jne, Near), kD, kCountDone,
      J(Jne, WordLoop), J(Jmp, Near)}},
};

const Steps& StepsOf(const TestRow (&rows)[6], uint8_t op, ConditionUse use) {
  for (const TestRow& row : rows) {
    if (row.op == op) return use == ConditionUse::FallIntoBody ? row.fallIntoBody : row.jumpWhenTrue;
  }
  return rows[0].fallIntoBody;  // not reached: the caller checked the operator
}

// The local labels a test's jumps go to.
struct TestLabels {
  Label near, past, wordLoop, setUp;
};

Label LabelOf(const TestLabels& labels, Target target) {
  switch (target) {
    case Near: return labels.near;
    case Past: return labels.past;
    case WordLoop: return labels.wordLoop;
    case SetUp: return labels.setUp;
  }
  return labels.near;
}

void EmitSteps(Assembler& a, const Steps& steps, const TestLabels& labels) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case StepKind::End:
        return;
      case StepKind::Jump:
        a.Jump(kJumpForms[static_cast<int>(step.jcc)], LabelOf(labels, step.target));
        break;
      case StepKind::CompareLow:
        a(Op("cmp ax,bx"));
        break;
      case StepKind::NextWord:
        a(Op("dec si")); a(Op("dec si")); a(Op("dec di")); a(Op("dec di")); a(Op("dec cx"));
        break;
      case StepKind::LoadWord:
        a.Bind(labels.wordLoop);
        a(Op("mov ax,[si]")); a(Op("mov bx,[di]")); a(Op("cmp ax,bx"));
        break;
      case StepKind::CountDone:
        a(Op("cmp cx,i16"), 0);
        break;
    }
  }
}

// The near jump closes every test: Near is bound before it, Past after it.
void EmitNearJump(Assembler& a, const TestLabels& labels, const std::function<void()>& emitNearJump) {
  a.Bind(labels.near);
  emitNearJump();
  a.Bind(labels.past);
}

// The decimal set-up: SI and DI move to the top words, which are compared.
void EmitDecimalSetUp(Assembler& a, const TestLabels& labels) {
  a(Op("mov cx,i16"), 4);
  a(Op("add si,i8"), 6);
  a(Op("add di,i8"), 6);
  a.Bind(labels.setUp);
  a(Op("mov ax,[si]"));
  a(Op("mov bx,[di]"));
  a(Op("cmp ax,bx"));
}

// Compares the strings at DI (left) and SI (right) byte by byte, as signed
// bytes, until they differ or both end; the flags of the last compare decide.
void EmitStringCompare(Assembler& a) {
  Label next = a.NewLabel();
  Label decision = a.NewLabel();
  a.Bind(next);
  a(Op("mov ah,[di]"));
  a(Op("mov al,[si]"));
  a(Op("cmp ah,al"));
  a.Jump(Op("jne r8"), decision);
  a(Op("cmp ah,i8"), 0);
  a.Jump(Op("je r8"), decision);
  a(Op("inc di"));
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(decision);
}

}  // namespace

bool IsComparison(uint8_t code) { return code >= kKeywordLess && code <= kKeywordGreaterEqual; }

ConditionKind IfConditionKind(uint8_t left, uint8_t right) {
  bool integerLeft = left == kIntVar || left == kLongIntVar;
  bool integerRight = IsIntType(right) || IsLongType(right);
  if (integerLeft && integerRight) {
    return IsLongType(left) || IsLongType(right) ? ConditionKind::Long : ConditionKind::Integer;
  }
  if (left == kStrVar && IsStr(right)) return ConditionKind::String;
  if (IsIvar(left) && IsNum(right)) return ConditionKind::Decimal;
  return ConditionKind::Invalid;
}

ConditionKind WhileConditionKind(uint8_t left, uint8_t right) {
  if ((left == kIntVar || left == kLongIntVar) && IsNum(right)) {
    return left == kIntVar && IsIntType(right) ? ConditionKind::Integer : ConditionKind::Long;
  }
  if (left == kStrVar && IsStr(right)) return ConditionKind::String;
  if (left == kDecimalVar && IsNum(right)) return ConditionKind::Decimal;
  return ConditionKind::Invalid;
}

void EmitCondition(CompileState& state, ConditionKind kind, ConditionUse use, uint8_t op,
                   int left, int right, const std::function<void()>& emitNearJump) {
  Assembler a(state);
  TestLabels labels{a.NewLabel(), a.NewLabel(), a.NewLabel(), a.NewLabel()};
  switch (kind) {
    case ConditionKind::Integer: {
      // The single-line IF loads 16-bit values; the block forms extend them.
      int wide = use == ConditionUse::FallIntoBody ? 1 : 0;
      LoadOperand(state, wide, right);
      a(Op("xchg bx,ax"));
      LoadOperand(state, wide, left);
      a(Op("cmp ax,bx"));
      EmitSteps(a, StepsOf(kIntegerTests, op, use), labels);
      break;
    }
    case ConditionKind::Long:
      // Right into CX:BX, left into DX:AX.
      LoadOperand(state, 1, right);
      a(Op("xchg bx,ax"));
      a(Op("xchg dx,cx"));
      LoadOperand(state, 1, left);
      a(Op("cmp dx,cx"));
      EmitSteps(a, StepsOf(kLongTests, op, use), labels);
      break;
    case ConditionKind::Decimal:
      DecimalLeftToSI(state, left);
      DecimalRightToDI(state, right);
      EmitDecimalSetUp(a, labels);
      EmitSteps(a, StepsOf(kDecimalTests, op, use), labels);
      break;
    case ConditionKind::String:
      AddressToDI(state, left);
      AddressToSI(state, right);
      EmitStringCompare(a);
      EmitSteps(a, StepsOf(kIntegerTests, op, use), labels);
      break;
    case ConditionKind::Invalid:
      return;
  }
  EmitNearJump(a, labels, emitNearJump);
}

}  // namespace tavoc
