// END, SYSTEM and STOP end the program; REM and apostrophe comments are
// kept as TAVO REM lines.
#include "converter/pass1/output.h"
#include "converter/pass1/simple_statements.h"

namespace pass1 {

void WriteEnd() {
  WriteText("END\n");
  WriteText("* END statement won't close open files automatically\n");
}

void WriteStop() { WriteText("END\n"); }

void WriteComment(const Pass1Value& remark) {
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
