// The per-line compile step and the scanning of one source line into LineTokens.
#pragma once

namespace tavoc {

struct CompileState;

// Reads and compiles the next source line; sets StopFlag at end of the source.
void CompileLine(CompileState& state);

// Raw line to normalised line (every token separated by blanks); E005, E006.
void NormalizeLine(CompileState& state);
// Normalised line into token slots; E007, E008.
void SplitTokens(CompileState& state);
// Removes a label in slot 1; EndIndex becomes the token count.
void DropLeadingLabel(CompileState& state);
// KeyToken = the last keyword on the line; E012.
void ChooseKeyToken(CompileState& state);

}  // namespace tavoc
