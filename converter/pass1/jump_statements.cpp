// GOTO n, GOSUB n, RETURN and RETURN n. The target line number becomes its
// label name, which is entered into the SymbolList so that NAME.LBL lists it.
#include "converter/pass1/output.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/simple_statements.h"

namespace pass1 {

void WriteGoto(const Pass1Value& number) {
  WriteFormat("GOTO %s\n", ReferToLine(number).c_str());
}

void WriteGosub(const Pass1Value& number) {
  WriteFormat("GOSUB %s\n", ReferToLine(number).c_str());
}

void WriteReturn() { WriteText("RETURN\n"); }

// TAVO's RETURN has no target; the label is still entered.
void WriteReturnToLine(const Pass1Value& number) {
  ReferToLine(number);
  WriteText("RETURN\n");
  WriteText("* 'label' parameter not supported\n");
}

}  // namespace pass1
