// PRINT #, INPUT # and LINE INPUT # with the text files GW-BASIC writes and
// reads: each item goes out as its text alone (TAVO's PRINT# NONULL), a
// line ends with CR LF; INPUT # takes the next comma-separated field of the
// file's current line (kept in TAVO_Fn$ for file n, read with TAVO's CRLF
// form when it is used up; a number ends at a blank too), LINE INPUT # a
// whole line. OPEN, CLOSE and END keep each file's kind and close a text
// file written with GW-BASIC's Ctrl-Z (1Ah) at its end.
#include <cctype>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

// The rest of the current line of a file ("TAVO_F1$"); file numbers that
// are no digit share one.
std::string LineBufferOf(char fileCharacter) {
  // The marker of a file number in a variable stays: it becomes the digit
  // of each file's copy of the lines.
  bool kept = (fileCharacter >= '1' && fileCharacter <= '9') || fileCharacter == kVariableFileMarker;
  char digit = kept ? fileCharacter : 'X';
  return std::string("TAVO_F") + digit + "$";
}

}  // namespace

void EndFileLine(char fileCharacter) {
  WriteText("TAVO_S$ = CHR$(13)\n");
  WriteText("TAVO_T$ = CHR$(10)\n");
  WriteText("TAVO_S$ = TAVO_S$ + TAVO_T$\n");
  WriteFormat("PRINT# %c,TAVO_S$ NONULL\n", fileCharacter);
  CheckFileError();
}

void ReadFileField(char fileCharacter, const Pass1Value& variable) {
  const std::string buffer = LineBufferOf(fileCharacter);
  WriteFormat("IF %s = \"\" THEN\n", buffer.c_str());
  WriteFormat("INPUT# %c,%s CRLF\n", fileCharacter, buffer.c_str());
  CheckFileRead(buffer.c_str());
  WriteFormat("%s = %s + \",\"\n", buffer.c_str(), buffer.c_str());
  WriteText("ENDIF\n");
  WriteFormat("TAVO_L$ = %s\n", buffer.c_str());
  // A string ends at a comma or, in quotes, at its closing quote; a number
  // also at a blank.
  WriteFormat("TAVO_M = %d\n", IsStringType(variable.type) ? 0 : 1);
  CallHelper(Helper::FileItem);
  WriteFormat("%s = TAVO_L$\n", buffer.c_str());
  if (IsStringType(variable.type)) {
    WriteFormat("%s = TAVO_F$\n", variable.text);
    return;
  }
  WriteText("TAVO_V$ = TAVO_F$\n");
  CallHelper(Helper::Val);
  WriteFormat("%s = TAVO_Y@ + 0\n", variable.text);
}

void ReadFileLine(char fileCharacter, const Pass1Value& variable) {
  WriteFormat("INPUT# %c,%s CRLF\n", fileCharacter, variable.text);
  CheckFileRead(variable.text);
}

namespace {

// The kinds TAVO_FK1 to TAVO_FK3 hold.
constexpr int kInputKind = 1;
constexpr int kOutputKind = 2;
constexpr int kRandomKind = 3;
constexpr int kOtherKind = 4;  // opened with a mode the translation does not know

// True when `text` at `at` holds `word` not followed by a letter or digit.
bool WordAt(const std::string& text, size_t at, std::string_view word) {
  if (text.compare(at, word.size(), word) != 0) return false;
  const size_t next = at + word.size();
  return next >= text.size() || !std::isalnum(static_cast<unsigned char>(text[next]));
}

// The variables after AS in the FIELD statement that starts at `at`, to its
// end (a ":" outside quotes or the line's end).
void NoteFieldNames(const std::string& text, size_t at) {
  bool quoted = false;
  for (size_t i = at; i < text.size() && text[i] != '\n' && (quoted || text[i] != ':'); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || !WordAt(text, i, "AS") || (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))))
      continue;
    size_t start = i + 2;
    while (start < text.size() && text[start] == ' ') ++start;
    size_t end = start;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    if (end < text.size() && text[end] == '$' && end > start)
      Extend().records.fieldNames.push_back(text.substr(start, end - start + 1));
  }
}

}  // namespace

// An OPEN outside quotes and comments (REM, '), and the FIELD variables.
void NoteFileStatements(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  bool quoted = false;
  bool comment = false;
  Extend().filesOpened = false;
  Extend().records.fieldNames.clear();
  for (size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == '\n') {
      quoted = comment = false;
    } else if (comment) {
      continue;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\'' || WordAt(upper, i, "REM"))) {
      comment = true;
    } else if (!quoted && WordAt(upper, i, "OPEN")) {
      Extend().filesOpened = true;
    } else if (!quoted && WordAt(upper, i, "FIELD")) {
      NoteFieldNames(upper, i + 5);
    }
  }
}

bool FilesOpened() { return Extend().on && Extend().filesOpened; }

void WriteOpenSetup(char mode, char fileCharacter, const std::string& name) {
  if (mode >= 'a' && mode <= 'z') mode = static_cast<char>(mode - 'a' + 'A');
  int kind = 0;
  switch (mode) {
    case 'I': kind = kInputKind; break;
    case 'O':
      // TAVO's "O" only writes; FILEPOS needs the file open for both.
      WriteText("IF ERROR = 0 THEN\n");
      WriteFormat("CLOSE %c\n", fileCharacter);
      WriteFormat("OPEN \"R\",%c,%s\n", fileCharacter, name.c_str());
      WriteText("ENDIF\n");
      kind = kOutputKind;
      break;
    case 'A':
      // Opened "R": a missing file (DOS error 2) is made first.
      WriteText("IF ERROR = 2 THEN\n");
      WriteFormat("OPEN \"O\",%c,%s\n", fileCharacter, name.c_str());
      WriteFormat("CLOSE %c\n", fileCharacter);
      WriteFormat("OPEN \"R\",%c,%s\n", fileCharacter, name.c_str());
      WriteText("ENDIF\n");
      WriteText("IF ERROR = 0 THEN\n");
      WriteFormat("TAVO_J = %c\n", fileCharacter);
      CallHelper(Helper::FileAppend);
      WriteText("ENDIF\n");
      kind = kOutputKind;
      break;
    case 'R':
      WriteFormat("TAVO_FE%c = 0\n", fileCharacter);
      WriteFormat("TAVO_FR%c@ = 0\n", fileCharacter);
      kind = kRandomKind;
      break;
    default: kind = kOtherKind; break;
  }
  WriteText("IF ERROR = 0 THEN\n");
  WriteFormat("TAVO_FK%c = %d\n", fileCharacter, kind);
  WriteText("ENDIF\n");
}

void WriteCloseFile(char fileCharacter) {
  if (!FilesOpened()) {
    WriteFormat("CLOSE %c\n", fileCharacter);
    return;
  }
  WriteFormat("TAVO_J = %c\n", fileCharacter);
  CallHelper(Helper::FileClose);
}

bool WriteCloseAll() {
  if (!Extend().on) return false;
  CallHelperEntry(Helper::FileClose, "TAVO_FCLOSEALL:");
  return true;
}

void WriteClosingAtEnd() {
  if (FilesOpened()) CallHelperEntry(Helper::FileClose, "TAVO_FCLOSEALL:");
}

}  // namespace pass1
