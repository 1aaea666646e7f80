// END, SYSTEM and STOP end the program; REM and apostrophe comments are
// kept as TAVO REM lines.
#include <string>

#include "converter/extend/extend.h"
#include "converter/pass1/output.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/simple_statements.h"

namespace pass1 {

namespace {

// The longest comment text after "REM " with EXTEND, as pass 2's REM copies
// of the source lines.
constexpr size_t kLongestExtendedComment = 70;

}  // namespace

// With EXTEND, in a program that opens files, END closes them as
// GW-BASIC's END does.
void WriteEnd() {
  if (FilesOpened()) {
    WriteClosingAtEnd();
    WriteText("END\n");
    return;
  }
  WriteText("END\n");
  WriteText("* END statement won't close open files automatically\n");
}

// With EXTEND STOP says "Break in N" as GW-BASIC does before it ends.
void WriteStop() {
  if (ExtendedTranslation())
    WriteBreak(CurrentProgramLine());
  else
    WriteText("END\n");
}

void WriteComment(const Pass1Value& remark) {
  if (ExtendedTranslation()) {
    // TAVO reads a REM line as words: the word REM on its own, and the text
    // cut so that neither the line nor a quoted part is too long for tavoc.
    std::string text = remark.text[0] == '\'' ? remark.text + 1 : remark.text + 3;
    if (text.size() > kLongestExtendedComment) text.resize(kLongestExtendedComment);
    WriteFormat("REM %s\n", text.c_str());
    return;
  }
  if (remark.text[0] == '\'')
    WriteFormat("REM %s\n", remark.text + 1);
  else
    WriteFormat("%s\n", remark.text);
}

bool WriteTrailingComment(const Pass1Value& remark) {
  if (remark.text[0] != '\'') return false;
  WriteComment(remark);
  return true;
}

}  // namespace pass1
