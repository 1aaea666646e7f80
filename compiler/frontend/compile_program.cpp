// The order of one compile after the options are known.
#include "compiler/frontend/compile_program.h"

#include <algorithm>

#include "compiler/codegen/codegen.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/scanner.h"
#include "compiler/output/debug_file.h"
#include "compiler/output/image_writers.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/control_flow.h"

namespace tavoc {

namespace {
constexpr uint8_t kBreakpoint = 0xCC;  // INT 3
}  // namespace

// InitializeDataSegment has to run first: it wipes the image and resets DataTop, so anything
// stored or reserved before it would be lost.
void BeginCompile(CompileState& state) {
  InitializeDataSegment(state);
  std::fill(state.code.bytes.begin(), state.code.bytes.end(), 0);
  state.code.CodeCounter = 1;
  state.code.EmitToData = false;
  EnterPredefinedSymbols(state);
  // A COM program gets its run-time routines here, inside the data segment. EXE and OBJ programs
  // get theirs behind the code in FinishCompile, so at this point they need at most the decimal
  // cells.
  if (state.options.OutputKind == kOutputCom) {
    PlaceRoutinesInData(state);
  } else if (state.options.DecimalMath) {
    ReserveDecimalCells(state);
  }
  EmitPrologue(state);
}

void CompileAllLines(CompileState& state) {
  // Emitted once, ahead of the first line's code.
  if (state.options.DebugInfo) EmitByte(state, kBreakpoint);
  while (!state.StopFlag) CompileLine(state);
}

void FinishCompile(CompileState& state) {
  if (state.options.DebugInfo) DebugCodeBase(state);
  ResolveReferences(state);
  AssembleComImage(state);  // sets the entry jump for every kind; joins the COM image
  ReportOpenStructures(state);
  AppendExitSequence(state);
  // Covers EXE and OBJ; COM routines were already placed by BeginCompile.
  if (state.options.OutputKind > kOutputCom) AppendRoutinesToCode(state);
}

}  // namespace tavoc
