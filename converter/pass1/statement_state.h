// State that one statement's rules share while it is parsed: the file
// number of PRINT #, INPUT # and OPEN, and the open mode of OPEN.
#pragma once

namespace pass1 {

// The character that stands for the current file number in a TAVO line.
char FileNumberCharacter();
// The mode letter of the current OPEN ... FOR clause, or '\0' without one.
char CurrentOpenMode();

void ClearStatementState();

}  // namespace pass1
