#include "converter/pass1/name_mapping.h"

#include "converter/pass1/output.h"

namespace pass1 {

namespace {

char g_declaredTypes[26] = {};

constexpr size_t kDeclarationTextLimit = 80;  // a declaration is read up to here
constexpr size_t kDeclarationWordLength = 6;  // DEFINT, DEFSNG, DEFDBL, DEFSTR

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The four declaration words and the type each one sets.
struct DeclarationWord {
  const char* word;
  char type;
};
constexpr DeclarationWord kDeclarationWords[] = {
    {"DEFINT", 'i'}, {"DEFSNG", 'f'}, {"DEFDBL", 'f'}, {"DEFSTR", 's'}};

char TypeOfDeclarationAt(const std::string& text, size_t position) {
  for (const DeclarationWord& d : kDeclarationWords)
    if (text.compare(position, kDeclarationWordLength, d.word) == 0) return d.type;
  return 0;
}

// The earliest declaration word at or after `from`, or npos.
size_t FindDeclarationWord(const std::string& text, size_t from) {
  size_t best = std::string::npos;
  for (const DeclarationWord& d : kDeclarationWords) {
    size_t at = text.find(d.word, from);
    if (at < best) best = at;
  }
  return best;
}

// Ends one item of a declaration: "A" sets A, "A-C" sets A to C; a range
// running backwards or any other shape sets nothing and is a syntax error.
void EndItem(const std::string& item, char type) {
  if (item.empty()) return;
  if (item.size() == 1 && IsUpperLetter(item[0])) {
    g_declaredTypes[item[0] - 'A'] = type;
    return;
  }
  if (item.size() == 3 && IsUpperLetter(item[0]) && item[1] == '-' && IsUpperLetter(item[2]) &&
      item[2] >= item[0]) {
    for (char letter = item[0]; letter <= item[2]; ++letter) g_declaredTypes[letter - 'A'] = type;
    return;
  }
  WriteText("Syntax Error\n");
}

}  // namespace

char DeclaredType(char letter) {
  letter = UpperAscii(letter);
  return IsUpperLetter(letter) ? g_declaredTypes[letter - 'A'] : 0;
}

void ClearDeclaredTypes() {
  for (char& type : g_declaredTypes) type = 0;
}

std::string MapVariableName(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c == '.') c = '_';

  size_t percent = name.find('%');
  if (percent != std::string::npos) {
    name.resize(percent);  // a TAVO integer variable
    return name;
  }
  size_t mark = name.find('!');
  if (mark == std::string::npos) mark = name.find('#');
  if (mark != std::string::npos) {
    name[mark] = '@';  // a TAVO decimal variable
    return name;
  }
  if (name.find('$') != std::string::npos) return name;

  for (char& c : name) c = UpperAscii(c);
  switch (DeclaredType(name.empty() ? 'A' : name[0])) {
    case 's': return name + "$";
    case 'i': return name;
    default: return name + "@";  // no declaration, DEFSNG or DEFDBL
  }
}

// Reads the upper-cased text from the seventh character on: blanks are
// skipped, letters and "-" make up an item, "," ends an item, ":" ends it and
// continues with the next declaration word on the line (the rest of such a
// line is not translated), anything else is reported once per declaration.
void ApplyTypeDeclaration(std::string_view tokenText) {
  std::string text;
  for (char c : tokenText.substr(0, kDeclarationTextLimit)) text += UpperAscii(c);

  size_t start = 0;
  while (true) {
    char type = TypeOfDeclarationAt(text, start);
    bool reported = false;
    std::string item;
    size_t next = std::string::npos;
    for (size_t i = start + kDeclarationWordLength; i < text.size(); ++i) {
      char c = text[i];
      if (c == ' ' || c == '\t') continue;
      if (IsUpperLetter(c) || c == '-') {
        item += c;
      } else if (c == ',') {
        EndItem(item, type);
        item.clear();
      } else if (c == ':') {
        EndItem(item, type);
        item.clear();
        next = FindDeclarationWord(text, i + 1);
        if (next == std::string::npos) {
          WriteText("Syntax Error\n");
          return;
        }
        break;
      } else if (!reported) {
        WriteFormat("Unable to fully interpret: %.*s\n", static_cast<int>(tokenText.size()),
                    tokenText.data());
        reported = true;
      }
    }
    if (next == std::string::npos) {
      EndItem(item, type);
      return;
    }
    start = next;
  }
}

}  // namespace pass1
