// WHILE/WEND loops. The loop of a WHILE on line n starts at "#0Cn", before
// the test; the test falls into the body while the condition holds and
// jumps to "#0Dn", right after the WEND line's jump back, when it fails.
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/conditions.h"
#include "compiler/statements/control_flow.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

namespace {

// WHILE left op right
constexpr int kLeft = 2;
constexpr int kOperator = 3;
constexpr int kRight = 4;

std::string LoopLabel(char letter, uint16_t line) {
  return std::string("#0") + letter + std::to_string(line);
}

void LoopError(CompileState& state, const char* text) {
  MessageOut(state, text, true);
  CountError(state);
}

}  // namespace

// WHILE left op right
void GenerateWhile(CompileState& state) {
  ConditionKind kind = WhileConditionKind(CodeAt(state, kLeft), CodeAt(state, kRight));
  if (TokenCount(state) != 4 || CodeAt(state, 1) != kKeywordWhile ||
      !IsComparison(CodeAt(state, kOperator)) || kind == ConditionKind::Invalid) {
    SyntaxError(state);
    return;
  }
  WhileStack& stack = state.control.whileStack;
  uint16_t line = state.LineNumber;
  DefineCompilerLabel(state, LoopLabel('C', line));
  EmitCondition(state, kind, ConditionUse::FallIntoBody, CodeAt(state, kOperator), kLeft, kRight,
                [&] {
                  // After E041 no level is pushed and the exit label is never defined.
                  if (stack.WhileDepth >= WhileStack::kLevels) {
                    LoopError(state, "      ** E041 ** WHILE Statements Nested Deeper Than 25 Levels");
                  } else {
                    stack.lines[stack.WhileDepth] = line;
                    ++stack.WhileDepth;
                  }
                  JumpToCompilerLabel(state, LoopLabel('D', line));
                });
}

// WEND: jumps back to the innermost WHILE's test; its exit label follows.
void GenerateWend(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  WhileStack& stack = state.control.whileStack;
  if (stack.WhileDepth == 0) {
    LoopError(state, "      ** E042 ** WEND Statement Without Preceding WHILE Statement");
    return;
  }
  uint16_t line = stack.lines[stack.WhileDepth - 1];
  JumpToCompilerLabel(state, LoopLabel('C', line));
  DefineCompilerLabel(state, LoopLabel('D', line));
  --stack.WhileDepth;
}

}  // namespace tavoc
