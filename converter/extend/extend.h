// The extended translations of pass 1 (gwtrans ... EXTEND): with them the
// output is a TAVO program that tavoc compiles and that behaves as the
// GW-BASIC program did, as far as TAVO can express it. Without EXTEND none
// of this runs and the output is the plain translation.
//
// This header is the room's one entry point: pass 1's statements, its
// expressions, its scanner and its translator call what is declared here.
//
// What the extended translations add:
// - layout: every DIM line, then every DATA line, before the first
//   executable line; arrays used without DIM get a DIM of 11 elements per
//   dimension; arrays get names of their own ("A_@" for A), so that a
//   scalar of the same GW-BASIC name does not clash with them;
// - helper code that some translations call (number formatting, INT, SQR,
//   print zones, ...): TAVO subroutines after the program's END, each
//   written once, with labels and variables whose names begin with "TAVO_"
//   (pass 2 leaves those names alone); their sources are helpers/*.tav;
// - the statements and functions the plain translation leaves to the user.
#pragma once

#include <string>
#include <string_view>

#include "converter/pass1/pass1_value.h"

namespace pass1 {

void SetExtendedTranslation(bool on);
bool ExtendedTranslation();

// Empties the collected DIM and DATA lines, the helper flags and the
// DEF FN table (a new translation starts).
void ClearExtendedState();

// Layout: lines collected while the program is parsed and written in front
// of it, and the helper subroutines written after it.
void CollectDataLine(std::string_view line);
std::string PrologueText(const std::string& dimLines);
// READ and RESTORE (data_reads.cpp). FindDataReads reads the program's text
// before the parse for a READ; only a program with one counts its DATA
// items. CountDataRead goes before each item READ takes (Out of DATA);
// RESTORE and RESTORE n (`line` its digits, a line the program has) are
// false, writing nothing, in a program without READ.
void FindDataReads(std::string_view text);
void CountDataRead();
bool WriteCountedRestore();
bool WriteCountedRestoreToLine(const char* line);
std::string EpilogueText();

// The helper subroutines. Calling one writes "GOSUB label" and marks the
// helper as used, so that its code follows the program.
enum class Helper {  // in the order the routines follow the program
  NumberText,  // TAVO_N@ -> TAVO_S$: a number as GW-BASIC prints it
  Fix,         // TAVO_X@ -> TAVO_Y@: the integer part
  Int,         // TAVO_X@ -> TAVO_Y@: the largest integer not above
  Sign,        // TAVO_X@ -> TAVO_Y@: -1, 0 or 1
  Root,        // TAVO_X@ -> TAVO_Y@: the square root (Newton's iteration)
  Power,       // TAVO_X@ ^ TAVO_E@ -> TAVO_Y@, integer exponent
  Zone,        // the cursor to the next print zone of 14 columns
  Tab,         // TAVO_K: the cursor to column TAVO_K (1-based)
  Field,       // the next comma-separated field of TAVO_L$ into TAVO_F$
  NumberField, // TAVO_L$ -> TAVO_F$, the rest in TAVO_L$: the next number of a file line (ends at a blank or ",")
  Val,         // TAVO_V$ -> TAVO_Y@: the number at the front of a text, as GW-BASIC's VAL
  Bits,        // TAVO_BA@ AND/OR/XOR (TAVO_BO 1/2/3) TAVO_BB@ -> TAVO_Y@, bit by bit on 16-bit integers
  Stop,        // TAVO_E$ on a line of its own, then the program ends
  Single,      // TAVO_N@ -> TAVO_S$: a single-precision number as GW-BASIC prints it (7 digits, E+nn)
  Fit,         // prints TAVO_S$: a new line first when it does not fit the rest of the line; CHR$(10) moves on
  Subscript,   // TAVO_SB@ beyond TAVO_SU@ (a bound + 0.5) or below -0.5: the message of line TAVO_SL@, the end
  UsingNumber,    // TAVO_N@ -> TAVO_S$: a PRINT USING number field (TAVO_UL, TAVO_UD, ...)
  UsingExponent,  // TAVO_N@ -> TAVO_S$: a PRINT USING ^^^^ field
  UsingSingle,    // TAVO_UV@ to 7 significant digits (when TAVO_U7 = 1), for the two above
  // The mathematical functions, TAVO_X@ -> TAVO_Y@, worked in millionths.
  Turns,       // TAVO_X@ less its whole turns when it is 10^7 or more
  Sine,        // TAVO_MA@ -> TAVO_MB@: the sine in millionths (used by the three below)
  Sin,
  Cos,
  Tan,
  Atn,
  Log,         // "Illegal function call" for a number not above 0
  Exp,         // "Overflow" and the largest decimal beyond it
  Round,       // TAVO_MB@ in millionths -> TAVO_Y@ rounded to five places
  RunError,    // TAVO_E$ "in" TAVO_R$ (the GW-BASIC line) through Stop
  // Files and the keyboard.
  FilePosition,  // file TAVO_X@: its position TAVO_FP@ and length TAVO_FL@
  EndOfFile,     // EOF(TAVO_X@) -> TAVO_Y@
  FileLength,    // LOF(TAVO_X@) -> TAVO_Y@
  FileBlocks,    // LOC(TAVO_X@) -> TAVO_Y@
  Keys,          // INPUT$(TAVO_K) from the keyboard -> TAVO_I$
  FileChars,     // INPUT$(TAVO_K, #TAVO_J) -> TAVO_I$
  Radix,         // TAVO_X@ in base TAVO_K (16 or 8) -> TAVO_H$: HEX$, OCT$
  Random,        // RND(TAVO_X@) -> TAVO_Y@: GW-BASIC's generator
  Chain,         // CHAIN TAVO_CN$: that program runs, this one ends
  FileItem,      // the next INPUT# item of the line TAVO_L$ -> TAVO_F$ (quotes kept together)
  ScreenRead,  // TAVO_R, TAVO_C, TAVO_Z -> TAVO_K: SCREEN(r, c, z)
  Drawing,     // LINE, PSET, PRESET (TAVO_LINE, TAVO_POINT)
  Sound,       // TAVO_SF@ Hz for TAVO_SD@ clock ticks
  ViewPrint,   // VIEW PRINT's window, its PRINT line ends and CLS
  Play,        // TAVO_PS$: PLAY's music macro language
  Draw,        // TAVO_DS$: DRAW's graphics macro language (with Drawing)
  Paint,       // PAINT (with Drawing; its seed store is DIM'd in front)
  KeyTrap,        // -> TAVO_KN: GW-BASIC's number of the trappable key waiting, 0 none
  TimerTrap,      // TAVO_TH = 1 when TAVO_TI@ ticks passed since TAVO_TT@ (then counted again)
  // Random-access files: record buffers TAVO_RB (TAVO_RM bytes per TAVO file
  // TAVO_RF), a field at offset TAVO_RO of width TAVO_RW.
  RecordPut,   // PUT record TAVO_RR@ (TAVO_RA = 1) or the next one
  RecordGet,   // GET record TAVO_RR@ (TAVO_RA = 1) or the next one
  RecordText,  // the field's bytes -> TAVO_S$ (to a zero byte)
  RecordSet,   // LSET (TAVO_RJ = 0) / RSET (1) TAVO_S$ into the field
  RecordMki,   // MKI$ TAVO_X@ into the field
  RecordCvi,   // CVI of the field -> TAVO_Y@
  RecordMks,   // MKS$ TAVO_X@ (the nearest MBF single) into the field
  RecordCvs,   // CVS of the field (MBF single) -> TAVO_Y@
  RecordMkd,   // MKD$ TAVO_X@ (the nearest MBF double) into the field
  RecordCvd,   // CVD of the field (MBF double) -> TAVO_Y@
  SingleBits,  // TAVO_X@ -> the nearest MBF single's parts TAVO_MM@, TAVO_MJ, TAVO_MG
  DoubleBits,  // TAVO_X@ -> the nearest MBF double's parts TAVO_ZH@, TAVO_ZL@, TAVO_ZJ, TAVO_MG
  RandomSeed,  // RANDOMIZE TAVO_X@ (an integer, single or double: TAVO_RK 0, 1, 2)
  FileClose,   // CLOSE TAVO_J with GW-BASIC's closing Ctrl-Z (TAVO_FCLOSEALL: every file)
  FileAppend,  // file TAVO_J to its end, onto its closing Ctrl-Z
  RecordPart,  // the first TAVO_RW bytes of the work elements into the field
  TextSet,     // LSET (TAVO_RJ = 0) / RSET (1) TAVO_S$ into the length of TAVO_T$ -> TAVO_S$
  PowerReal,   // TAVO_X@ ^ TAVO_E@ -> TAVO_Y@, any exponent
  PrinterCharacter,  // LPRINT TAVO_S$, a CHR$ item: a zero byte when it is empty (CHR$(0))
  CircleArc,   // CIRCLE's arcs and radius lines (with Drawing)
  Viewport,    // VIEW and WINDOW for graphics, PMAP, POINT(n), CLS of the viewport (with Drawing)
  PaintTile,   // PAINT with a tile (with Paint)
  MacroVariable,  // VARPTR$ for DRAW and PLAY: TAVO_S$ or TAVO_X@ -> TAVO_S$ between CHR$(1) and CHR$(2)
  DrawPaint,      // DRAW's P: PAINT from DRAW's position (with Draw and Paint)
  DrawNoPaint,    // DRAW's P in a program that gives none: its numbers passed over
  ViewLocate,     // TAVO_K: a LOCATE row outside the VIEW PRINT window stops the program
  ViewFit,        // TAVO_S$: a PRINT item inside the VIEW PRINT window (with Fit)
  Width,          // TAVO_K: WIDTH 40 or 80 as GW-BASIC changes the mode
  Color,          // TAVO_CF, TAVO_CB, TAVO_CR: COLOR in each mode's meaning
  Palette,        // TAVO_CF, TAVO_CB: PALETTE attribute, colour (TAVO_CF -1 all back)
  DivisionZero,  // "Division by zero", TAVO_Y@ the largest decimal of TAVO_X@'s sign
  Cls,           // CLS of the whole screen, cleared to colour 0 in a graphics mode
};
void CallHelper(Helper helper);
// A helper file that holds several routines: a call of the one at `label`.
void CallHelperEntry(Helper helper, std::string_view label);

// A numeric function computed by a helper: the argument's temporary x goes
// to TAVO_X@ and receives the helper's TAVO_Y@. A helper that can stop at a
// GW-BASIC error is first given the line's number in TAVO_R$.
void ApplyHelperFunction(Helper helper, const char* x);

// Files as GW-BASIC writes and reads them: the CR LF that ends a PRINT #
// line, the next field of INPUT #, a line of LINE INPUT #.
// The file character that stands for a file number held in a variable
// until the statement's lines are written once per file number.
constexpr char kVariableFileMarker = '\x01';
void EndFileLine(char fileCharacter);
// The files of a program whose text (read before the translation) has an
// OPEN keep their kind at run time (TAVO_FK1 to TAVO_FK3: 1 input, 2
// output or append, 3 random, 4 a mode not known) for EOF, LOC, LOF and CLOSE. After an
// OPEN's line (`mode` its GW-BASIC letter, 0 when not known; `name` a
// name it may be opened under again): an output file opened again for
// reading and writing (so that LOF and LOC read its position), an append
// one made when missing and put on its closing Ctrl-Z, and the kind.
// CLOSE n, CLOSE alone, END and the program's end close them as GW-BASIC
// does, with a Ctrl-Z after a written text file; WriteCloseAll is false
// without EXTEND.
void NoteFileStatements(std::string_view text);
bool FilesOpened();
void WriteOpenSetup(char mode, char fileCharacter, const std::string& name);
void WriteCloseFile(char fileCharacter);
bool WriteCloseAll();
void WriteClosingAtEnd();
void ReadFileField(char fileCharacter, const Pass1Value& variable);
void ReadFileLine(char fileCharacter, const Pass1Value& variable);

// String functions as GW-BASIC means them; each releases its arguments'
// temporaries and leaves its result in `result`: STR$(x), VAL(s),
// MID$(s, n) to the end, INSTR(n, a, b) from n on.
void NumberToText(Pass1Value& result, const char* x, bool isDouble);
void TextToNumber(Pass1Value& result, const char* text);
void MidToEnd(Pass1Value& result, const char* text, const char* start);
void InstrFrom(Pass1Value& result, const char* start, const char* text, const char* pattern);

// Run-time errors with GW-BASIC's message and line `line`: STOP; the count
// of open GOSUBs (before each GOSUB of the program) and RETURN, which ends
// the program when none is open; a subscript checked against the cell that
// holds its array's bound + 0.5.
void WriteBreak(const char* line);
void CountGosub();
void WriteCheckedReturn(const char* line);
void CheckSubscript(const char* subscript, const char* boundCell, const char* line);
// A file number in `variable` that is not 1 to `files`: "Bad file number in N".
void WriteBadFileNumberCheck(const char* variable, int files, const char* line);

// Random-access files: the LEN of an OPEN (its constant), then the OPEN's
// file name and setup: for a random one (`random`) on TAVO file 1 to 3 the file made when
// missing and its record length; otherwise the warning for the LEN.
// FIELD #n, w AS v$, ...; LSET/RSET v$ = text; LSET/RSET v$ = MKI$(x) or
// MKS$(x) (`conversion` the keyword); CVI(v$), CVS(v$); GET and PUT #n[, r]
// (`record` null for the next record; "Bad record number in `line`" for one
// below 1). Each is false (a syntax error) for a
// form the translation does not take (see random_files.cpp).
void NoteRecordLength(const Pass1Value& length);
// The name a random OPEN opens (its file name kept in TAVO_RD$, which the
// setup opens again).
std::string RecordFileName(const char* file);
void WriteRecordOpen(bool random, char fileCharacter);
bool BeginField(const Pass1Value& fileNumber);
// FIELD #f with f a variable ("Bad file number in `line`" outside 1 to 3):
// its fields follow f's value at the FIELD; GET and PUT #f likewise.
bool BeginFieldVariable(const Pass1Value& fileNumber, const char* line);
bool WriteRecordTransferVariable(bool get, const Pass1Value& fileNumber, const Pass1Value* record, const char* line);
bool AddField(const Pass1Value& width, const Pass1Value& variable);
bool WriteFieldSet(const Pass1Value& variable, const Pass1Value& value, bool right);
bool WriteFieldNumber(const Pass1Value& variable, const Pass1Value& conversion, const Pass1Value& value, bool right);
// LSET/RSET v$ = MKI$(a) + MKS$(b) + ...: each conversion collected (the
// first one starts the list), then all written one after the other.
void CollectFieldNumber(const Pass1Value& conversion, const Pass1Value& value, bool first);
bool WriteFieldNumbers(const Pass1Value& variable, bool right);
bool ReadFieldNumber(Pass1Value& result, const Pass1Value& conversion, const Pass1Value& variable);
// CVI, CVS or CVD of MID$(v$, start[, length]) with v$ a FIELD variable:
// the bytes of that part of its field ("Illegal function call" for a start
// below 1 or a part shorter than the conversion takes).
bool ReadFieldSliceNumber(Pass1Value& result, const Pass1Value& conversion, const Pass1Value& variable,
                          const Pass1Value& start, const Pass1Value* length);
bool WriteRecordTransfer(bool get, const Pass1Value& fileNumber, const Pass1Value* record, const char* line);
// The GW-BASIC line being translated (its number), for run-time errors.
void NoteProgramLine(const char* number);

// Files and the keyboard: INPUT$(n) and INPUT$(n, #f) into a new string
// temporary `result` (the caller has released n and f, which are read
// first); FRE(x) as a plausible constant (GW-BASIC's free bytes) in a new
// temporary; the mode a GW-BASIC mode letter is opened with ("I" and "A"
// as "R", so that EOF, LOF and LOC can read the file's position and an
// append can find the closing Ctrl-Z).
void InputCharacters(Pass1Value& result, const char* count, const char* file);
void FreeMemory(Pass1Value& result);
char ExtendedOpenMode(char mode);

// RANDOMIZE seed: GW-BASIC's generator reseeded from the seed's bytes in
// GW-BASIC's number format: those of an integer when `lines` (what the
// seed expression wrote) only copy an integer constant or variable, of a
// double for a double seed, of a single otherwise. A RANDOMIZE without a
// seed asks for one as GW-BASIC does (again until the answer is a number)
// and takes the answer rounded to an integer ("Overflow" beyond 16 bits).
void SeedRandomNumbers(const Pass1Value& seed, const std::string& lines);
void AskRandomSeed();

// HEX$(x) (base 16) and OCT$(x) (base 8) into a new string temporary; x
// released.
void RadixText(Pass1Value& result, const char* x, int base);

// WRITE and WRITE#: the items separated by commas, strings in quotes,
// numbers without the blanks PRINT gives them, then the line end. A
// fileCharacter of 0 writes to the screen.
void BeginWriteList(char fileCharacter);
bool WriteListItem(const Pass1Value& item);
void EndWriteList();

// Expressions.
void NegateInPlace(const char* x);
// x ^ e: for a constant e of 2 to 4 (`constant`) repeated multiplication,
// for another integer constant from -64 to 64 the helper's loop, otherwise
// the helper for any exponent (a fractional or larger one through LOG and
// EXP).
void PowerInPlace(const char* x, const char* exponent, const char* constant);
// x divided by `divisor` (x / d; for x \ d and x MOD d `rounded`, both
// operands already rounded to integers). Unless the divisor is a constant
// that is not 0 (`constant` its text as scanned, empty for any other
// operand; for \ and MOD one that does not round to 0), writes the test
// for a zero divisor, whose branch gives x the value of a division by zero
// (after GW-BASIC's "Division by zero"), then ELSE, and is true: the
// caller writes the division and then EndDivisionCheck. The operands are
// also in TAVO_X@ and TAVO_QD@ then, and x / d reads them there (x \ d and
// x MOD d may read their operands: the rounding left them results that
// pass 2 does not fold).
bool BeginDivisionCheck(const char* x, const char* divisor, const char* constant, bool rounded);
void EndDivisionCheck();

// ON x GOTO/GOSUB list: the labels of the list are collected as they are
// read; WriteOnJump releases x and, with EXTEND, writes the jumps (to the
// n-th label for x rounded to n); TakeTranslatedOnJump tells the rule
// whether it did, and forgets the labels.
void CollectJumpTarget(const std::string& label);
void WriteOnJump(const Pass1Value& selector, const char* jump);
bool TakeTranslatedOnJump();

// Statements on variables: SWAP a, b (both of one type; array elements
// too) through a variable of that type; ERASE: the elements 0 to `last`
// of an array back to 0 or ""; CLEAR: a call of the subroutine that sets
// every variable and array element of the program back (written after the
// program, when every name is known).
bool WriteSwap(const Pass1Value& a, const Pass1Value& b);
void EraseElements(const std::string& arrayName, long long last, bool strings);
void ClearVariables();

// CHAIN "PROG" and COMMON: the COMMON variables and arrays go to the file
// TAVO.CMN, then the converted PROG runs
// and this program ends; a program that declares COMMON variables reads
// them from that file first (and empties it, so that a later run starts
// from 0). CHAIN with MERGE, a line, ALL or DELETE keeps its error line.
bool WriteChain(const Pass1Value& program);
void AddCommonVariable(const Pass1Value& variable, bool array);

// Errors without a trap: ERROR n for a constant n (written as one token,
// `tokens`) stops with GW-BASIC's message for n and the line; ON ERROR
// GOTO 0 (`line` "0") leaves errors stopping the program and writes only
// a warning. False, and nothing written, for the other forms.
bool WriteErrorStatement(const char* number, int tokens);
bool WriteErrorTrapOff(const char* line);

// Error traps (error_traps.cpp). FindErrorTraps reads the program's text
// before the parse for an ON ERROR GOTO n with n not 0; a program without
// one gets no trap code at all. In a program with one, every GW-BASIC
// statement is bounded by labels (WriteStatementBoundary at the start of
// each line and the end of each statement), so that RESUME and RESUME NEXT
// find the statement that failed and the one after it. ON ERROR GOTO n
// (`line` the label's digits), RESUME [0], RESUME NEXT, RESUME n (`line`,
// null for the two others), ERROR x with x in `number` (its lines held
// back from BeginErrorNumber on, so that a constant keeps its old
// translation), ERR
// and ERL into a new temporary, and the check of a file statement's ERROR
// cell. Each is false, and nothing written, where it does not apply.
enum class ResumeKind { Again, Next, Line };
void FindErrorTraps(std::string_view text);
bool ErrorTrapsUsed();
// True for a line number other than 0 in a program with a trap: the line
// ON ERROR GOTO or RESUME names must exist.
bool NamesTrapLine(const char* line);
void WriteStatementBoundary();
// The statements after THEN and after ELSE have boundaries of their own
// (an error in one resumes there); RESUME NEXT after an error in the IF's
// condition goes past the whole IF.
void BeginConditionalClauses();
void BeginElseClauses();
void EndConditionalClauses();
bool WriteErrorTrapOn(const char* line);
bool WriteResume(ResumeKind kind, const char* line);
void BeginErrorNumber();
bool WriteErrorNumber(const Pass1Value& number);
bool ReadErrorValue(Pass1Value& result, bool line);
void CheckFileError();
// The same after a read, whose text (a variable) is handed on: a last line
// without CR LF is read, not past the end.
void CheckFileRead(const char* text);
// After NAME: DOS refuses a new name that exists with "access denied",
// which is GW-BASIC's "File already exists".
void CheckRenamedFile();

// The result of a comparison or a logical operator (1 or 0), EXTEND only.
constexpr int kTruthMarker = -4;

// A "," of a PRINT list without an item before it.
constexpr int kZoneMarker = -3;
bool MakeZoneMark(Pass1Value& result);

// Numeric constants as TAVO takes them: one with an exponent in fixed
// point, an integer beyond TAVO's integers as a decimal, at most five
// decimal places (rounded). Other texts are returned unchanged.
std::string FixedPointConstant(const std::string& text);
// A warning line when the decimal `fixed` written for the constant `text`
// does not hold its value to the 7 digits of single precision (1E-10 is 0,
// .1234567 is .12346).
void WarnLostDigits(const std::string& text, const std::string& fixed);

// The name an array has in the extended output.
std::string ExtendedArrayName(std::string_view mappedName);

// PRINT items.
enum class PrintKind { Screen, Printer, File };
// TAB(n) and SPC(n) as print items carry these markers in their value's keyword.
constexpr int kTabMarker = -1;
constexpr int kSpaceMarker = -2;
void PrintExtendedItem(PrintKind kind, const Pass1Value& item, bool afterComma, char fileCharacter);
// The result of CHR$(n) for an n that may be 0 (anything but a constant
// above 0), EXTEND only: an item that may be a zero byte, which a TAVO
// string cannot hold (CHR$(0) is the empty string there), so LPRINT and
// PRINT # write that byte themselves.
constexpr int kCharacterMarker = -6;
void MarkCharacterResult(Pass1Value& result);
void PrintZoneComma(PrintKind kind, char fileCharacter);

// PRINT USING, LPRINT USING and PRINT# n, USING. `formatLines` are the
// lines the format expression wrote (held back): for a constant format
// the converter reads the format itself; any other format gets a *** line.
// Between BeginPrintUsing and EndPrintUsing (`endsOpen`: the list ends in
// ";" or ",") the items go to PrintUsingItem. BeginPrintUsing is false
// without EXTEND.
bool BeginPrintUsing(PrintKind kind, char fileCharacter, const std::string& formatLines);
bool PrintUsingActive();
void PrintUsingItem(const Pass1Value& item);
void EndPrintUsing(bool endsOpen);

// INPUT with a prompt and any number of variables: one typed line, split at
// commas, "?Redo from start" on a bad number.
void BeginExtendedInput();
void SetExtendedPrompt(const Pass1Value& prompt);
void SetPromptQuestionMark(bool questionMark);
void AddExtendedInputVariable(const Pass1Value& variable);
void ReplaceLastInputVariable(const Pass1Value& variable);
void EndExtendedInput();

// DEF FN name[(parameters)] = expression: a subroutine after the program,
// called where the function is used. Parameters are variables of the
// function's own.
bool BeginFunctionDefinition(const Pass1Value& name);
void AddFunctionParameter(const Pass1Value& parameter);
void StartFunctionBody();
bool EndFunctionDefinition(const Pass1Value& body);
// After a syntax error: no function is being defined any more.
void AbandonExtendedStatement();
// The name a variable is read under while a function body is parsed.
std::string FunctionVariableName(const char* name);
// True (and the call written) when `name` is a defined function.
bool CallDefinedFunction(Pass1Value& result, const Pass1Value& name, const Pass1Value* arguments);

// Screen, graphics and sound (graphics.cpp, sound.cpp).
// SCREEN(r, c[, z]): the character or attribute at a cell of the screen.
bool ReadScreenCell(Pass1Value& result, const Pass1Value* arguments);
// A point written with STEP (relative to the last point).
constexpr int kStepMarker = -5;
void MarkStepPoint(Pass1Value& point);
// An option left out (LINE's colour or B).
void MakeAbsentValue(Pass1Value& value);
// LINE: the points, then the options; the statement is written with them.
void CollectFigureLine(const Pass1Value* from, const Pass1Value& to);
// The collected corners given back (their temporaries released) or forgotten.
void ReleaseFigure();
void ForgetFigure();
bool WriteFigureLine(const Pass1Value* colour, const Pass1Value* box, const Pass1Value* style);
// CIRCLE: the centre collected as LINE's second point, then the radius and
// the options (start and end angles are not translated).
bool WriteFigureCircle(const Pass1Value& radius, const Pass1Value* colour, const Pass1Value* start,
                       const Pass1Value* end, const Pass1Value* aspect);
// PSET and PRESET (after NoteStepPoint the point is relative).
void NoteStepPoint();
bool WriteFigurePoint(const Pass1Value& point, const Pass1Value* colour, bool preset);
// SOUND f, d with d in clock ticks; BEEP.
bool WriteExtendedSound(const Pass1Value& frequency, const Pass1Value& duration);
void WriteExtendedBeep();
// PLAY string.
bool WritePlay(const Pass1Value& music);
// VIEW PRINT [a TO b] (view_print.cpp). NoteProgramText looks for it in
// the program before the translation, so that every PRINT line end and
// CLS of such a program keeps to the window (ViewPrintUsed).
void NoteProgramText(std::string_view text);
bool ViewPrintUsed();
bool WriteViewPrint(const Pass1Value* top, const Pass1Value* bottom);
void WriteViewLineEnd();
void WriteViewCls();
// In a program with VIEW PRINT: LOCATE's row (from 0) checked against the
// window, the name that holds it then returned (the row's temporary is
// used once); the helper that prints a PRINT item inside it.
const char* WriteViewLocate(const char* row);
Helper PrintItemHelper();
// DRAW string and PAINT (graphics.cpp); PAINT's point is collected as
// LINE's second point.
bool WriteDraw(const Pass1Value& commands);
bool WritePaint(const Pass1Value* paint, const Pass1Value* border, const Pass1Value* background);
// DRAW's and PLAY's variables (macro_variables.cpp): VARPTR$(v) as the
// value the two interpreters read in its place (false for VARPTR$(#f));
// the scanner notes a DRAW or PLAY statement (NoteMacroStatement), and a
// VARPTR$ elsewhere gets a warning. NoteDrawPaint reads the program's
// text for a P that DRAW may be given; UseDrawPaint marks DRAW's P
// routine that follows from it.
bool WriteMacroVariable(Pass1Value& result, const ArgumentSlot& argument);
// WIDTH n and COLOR a[, b[, c]] on the screen in each mode's meaning
// (screen_modes.cpp); false for a value that is not a number.
bool WriteExtendedWidth(const Pass1Value& width);
bool WriteExtendedColor(const Pass1Value& first, const Pass1Value* second, const Pass1Value* third);
// PALETTE [attribute, colour] and PALETTE USING array(i) (pages.cpp).
bool WritePalette(const Pass1Value* attribute, const Pass1Value* colour);
bool WritePaletteUsing(const Pass1Value& element);
void NoteMacroStatement();
void NoteDrawPaint(std::string_view text);
void UseDrawPaint();

// VIEW and WINDOW for graphics (viewport.cpp). NoteGraphicsView looks for
// them in the program's text before it is translated; a program that has
// one gets the drawing helpers' mapping and clipping, and its CLS clears
// the viewport. VIEW's corners are collected with CollectFigureLine
// (and NoteViewScreen, true for VIEW SCREEN), then WriteView takes the
// fill and border colours.
void NoteGraphicsView(std::string_view text);
bool GraphicsViewUsed();
void NoteViewScreen(bool screen);
bool WriteViewReset();
bool WriteView(const Pass1Value* fill, const Pass1Value* border);
bool WriteWindow(bool screen, const Pass1Value* from, const Pass1Value* to);
// CLS [n] (mode nullptr for CLS alone); false without EXTEND.
bool WriteGraphicsCls(const Pass1Value* mode);
// CLS of the whole screen: in a program that has SCREEN, TAVO_CLS, which
// clears a graphics mode to colour 0 (tavoc's CLS clears with attribute 7,
// which the BIOS paints in graphics modes); else tavoc's CLS.
void WriteScreenCls();
// PMAP(x, n) (pmap), POINT(n) and POINT(x, y) through the viewport.
bool ReadGraphicsPoint(Pass1Value& result, bool pmap, const Pass1Value* arguments);

// Event traps (ON KEY, KEY(n), ON TIMER, TIMER, STRIG) and STICK/STRIG
// for a machine without a joystick. FindEventTraps reads the program's text
// before the parse for the keys it names (KEY(n)) and an ON TIMER; without
// them no line of trap code is written. WriteEventCheck goes at the start
// of each GW-BASIC line. The ON ... GOSUB forms: NoteEventSource with the
// event's argument list, then WriteEventTrap with the collected line (it
// marks the statement translated for TakeTranslatedOnJump). The switches
// (`word` ON, OFF or STOP; `key` the text of KEY's number) are false when
// they are not translated.
enum class EventSource { Key, Timer, Strig, Other };
void FindEventTraps(std::string_view text);
void WriteEventCheck();
// Between the statements of a line: the ":" noted, then the same check
// after the statement it ends.
void NoteStatementColon();
void WriteStatementEventCheck();
void NoteEventSource(EventSource source, const Pass1Value& arguments);
void WriteEventTrap();
bool WriteKeySwitch(const char* key, const char* word);
bool WriteEventSwitch(EventSource source, const char* word);
// Clock ticks in t to seconds (GW-BASIC's TIMER), in place.
void TicksToSeconds(const char* t);
// STICK(x) and STRIG(x) without a joystick: 0 into x.
void WriteNoJoystick(const char* x);
// A value stored into an integer variable or element: "Overflow" when it
// rounds to a number outside -32768 to 32767 (no check for an integer
// constant in range or a copy of an integer variable).
bool IsIntegerTarget(const Pass1Value& target);
void CheckIntegerRange(const Pass1Value& target, const Pass1Value& value);

}  // namespace pass1
