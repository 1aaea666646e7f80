// PRINT #, INPUT # and LINE INPUT # with the text files GW-BASIC writes and
// reads: each item goes out as its text alone (TAVO's PRINT# NONULL), a
// line ends with CR LF; INPUT # takes the next comma-separated field of the
// file's current line (kept in TAVO_Fn$ for file n, read with TAVO's CRLF
// form when it is used up; a number ends at a blank too), LINE INPUT # a
// whole line.
#include <string>

#include "converter/extend/extend.h"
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

}  // namespace pass1
