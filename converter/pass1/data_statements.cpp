#include "converter/pass1/data_statements.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/output.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/temporaries.h"
#include "converter/pass1/unsupported_statements.h"

namespace pass1 {

namespace {

// TAVO lays DATA values out in the format of their constants and READ takes
// them in the format of its variable. GW-BASIC's numbers are decimal
// variables here, so a numeric item is written as a decimal constant: 7
// becomes 7., &H10 becomes 16. (a number with an exponent stays as it is,
// with its warning).
std::string DecimalDataText(const char* text) {
  std::string constant(text);
  if (constant[0] == '&') {
    int base = constant[1] == 'H' || constant[1] == 'h' ? 16 : 8;
    return std::to_string(std::strtol(constant.c_str() + 2, nullptr, base)) + ".";
  }
  if (constant.find_first_of(".EeDd") == std::string::npos) constant += ".";
  return constant;
}

// The type character of a mapped name or element target (A@(TAVO0@)).
char TypeOfTarget(const char* target) {
  size_t length = std::strcspn(target, "(");
  return length == 0 ? ' ' : target[length - 1];
}

}  // namespace

void WriteData(const Pass1Value& constant) {
  std::string line = "DATA ";
  line += constant.text[0] == '"' ? std::string(constant.text) : DecimalDataText(constant.text);
  line += "\n";
  // The extended translations put every DATA line in front of the program.
  if (ExtendedTranslation())
    CollectDataLine(line);
  else
    WriteText(line);
}

// The item is read straight into a decimal or string variable or element:
// a copy into a temporary would leave the value in the temporary wherever
// pass 2 cannot fold the copy away (inside an IF, for an array element). An
// integer or long variable takes the decimal value through a temporary.
void WriteRead(const Pass1Value& target) {
  char type = TypeOfTarget(target.text);
  CountDataRead();
  if (type == '@' || type == '$') {
    WriteFormat("READ %s\n", target.text);
    return;
  }
  const char* t = AllocateNumericTemporary();
  WriteFormat("READ %s\n", t);
  WriteFormat("%s = %s\n", target.text, t);
  ReleaseNumericTemporary(t);
}

void WriteRestore() {
  if (!WriteCountedRestore()) WriteText("RESTORE\n");
}

// With EXTEND in a program that reads its DATA, RESTORE n goes to line n's
// DATA; a line the program lacks is an error line, as for a jump.
void WriteRestoreToLine(const Pass1Value& line) {
  if (ExtendedTranslation() && WriteCountedRestoreToLine(ExistingLine(line).c_str())) return;
  WriteText("RESTORE\n");
  WriteText("* 'linenumber' parameter not supported\n");
}

bool WriteDefSeg(const Pass1Value& segment) {
  if (segment.type != ValueType::Numeric) return false;
  WriteFormat("DEFSEG = %s\n", segment.text);
  ReleaseResult(segment.text, segment.type);
  return true;
}

// DEF SEG alone (EXTEND): the program's own data segment, which TAVO's
// DEFSEG names with -1.
bool WriteDefaultDefSeg() {
  if (!ExtendedTranslation()) return false;
  WriteText("DEFSEG = -1\n");
  return true;
}

void WriteRandomize() {
  WriteText("RANDOMIZE\n");
  if (ExtendedTranslation()) {
    AskRandomSeed();
    return;
  }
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
  if (ExtendedTranslation()) {
    SeedRandomNumbers(seed, held);
    return true;
  }
  WriteText("RANDOMIZE\n");
  WriteText("* 'seed' parameter not supported--TAVO uses TIMER\n");
  return true;
}

void WriteDebuggerNote(const char* keyword) {
  WriteNotSupported(keyword);
  WriteText("* See TAVO.DOC for info on TAVO's Debugger\n");
}

void WriteOptionBase() {
  // TAVO arrays begin at element 0, which holds every element of an array
  // that begins at 1 as well: with EXTEND nothing is left to do by hand.
  if (ExtendedTranslation()) {
    WriteText("* OPTION BASE: arrays keep their element 0\n");
    return;
  }
  WriteNotSupported("OPTION BASE");
  WriteText("* Using base=0\n");
}

void WriteClear() {
  if (ExtendedTranslation()) {
    ClearVariables();
    return;
  }
  WriteNotSupported("CLEAR");
}

}  // namespace pass1
