// The run-time errors GW-BASIC stops a program with that a translation can
// find cheaply: STOP's "Break in N", RETURN without GOSUB (a count of the
// open GOSUBs, TAVO_GD) and a subscript beyond the bounds the translation
// gave an array. Each prints GW-BASIC's message with the GW-BASIC line and
// ends the program, where TAVO would run on into other memory.
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

// In a program with an error trap the error is raised instead (STOP's
// Break is no error).
void StopWith(const char* message, const char* line) {
  long code = ErrorCodeOf(message);
  if (code != 0 && RaisesTrappedErrors()) return RaiseError(std::to_string(code));
  WriteFormat("TAVO_E$ = \"%s in %s\"\n", message, line);
  CallHelper(Helper::Stop);
}

}  // namespace

void WriteBreak(const char* line) { StopWith("Break", line); }

void WriteBadFileNumberCheck(const char* variable, int files, const char* line) {
  WriteFormat("IF %s < 1 THEN\n", variable);
  StopWith("Bad file number", line);
  WriteText("ENDIF\n");
  WriteFormat("IF %s > %d THEN\n", variable, files);
  StopWith("Bad file number", line);
  WriteText("ENDIF\n");
}

void CountGosub() { WriteText("TAVO_GD = TAVO_GD + 1\n"); }

void WriteCheckedReturn(const char* line) {
  WriteText("IF TAVO_GD = 0 THEN\n");
  StopWith("RETURN without GOSUB", line);
  WriteText("ENDIF\n");
  WriteText("TAVO_GD = TAVO_GD - 1\n");
  WriteText("RETURN\n");
}

// The test is the helper's, so that each element costs a few lines. The
// value goes through TAVO_SB@ and back, so that the subscript's temporary
// is assigned right before the element reads it (pass 2 turns that
// assignment into the integer the element needs).
void CheckSubscript(const char* subscript, const char* boundCell, const char* line) {
  WriteFormat("TAVO_SB@ = %s\n", subscript);
  WriteFormat("%s = TAVO_SB@ + 0\n", subscript);
  // With an error trap the test is written here, so that the error is
  // raised at the statement's own GOSUB depth.
  if (RaisesTrappedErrors()) {
    WriteFormat("IF TAVO_SB@ >= %s THEN\n", boundCell);
    RaiseError("9");
    WriteText("ENDIF\n");
    WriteText("IF TAVO_SB@ <= -0.5 THEN\n");
    RaiseError("9");
    WriteText("ENDIF\n");
    return;
  }
  WriteFormat("TAVO_SU@ = %s\n", boundCell);
  // A line number above 32767 is no TAVO integer constant.
  WriteFormat("TAVO_SL@ = %s\n", FixedPointConstant(line).c_str());
  CallHelper(Helper::Subscript);
}

}  // namespace pass1
