// Readable, stable names for value-parameterized tests whose cases are texts
// (source lines, tokens, options): GoogleTest wants letters, digits and
// underscores only, so every other character is spelled out.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tavoc::testing {

inline std::string TestNameOf(std::string_view text) {
  struct Spelling {
    char character;
    const char* word;
  };
  static constexpr Spelling kSpellings[] = {
      {' ', "_"},      {'=', "Eq"},      {'+', "Plus"},   {'-', "Minus"}, {'*', "Star"},  {'/', "Slash"},
      {'<', "Lt"},     {'>', "Gt"},      {';', "Semi"},   {',', "Comma"}, {':', "Colon"}, {'$', "Str"},
      {'&', "Amp"},    {'@', "At"},      {'.', "Dot"},    {'"', "Q"},     {'(', "Open"},  {')', "Close"},
      {'#', "Hash"},   {'\'', "Apos"},   {'\t', "Tab"},   {'\r', "Cr"},   {'\n', ""},     {'!', "Bang"},
      {'%', "Pct"},    {'?', "Query"},   {'^', "Caret"},  {'\\', "Bs"},   {'[', "Lb"},    {']', "Rb"},
  };
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
      continue;
    }
    bool spelled = false;
    for (const Spelling& spelling : kSpellings) {
      if (spelling.character != c) continue;
      name += spelling.word;
      spelled = true;
      break;
    }
    if (!spelled) name += "X" + std::to_string(static_cast<unsigned char>(c));
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace tavoc::testing
