// The one-line statements: the jumps GOTO, GOSUB and RETURN, and the program
// end and comment statements END, SYSTEM, STOP, REM and the apostrophe.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

// Jumps; `number` is the NUMBER token of the target line.
void WriteGoto(const Pass1Value& number);
void WriteGosub(const Pass1Value& number);
void WriteReturn();
void WriteReturnToLine(const Pass1Value& number);

// END and SYSTEM; STOP.
void WriteEnd();
void WriteStop();
// A REM comment as scanned, or an apostrophe comment as "REM text".
void WriteComment(const Pass1Value& remark);
// An apostrophe comment written after a statement without ":"; false (a
// syntax error) for a REM there, which GW-BASIC does not accept either.
bool WriteTrailingComment(const Pass1Value& remark);

}  // namespace pass1
