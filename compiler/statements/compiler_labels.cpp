// Compiler-made labels ("#n" for FOR loops, "#0An" ... "#0Dn" for block IFs
// and WHILE loops). Each is handed to the front end's symbol step on a line
// of its own, so it is created, defined and referenced exactly as a source
// label would be; the line being compiled is put back afterwards.
#include <utility>

#include "compiler/codegen/operands.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/statements/control_flow.h"

namespace tavoc {

namespace {

// Runs the symbol step on a fabricated line holding `name` as a LABEL in
// `slot` (1: a definition, 2: a use) and returns the label's position.
uint16_t RunSymbolStep(CompileState& state, const std::string& name, int slot) {
  LineTokens saved = state.tokens;
  LineTokens& tokens = state.tokens;
  tokens.Code.fill(0);
  tokens.Text[slot] = name;
  tokens.Code[slot] = kLabel;
  tokens.EndIndex = static_cast<int16_t>(slot + 1);
  DefineSymbols(state);
  uint16_t position = LookupSymbolText(state, name);
  state.tokens = std::move(saved);
  return position;
}

}  // namespace

void DefineCompilerLabel(CompileState& state, const std::string& name) {
  RunSymbolStep(state, name, 1);
}

void JumpToCompilerLabel(CompileState& state, const std::string& name) {
  uint16_t position = RunSymbolStep(state, name, 2);
  JumpToSymbol(state, position);
}

}  // namespace tavoc
