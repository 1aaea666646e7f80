// Token classification: every token gets its TokenCode, a keyword index or
// an operand class; &HEX and &BIN constants are rewritten into decimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavoc {

struct CompileState;

// Classifies token slots 1 to EndIndex - 1; E009, E035, E047.
void ClassifyTokens(CompileState& state);

// The KeywordTable index of `text` (binary search, exact bytes), or 0.
uint8_t FindKeyword(std::string_view text);

// Rewrites `text` in place when it is a valid &HEX or &BIN constant whose
// decimal text is not longer than it.
void RewriteRadixConstant(std::string& text);

// The operand class of `text` (200-208), or 0.
uint8_t ClassifyOperand(std::string_view text);

}  // namespace tavoc
