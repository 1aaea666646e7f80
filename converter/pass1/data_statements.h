// DATA, READ and RESTORE, and the other statements of this kind: DEF SEG,
// RANDOMIZE, TRON/TROFF and OPTION BASE.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

// One "DATA %s" line per constant: a string as scanned, a number as a
// decimal constant, the type GW-BASIC's numeric variables have here.
void WriteData(const Pass1Value& constant);
// "READ %s" with the target itself (a variable or an array element); an
// integer variable reads through a decimal temporary.
void WriteRead(const Pass1Value& target);
void WriteRestore();
// RESTORE n: TAVO restores to the first DATA only.
void WriteRestoreToLine(const Pass1Value& line);

// DEF SEG = x: "DEFSEG = x"; false for a string.
bool WriteDefSeg(const Pass1Value& segment);
// DEF SEG without a value (EXTEND only): "DEFSEG = -1".
bool WriteDefaultDefSeg();

// RANDOMIZE alone; RANDOMIZE x, whose expression is held back until it is
// known, because RANDOMIZE TIMER writes only "RANDOMIZE".
void WriteRandomize();
void BeginRandomizeSeed();
bool EndRandomizeSeed(const Pass1Value& seed);

// TRON, TROFF: not supported, with a note on TAVO's debugger.
void WriteDebuggerNote(const char* keyword);
// OPTION BASE n: not supported; TAVO arrays begin at 0.
void WriteOptionBase();
// CLEAR [n][, m]: not supported; with EXTEND a warning only (TAVO needs no
// string or stack space set aside, and its variables start at zero).
void WriteClear();

}  // namespace pass1
