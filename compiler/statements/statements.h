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

// Directories, file search and block files (DOS calls).
void GenerateChdir(CompileState& state);
void GenerateMkdir(CompileState& state);
void GenerateRmdir(CompileState& state);
void GenerateKill(CompileState& state);
void GenerateNameAs(CompileState& state);
void GenerateGetdir(CompileState& state);
void GenerateGetdrive(CompileState& state);
void GenerateFind(CompileState& state);
void GenerateFilelen(CompileState& state);
void GenerateFilepos(CompileState& state);
void GenerateBload(CompileState& state);
void GenerateBsave(CompileState& state);

// Serial ports (BIOS INT 14h).
void GenerateOpencom(CompileState& state);
void GenerateSend(CompileState& state);
void GenerateReceive(CompileState& state);
void GenerateComstat(CompileState& state);

// Registers, interrupts, ports and inline code.
void GenerateInt86(CompileState& state);
void GenerateSetregs(CompileState& state);
void GenerateGetregs(CompileState& state);
void GenerateCode(CompileState& state);
void GenerateInp(CompileState& state);
void GenerateOut(CompileState& state);
void GenerateZbit(CompileState& state);
void GenerateVarptr(CompileState& state);

}  // namespace tavoc
