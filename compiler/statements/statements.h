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
// String functions: T = LEN S, T$ = MID$ S start count, T = ASC S, T$ = CHR$ n,
// LEFT$, RIGHT$, LTRIM$, RTRIM$, UCASE$, LCASE$, SPACE$, STRING$, INSTR.
void GenerateLen(CompileState& state);
void GenerateMid(CompileState& state);
void GenerateAsc(CompileState& state);
void GenerateChr(CompileState& state);
void GenerateLeft(CompileState& state);
void GenerateRight(CompileState& state);
void GenerateLtrim(CompileState& state);
void GenerateRtrim(CompileState& state);
void GenerateUcase(CompileState& state);
void GenerateLcase(CompileState& state);
void GenerateSpace(CompileState& state);
void GenerateString(CompileState& state);
void GenerateInstr(CompileState& state);
// Number-text conversions: T$ = STR$ n, T = VAL S; and T = A MOD B.
void GenerateStr(CompileState& state);
void GenerateVal(CompileState& state);
void GenerateMod(CompileState& state);
// The environment: T$ = ENVIRON$ n, T$ = COMMAND$.
void GenerateEnvironString(CompileState& state);
void GenerateCommand(CompileState& state);
// Memory and graphics points: T = PEEK a, POKE a v, PSET r c colour,
// PRESET r c, T = POINT r c.
void GeneratePeek(CompileState& state);
void GeneratePoke(CompileState& state);
void GeneratePset(CompileState& state);
void GeneratePreset(CompileState& state);
void GeneratePoint(CompileState& state);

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
