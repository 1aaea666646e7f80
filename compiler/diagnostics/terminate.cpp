#include "compiler/diagnostics/terminate.h"

#include "compiler/frontend/compile_state.h"

namespace tavoc {

// The common stop of the driver, the front end and the writers: the lists
// are freed here; the screen and the files are put back by their owners as
// the compile state is destroyed.
void Terminate(CompileState& state, int exitCode) {
  FreeSymbolLists(state);
  throw CompileTerminated{exitCode};
}

}  // namespace tavoc
