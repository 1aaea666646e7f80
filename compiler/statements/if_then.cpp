// IF lines: the single-line IF, which jumps to a label (and, with an ELSE
// part, to a second label when the condition fails), and the block IF with
// its ELSE and ENDIF lines. A block IF's jumps go to compiler labels named
// after the IF's line number n: "#0An" starts the else part (or is the ENDIF
// when there is none), "#0Bn" is the ENDIF of a block that had an ELSE.
#include <string>

#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/conditions.h"
#include "compiler/statements/control_flow.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

namespace {

// IF left op right THEN ...
constexpr int kLeft = 2;
constexpr int kOperator = 3;
constexpr int kRight = 4;
constexpr int kThen = 5;
constexpr int kThenLabel = 6;
constexpr int kElse = 7;
constexpr int kElseLabel = 8;

std::string BlockLabel(char letter, uint16_t line) {
  return std::string("#0") + letter + std::to_string(line);
}

void BlockError(CompileState& state, const char* text) {
  MessageOut(state, text, true);
  CountError(state);
}

// The condition of an IF line, or Invalid when the line is not
// IF left op right THEN.
ConditionKind IfCondition(const CompileState& state) {
  if (CodeAt(state, 1) != kKeywordIf || !IsComparison(CodeAt(state, kOperator)) ||
      CodeAt(state, kThen) != kKeywordThen) {
    return ConditionKind::Invalid;
  }
  return IfConditionKind(CodeAt(state, kLeft), CodeAt(state, kRight));
}

// IF left op right THEN: the test falls into the then part; when the
// condition fails it jumps to #0An.
void GenerateBlockIf(CompileState& state, ConditionKind kind) {
  IfStack& stack = state.control.ifStack;
  uint16_t line = state.LineNumber;
  EmitCondition(state, kind, ConditionUse::FallIntoBody, CodeAt(state, kOperator), kLeft, kRight,
                [&] {
                  // The level is pushed between the test and its jump; after
                  // E037 the jump goes to a label that is never defined.
                  if (stack.IfDepth >= IfStack::kLevels) {
                    BlockError(state, "      ** E037 ** IF Statements Nested Deeper Than 25 Levels");
                  } else {
                    stack.levels[stack.IfDepth] = {line, 0};
                    ++stack.IfDepth;
                  }
                  JumpToCompilerLabel(state, BlockLabel('A', line));
                });
}

}  // namespace

// IF left op right THEN label [ELSE label2]
void GenerateSingleLineIf(CompileState& state) {
  ConditionKind kind = IfCondition(state);
  int count = TokenCount(state);
  bool withElse = count == 8;
  bool shapeFits = CodeAt(state, kThenLabel) == kLabel &&
                   (count == 6 || (withElse && CodeAt(state, kElse) == kKeywordElse &&
                                   CodeAt(state, kElseLabel) == kLabel));
  if (kind == ConditionKind::Invalid || !shapeFits) {
    SyntaxError(state);
    return;
  }

  // The front end recorded the label references at the first byte of the
  // line's code; they are moved onto the jumps, which follow the test.
  SymbolTable& symbols = state.symbols;
  uint16_t lineStart = state.code.CodeCounter;
  auto ofThisLine = [lineStart](ReferenceRecord* record) {
    return record != nullptr && record->codePosition == lineStart ? record : nullptr;
  };
  ReferenceRecord* thenReference =
      ofThisLine(withElse ? symbols.PreviousReference() : symbols.LastReference());
  ReferenceRecord* elseReference = withElse ? ofThisLine(symbols.LastReference()) : nullptr;
  state.code.LoadCodeLength = 0;

  EmitCondition(state, kind, ConditionUse::JumpWhenTrue, CodeAt(state, kOperator), kLeft, kRight,
                [&] {
                  uint16_t thenJump = state.code.CodeCounter;
                  if (thenReference != nullptr) {
                    thenReference->codePosition =
                        static_cast<uint16_t>(thenReference->codePosition + (thenJump - lineStart));
                  }
                  JumpToLabel(state, kThenLabel);
                });
  if (withElse) {
    uint16_t elseJump = state.code.CodeCounter;
    if (elseReference != nullptr) {
      elseReference->codePosition =
          static_cast<uint16_t>(elseReference->codePosition + (elseJump - lineStart));
    }
    JumpToLabel(state, kElseLabel);
  }
}

// IF left op right THEN, or IF left op right THEN label.
void GenerateThen(CompileState& state) {
  int count = TokenCount(state);
  if (count == 6 && CodeAt(state, kThenLabel) == kLabel) {
    GenerateSingleLineIf(state);
    return;
  }
  ConditionKind kind = IfCondition(state);
  if (count != 5 || kind == ConditionKind::Invalid) {
    SyntaxError(state);
    return;
  }
  GenerateBlockIf(state, kind);
}

// ELSE: the then part ends with a jump to #0Bn; the else part starts at #0An.
void GenerateBlockElse(CompileState& state) {
  IfStack& stack = state.control.ifStack;
  if (stack.IfDepth == 0 || stack.levels[stack.IfDepth - 1].elseSeen == 1) {
    BlockError(state, "      ** E038 ** ELSE Statement Without Preceding IF Statement");
    return;
  }
  IfStack::Level& level = stack.levels[stack.IfDepth - 1];
  level.elseSeen = 1;
  JumpToCompilerLabel(state, BlockLabel('B', level.line));
  DefineCompilerLabel(state, BlockLabel('A', level.line));
}

// ENDIF: closes the innermost block IF.
void GenerateEndif(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  IfStack& stack = state.control.ifStack;
  if (stack.IfDepth == 0) {
    BlockError(state, "      ** E039 ** ENDIF Statement Without Preceding IF Statement");
    return;
  }
  const IfStack::Level& level = stack.levels[stack.IfDepth - 1];
  DefineCompilerLabel(state, BlockLabel(level.elseSeen == 1 ? 'B' : 'A', level.line));
  --stack.IfDepth;
}

}  // namespace tavoc
