// The statement generators. Each checks the exact token pattern of its
// statement in the current line (slots 1 to N, the KeyToken's slot k) and
// either emits its code or reports E013 and emits nothing.
#pragma once

namespace tavoc {

struct CompileState;

// Arithmetic, negation and concatenation: T = A op B, T = - A.
void GenerateArithmetic(CompileState& state);
// T = S, and T = S c with a signed constant c added.
void GenerateAssignment(CompileState& state);
// T = ABS X.
void GenerateAbs(CompileState& state);

// Screen and printer output.
void GenerateSemicolon(CompileState& state);
void GeneratePrint(CompileState& state);
void GenerateLprint(CompileState& state);
void GenerateLocate(CompileState& state);
void GenerateCls(CompileState& state);
void GenerateColor(CompileState& state);
void GenerateCsrlin(CompileState& state);
void GeneratePos(CompileState& state);

// Keyboard input.
void GenerateInput(CompileState& state);
void GenerateInkey(CompileState& state);

// File statements on the FileTable's three files.
void GenerateOpen(CompileState& state);
void GenerateClose(CompileState& state);
void GeneratePrintFile(CompileState& state);
void GenerateInputFile(CompileState& state);
// The clock, random numbers and the speaker.
void GenerateDate(CompileState& state);
void GenerateTime(CompileState& state);
void GenerateTimer(CompileState& state);
void GenerateRandomize(CompileState& state);
void GenerateRnd(CompileState& state);
void GenerateBeep(CompileState& state);
void GenerateSound(CompileState& state);
// Video modes and DATA reading.
void GenerateScreen(CompileState& state);
void GenerateWidth(CompileState& state);
void GenerateZmode(CompileState& state);
void GenerateRead(CompileState& state);
void GenerateRestore(CompileState& state);

}  // namespace tavoc
