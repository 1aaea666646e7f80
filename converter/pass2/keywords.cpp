#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "converter/pass2/token.h"

namespace gwt2 {

namespace {

// The statement and function words of TAVO that pass 1 writes, sorted so
// they can be searched by halves. The block keywords and PRINT/LPRINT have
// kinds of their own because the rewrites and the indentation look for them.
struct KeywordEntry {
  std::string_view word;
  TokenKind kind;
};

constexpr std::array kKeywords = {
    KeywordEntry{"ABS", TokenKind::Keyword},      KeywordEntry{"ASC", TokenKind::Keyword},
    KeywordEntry{"BEEP", TokenKind::Keyword},     KeywordEntry{"BLOAD", TokenKind::Keyword},
    KeywordEntry{"BSAVE", TokenKind::Keyword},    KeywordEntry{"CALL", TokenKind::Keyword},
    KeywordEntry{"CHDIR", TokenKind::Keyword},    KeywordEntry{"CHR$", TokenKind::Keyword},
    KeywordEntry{"CLOSE", TokenKind::Keyword},    KeywordEntry{"CLS", TokenKind::Keyword},
    KeywordEntry{"COLOR", TokenKind::Keyword},    KeywordEntry{"COMMAND$", TokenKind::Keyword},
    KeywordEntry{"CSRLIN", TokenKind::Keyword},   KeywordEntry{"DATA", TokenKind::Keyword},
    KeywordEntry{"DATE$", TokenKind::Keyword},    KeywordEntry{"DEFSEG", TokenKind::Keyword},
    KeywordEntry{"DIM", TokenKind::Keyword},      KeywordEntry{"ELSE", TokenKind::Else},
    KeywordEntry{"END", TokenKind::Keyword},      KeywordEntry{"ENDIF", TokenKind::Endif},
    KeywordEntry{"ENVIRON", TokenKind::Keyword},  KeywordEntry{"ENVIRON$", TokenKind::Keyword},
    KeywordEntry{"ERROR", TokenKind::Keyword},    KeywordEntry{"FILEPOS", TokenKind::Keyword},
    KeywordEntry{"FOR", TokenKind::For},          KeywordEntry{"GOSUB", TokenKind::Keyword},
    KeywordEntry{"GOTO", TokenKind::Keyword},     KeywordEntry{"HEX$", TokenKind::Keyword},
    KeywordEntry{"IF", TokenKind::If},            KeywordEntry{"INKEY$", TokenKind::Keyword},
    KeywordEntry{"INP", TokenKind::Keyword},      KeywordEntry{"INPUT", TokenKind::Keyword},
    KeywordEntry{"INPUT#", TokenKind::Keyword},   KeywordEntry{"INSTR", TokenKind::Keyword},
    KeywordEntry{"KILL", TokenKind::Keyword},     KeywordEntry{"LEFT$", TokenKind::Keyword},
    KeywordEntry{"LEN", TokenKind::Keyword},      KeywordEntry{"LOCATE", TokenKind::Keyword},
    KeywordEntry{"LPRINT", TokenKind::Lprint},    KeywordEntry{"MID$", TokenKind::Keyword},
    KeywordEntry{"MKDIR", TokenKind::Keyword},    KeywordEntry{"MOD", TokenKind::Keyword},
    KeywordEntry{"NAME", TokenKind::Keyword},     KeywordEntry{"NEXT", TokenKind::Next},
    KeywordEntry{"OPEN", TokenKind::Keyword},     KeywordEntry{"OPENCOM", TokenKind::Keyword},
    KeywordEntry{"OUT", TokenKind::Keyword},      KeywordEntry{"PEEK", TokenKind::Keyword},
    KeywordEntry{"POINT", TokenKind::Keyword},    KeywordEntry{"POKE", TokenKind::Keyword},
    KeywordEntry{"POS", TokenKind::Keyword},      KeywordEntry{"PRESET", TokenKind::Keyword},
    KeywordEntry{"PRINT", TokenKind::Print},      KeywordEntry{"PRINT#", TokenKind::Keyword},
    KeywordEntry{"PSET", TokenKind::Keyword},     KeywordEntry{"RANDOMIZE", TokenKind::Keyword},
    KeywordEntry{"READ", TokenKind::Keyword},     KeywordEntry{"REM", TokenKind::Keyword},
    KeywordEntry{"RESTORE", TokenKind::Keyword},  KeywordEntry{"RETURN", TokenKind::Keyword},
    KeywordEntry{"RIGHT$", TokenKind::Keyword},   KeywordEntry{"RMDIR", TokenKind::Keyword},
    KeywordEntry{"RND", TokenKind::Keyword},      KeywordEntry{"RUN", TokenKind::Keyword},
    KeywordEntry{"SCREEN", TokenKind::Keyword},   KeywordEntry{"SOUND", TokenKind::Keyword},
    KeywordEntry{"SPACE$", TokenKind::Keyword},   KeywordEntry{"STR$", TokenKind::Keyword},
    KeywordEntry{"STRING$", TokenKind::Keyword},  KeywordEntry{"THEN", TokenKind::Keyword},
    KeywordEntry{"TIME$", TokenKind::Keyword},    KeywordEntry{"TIMER", TokenKind::Keyword},
    KeywordEntry{"TO", TokenKind::Keyword},       KeywordEntry{"VAL", TokenKind::Keyword},
    KeywordEntry{"VARPTR", TokenKind::Keyword},   KeywordEntry{"WEND", TokenKind::Keyword},
    KeywordEntry{"WHILE", TokenKind::Keyword},    KeywordEntry{"WIDTH", TokenKind::Keyword},
};
static_assert(kKeywords.size() == 78, "the pass-2 keyword list has 78 words");

constexpr bool KeywordsSorted() {
  for (size_t i = 1; i < kKeywords.size(); ++i)
    if (!(kKeywords[i - 1].word < kKeywords[i].word)) return false;
  return true;
}
static_assert(KeywordsSorted(), "the keyword table must stay sorted");

constexpr bool WordsBeginWithLetters() {
  for (const KeywordEntry& entry : kKeywords)
    if (entry.word.empty() || entry.word[0] < 'A' || entry.word[0] > 'Z') return false;
  return true;
}
static_assert(WordsBeginWithLetters(), "every keyword begins with a capital letter");

constexpr size_t LongestKeyword() {
  size_t longest = 0;
  for (const KeywordEntry& entry : kKeywords) longest = std::max(longest, entry.word.size());
  return longest;
}

// For each first letter, where its words begin in the sorted table (the
// words of letter c run from kFirstOfLetter[c - 'A'] to kFirstOfLetter[c - 'A' + 1]).
constexpr std::array<unsigned char, 27> FirstOfLetters() {
  std::array<unsigned char, 27> first{};
  size_t entry = 0;
  for (size_t letter = 0; letter < 27; ++letter) {
    while (entry < kKeywords.size() && static_cast<size_t>(kKeywords[entry].word[0] - 'A') < letter) ++entry;
    first[letter] = static_cast<unsigned char>(entry);
  }
  return first;
}
constexpr std::array<unsigned char, 27> kFirstOfLetter = FirstOfLetters();

}  // namespace

TokenKind ClassifyName(const std::string& text) {
  // No keyword begins with TAVO, and none is longer than the longest in the
  // table: such names are told apart without the search.
  if (text.size() >= 4 && text[0] == 'T' && text[1] == 'A' && text[2] == 'V' && text[3] == 'O')
    return TokenKind::Temporary;
  constexpr size_t kLongest = LongestKeyword();
  if (text.empty() || text.size() > kLongest) return TokenKind::Name;
  char upper[kLongest];
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (upper[0] < 'A' || upper[0] > 'Z') return TokenKind::Name;
  const std::string_view word(upper, text.size());
  const size_t letter = static_cast<size_t>(upper[0] - 'A');
  for (size_t i = kFirstOfLetter[letter]; i < kFirstOfLetter[letter + 1]; ++i)
    if (kKeywords[i].word == word) return kKeywords[i].kind;
  return TokenKind::Name;
}

}  // namespace gwt2
