// The operand classes statement patterns are written in, by token code.
#pragma once

#include <cstdint>

#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

// Any numeric operand.
constexpr bool IsNum(uint8_t code) {
  return code == kIntCon || code == kIntVar || code == kLongIntCon || code == kLongIntVar ||
         code == kDecimalCon || code == kDecimalVar;
}
// A numeric variable.
constexpr bool IsIvar(uint8_t code) {
  return code == kIntVar || code == kLongIntVar || code == kDecimalVar;
}
// A numeric constant.
constexpr bool IsNumCon(uint8_t code) {
  return code == kIntCon || code == kLongIntCon || code == kDecimalCon;
}
// A string operand.
constexpr bool IsStr(uint8_t code) { return code == kStrVar || code == kStrCon; }

constexpr bool IsIntType(uint8_t code) { return code == kIntCon || code == kIntVar; }
constexpr bool IsLongType(uint8_t code) { return code == kLongIntCon || code == kLongIntVar; }
constexpr bool IsDecimalType(uint8_t code) { return code == kDecimalCon || code == kDecimalVar; }
// Any operand: a constant, variable or label.
constexpr bool IsOperand(uint8_t code) { return code >= kIntCon; }

// The token count and codes of the current line.
inline int TokenCount(const CompileState& state) { return state.tokens.TokenCount(); }
inline uint8_t CodeAt(const CompileState& state, int slot) {
  return slot >= 0 && slot <= LineTokens::kMaxTokens ? state.tokens.Code[slot] : 0;
}

}  // namespace tavoc
