// COM and EXE images.
#pragma once

namespace tavoc {

struct CompileState;

// COM output: joins the data image and the code into one image (may stop with E015).
void AssembleComImage(CompileState& state);

// Appends MOV AX,4C00h / INT 21h unless the last source line was END.
void AppendExitSequence(CompileState& state);

// Writes NAME.COM / NAME.EXE; report E003 through the message sink on failure.
void WriteCom(CompileState& state);
void WriteExe(CompileState& state);

}  // namespace tavoc
