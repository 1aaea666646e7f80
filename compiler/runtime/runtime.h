// Placement of the run-time routines every compiled program carries.
#pragma once

namespace tavoc {

struct CompileState;

// COM output: generates the routines into the data area before the first line.
void PlaceRoutinesInData(CompileState& state);

// EXE and OBJ output with decimals: reserves DecimalWork and DecimalScale.
void ReserveDecimalCells(CompileState& state);

// EXE and OBJ output: appends the routines after the last line's code.
void AppendRoutinesToCode(CompileState& state);

}  // namespace tavoc
