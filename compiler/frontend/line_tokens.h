// The current source line as the statement generators see it: at most 30
// token texts in slots 1 to 30, each with its one-byte TokenCode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavoc {

struct LineTokens {
  static constexpr int kMaxTokens = 30;
  static constexpr size_t kRawLineLimit = 511;   // characters read per line, line end included
  static constexpr size_t kLineCharacterLimit = 121;  // source characters per line (E005)
  static constexpr size_t kTokenCharacterLimit = 82;  // characters per token (E007)

  // The line as read, line end ('\n') included; letters outside quotes are
  // upper-cased while normalising, so echoes show the upper-cased text.
  std::string RawLine;
  // The line being read; it becomes RawLine once read (the two swap, so
  // neither is allocated anew for each line).
  std::string NextLine;
  // The rewritten line, every token separated by blanks.
  std::string NormalizedLine;
  // Token texts and codes by slot; slot 0 is never a token and its code is always 0.
  std::array<std::string, kMaxTokens + 1> Text;
  std::array<uint8_t, kMaxTokens + 1> Code{};
  // While splitting and classifying: one more than the number of tokens
  // (tokens are in slots 1 to EndIndex - 1). After DropLeadingLabel: the
  // number of tokens.
  int16_t EndIndex = 1;
  // Slot whose code selects the statement generator; 0 = none.
  uint16_t KeyToken = 0;
  // Token 1's text is exactly REM: the line compiles to nothing.
  bool FirstIsRem = false;

  // The number of tokens once the label step has run.
  int TokenCount() const { return EndIndex; }
};

}  // namespace tavoc
