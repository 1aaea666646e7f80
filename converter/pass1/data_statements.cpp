#include "converter/pass1/data_statements.h"

#include <string>

#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/unsupported_statements.h"

namespace pass1 {

void WriteData(const Pass1Value& constant) { WriteFormat("DATA %s\n", constant.text); }

// The item is read straight into the variable or element: a copy into a
// temporary would leave the value in the temporary wherever pass 2 cannot
// fold the copy away (inside an IF, for an array element).
void WriteRead(const Pass1Value& target) { WriteFormat("READ %s\n", target.text); }

void WriteRestore() { WriteText("RESTORE\n"); }

void WriteRestoreToLine() {
  WriteText("RESTORE\n");
  WriteText("* 'linenumber' parameter not supported\n");
}

bool WriteDefSeg(const Pass1Value& segment) {
  if (segment.type != ValueType::Numeric) return false;
  WriteFormat("DEFSEG = %s\n", segment.text);
  ReleaseResult(segment.text, segment.type);
  return true;
}

void WriteRandomize() {
  WriteText("RANDOMIZE\n");
  WriteText("* TAVO uses TIMER option\n");
}

void BeginRandomizeSeed() { BeginHeldOutput(); }

// The seed TIMER alone wrote exactly its own line and warning: those are
// dropped, as TAVO's RANDOMIZE always seeds from the timer. Any other seed
// keeps its lines and gets the note that it is not used.
bool EndRandomizeSeed(const Pass1Value& seed) {
  std::string held = TakeHeldOutput();
  std::string timerOnly = std::string(seed.text) + " = TIMER\n" +
                          "* TIMER interval is 18.2 milliseconds instead of seconds\n";
  ReleaseResult(seed.text, seed.type);
  if (seed.type != ValueType::Numeric) {
    WriteText(held);
    return false;
  }
  if (held == timerOnly) {
    WriteText("RANDOMIZE\n");
    return true;
  }
  WriteText(held);
  WriteText("RANDOMIZE\n");
  WriteText("* 'seed' parameter not supported--TAVO uses TIMER\n");
  return true;
}

void WriteDebuggerNote(const char* keyword) {
  WriteNotSupported(keyword);
  WriteText("* See TAVO.DOC for info on TAVO's Debugger\n");
}

void WriteOptionBase() {
  WriteNotSupported("OPTION BASE");
  WriteText("* Using base=0\n");
}

}  // namespace pass1
