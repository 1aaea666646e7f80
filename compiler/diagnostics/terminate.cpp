#include "compiler/diagnostics/terminate.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

// The common stop of the driver, the front end and the writers: the lists
// are freed and the terminal is given back with the last messages on it;
// the files are closed as the compile state is destroyed.
void Terminate(CompileState& state, int exitCode) {
  FreeSymbolLists(state);
  LeaveScreenAfterStop(state);
  throw CompileTerminated{exitCode};
}

}  // namespace tavoc
