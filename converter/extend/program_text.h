// Reading the GW-BASIC program's text before it is translated. Several
// translations emit their code only in programs that use a statement
// (ON ERROR GOTO, READ, event traps, graphics VIEW and WINDOW): they look
// for it here, outside string constants and remarks.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace pass1 {

// `word` (upper case) stands at `at`, in any letter case; what follows it
// does not matter.
inline bool WordAt(std::string_view text, size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

// `at` is not inside a longer name: no letter or digit stands before it.
inline bool WordStart(std::string_view text, size_t at) {
  return at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
}

inline size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

// Calls `visit(at)` for every place of the text outside string constants
// (which end at their closing quote or the line's end) and remarks (REM,
// as a word's start, or an apostrophe, to the line's end), in order.
// `visit` returns false to end the scan.
template <typename Visit>
void ScanProgramCode(std::string_view text, Visit visit) {
  bool inString = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n') inString = false;
    if (c == '"') inString = !inString;
    if (inString) continue;
    if (c == '\'' || (WordStart(text, at) && WordAt(text, at, "REM"))) {
      while (at < text.size() && text[at] != '\n') ++at;
      continue;
    }
    if (!visit(at)) return;
  }
}

}  // namespace pass1
