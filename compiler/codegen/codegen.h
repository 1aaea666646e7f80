// Entry points of the code generator that the driver and the front end call.
#pragma once

#include <cstdint>

namespace tavoc {

struct CompileState;

// Appends one byte to the code buffer, or to the data image while EmitToData
// is set. A full code buffer reports E030 and ends the compile (exit code 255).
void EmitByte(CompileState& state, uint8_t value);

// The program prologue: saves the start-up cursor position in CursorCell.
void EmitPrologue(CompileState& state);

// Calls the generator selected by the code of the line's KeyToken.
void StatementDispatcher(CompileState& state);

// Whether lines of the keyword `keyCode` reach a generator of their own (or a
// routing rule); false for a keyword whose statement this build does not
// compile yet, whose lines are E013.
bool HasStatementGenerator(uint8_t keyCode);

}  // namespace tavoc
