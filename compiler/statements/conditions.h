// The one comparison that IF and WHILE lines are built on: which kind of
// comparison a pair of operands makes, and the code that loads them and
// tests the condition around one near jump.
#pragma once

#include <cstdint>
#include <functional>

namespace tavoc {

struct CompileState;

enum class ConditionKind : uint8_t {
  Invalid,  // no accepted operand combination: E013
  Integer,  // both sides 16-bit
  Long,     // 32-bit, high words signed, low words unsigned
  Decimal,  // 64-bit decimals compared word by word from the top
  String,   // zero-terminated strings, characters as signed bytes
};

// How the test is used.
enum class ConditionUse : uint8_t {
  // Block IF and WHILE: execution falls into the body when the condition
  // holds; the near jump goes to the false label.
  FallIntoBody,
  // Single-line IF: the near jump to the label is taken when the condition holds.
  JumpWhenTrue,
};

// The comparison operators < <= <> = > >=.
bool IsComparison(uint8_t code);

// The kind of comparison of an IF line and of a WHILE line (the rows are
// tried in order, the first match wins).
ConditionKind IfConditionKind(uint8_t left, uint8_t right);
ConditionKind WhileConditionKind(uint8_t left, uint8_t right);

// Loads the operands in slots `left` and `right` and emits the test for
// `op`; `emitNearJump` is called where the near jump belongs and must emit
// exactly one 3-byte near jump.
void EmitCondition(CompileState& state, ConditionKind kind, ConditionUse use, uint8_t op,
                   int left, int right, const std::function<void()>& emitNearJump);

}  // namespace tavoc
