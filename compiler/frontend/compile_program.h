// The order of one compile, from the initialised data segment to the end
// checks, shared by the driver and the tests (which compile text in memory).
#pragma once

namespace tavoc {

struct CompileState;

// Set-up after the options are final: data segment and code buffer,
// predefined symbols, run-time routines (COM) or decimal cells (EXE, OBJ),
// the program prologue.
void BeginCompile(CompileState& state);

// After the status screen: the debug break, then every line until StopFlag.
void CompileAllLines(CompileState& state);

// After the last line: the code base record (X), references resolved, COM
// image assembled, the exit sequence, and for EXE and OBJ the run-time
// routines after the code.
void FinishCompile(CompileState& state);

}  // namespace tavoc
