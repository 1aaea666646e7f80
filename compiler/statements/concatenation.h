// STR-VAR = str + str.
#pragma once

namespace tavoc {

struct CompileState;

// Slots 1 (target), 3 and 5 (the two sources) of the current line.
void GenerateConcatenation(CompileState& state);

}  // namespace tavoc
