// Sound and machine access (BEEP, SOUND, POKE, OUT) and the statements that
// reach DOS: CHDIR, MKDIR, RMDIR, KILL, NAME, RUN, SHELL, CALL, BLOAD, BSAVE.
#pragma once

#include "converter/pass1/pass1_value.h"

namespace pass1 {

void WriteBeep();
// SOUND f, d: "SOUND f,d" and a note; further parameters are dropped with a warning.
bool WriteSound(const Pass1Value& frequency, const Pass1Value& duration);
bool DropSoundParameter(const Pass1Value& parameter);
// POKE a, v and OUT p, v: "%s a,v" with `keyword`.
bool WritePair(const char* keyword, const Pass1Value& first, const Pass1Value& second);

// CHDIR s, MKDIR s, RMDIR s, KILL s: "%s s" with `keyword`; false for a number.
bool WriteFileCommand(const char* keyword, const Pass1Value& path);
bool WriteName(const Pass1Value& from, const Pass1Value& to);
// RUN n or RUN s: TAVO runs compiled programs only.
void WriteRun(const Pass1Value& program);
// SHELL s becomes TAVO's CALL s.
bool WriteShell(const Pass1Value& command);
// CALL name[(arguments)]: the name into a string temporary, then "RUN S """
// (with arguments only a warning line).
void WriteCall(const Pass1Value& name, bool hasArguments);
// BLOAD s[, o]: a warning line for the user; BSAVE s, a, b.
bool WriteBload(const Pass1Value& file, const Pass1Value* offset);
bool WriteBsave(const Pass1Value& file, const Pass1Value& offset, const Pass1Value& length);

}  // namespace pass1
