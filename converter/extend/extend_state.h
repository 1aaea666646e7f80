// The state of the extended translations during one translation, in one
// object: what the layout collects, the helpers used, the DEF FN table, the
// INPUT and the ON jump being read.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <string_view>
#include <utility>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/using_format.h"

namespace pass1 {

constexpr size_t kHelperCount = static_cast<size_t>(Helper::Cls) + 1;

// A defined function: its result variable, its parameters (mapped names)
// and the code of its subroutine.
struct DefinedFunction {
  std::string name;    // mapped name, as FNA@
  std::string base;    // the name without its type character, as FNA
  std::vector<std::string> parameters;
  std::string code;    // the body's lines, its label and RETURN
};

// A variable of the INPUT being collected.
struct InputVariable {
  std::string name;
  bool isString;
};

// The PRINT USING statement being translated.
struct PrintUsingState {
  bool active = false;
  PrintKind kind = PrintKind::Screen;
  char fileCharacter = ' ';
  UsingFormat format;
  size_t items = 0;     // items written so far
  bool failed = false;  // its *** line is written; the items write nothing
};

// The event traps of the program: the trappable keys its text names (in
// increasing order), whether it has an ON TIMER, the routines each trap's
// ON ... GOSUB statements named (labels, in the order of their numbers),
// and the source of the ON ... GOSUB being read.
struct EventTrapState {
  std::vector<int> keys;
  bool timer = false;
  bool colon = false;  // the statement being ended is followed by another on its line
  // The program's own keys 15 to 20 (KEY n, CHR$(shift) + CHR$(scan code)):
  // the scan code (0 undefined) and the shift byte of each.
  int userScan[6] = {};
  int userShift[6] = {};
  std::vector<std::vector<std::string>> keyRoutines;  // one list per key of `keys`
  std::vector<std::string> timerRoutines;
  EventSource source = EventSource::Other;
};

// A FIELD variable: its TAVO file, its mapped name, its place in the record.
struct RecordField {
  int file;  // 0 for a FIELD # with a variable: the number is in fileCell
  std::string name;
  int offset;
  int width;
  std::string fileCell;  // the cell that holds that FIELD's file number ("TAVO_RY1")
};

// Random-access files: the record length of each TAVO file (by its last
// random OPEN in the file, 0 before one), the FIELD variables, the FIELD
// statement being read and the LEN of the OPEN being read.
struct RandomFileState {
  bool used = false;
  int recordLength[4] = {};
  bool variableLength[4] = {};  // the LEN of its OPEN is no constant (its limit then 128)
  int largest = 0;  // the largest record length or field end
  std::vector<RecordField> fields;
  int fieldFile = 0;
  int fieldOffset = 0;
  std::string fieldCell;  // the FIELD being read has its number in this cell
  int fieldCells = 0;     // FIELD statements with a variable so far
  bool lengthGiven = false;
  std::string lengthText;  // the LEN constant ("" for an expression)
  bool work = false;       // CVD or a short field: work elements after the buffers
  // The MKI$/MKS$/MKD$ (conversion, value) of an LSET/RSET being read.
  std::vector<std::pair<Pass1Value, Pass1Value>> pieces;
  std::vector<std::string> fieldNames;  // every FIELD's variables in the program's text
};

// Error traps: whether the program's text has an ON ERROR GOTO n (n not
// 0), the statement boundaries written so far (TAVO_Pn labels), the
// boundary before each statement that can raise an error (in order, each
// once), the handlers' labels (ON ERROR GOTO n, by their number in
// TAVO_EA), the error numbers the raise sites name (for the messages;
// allCodes when a number is computed at run time), and the RESUME forms used.
// A raise site jumps to a stub after the program that sets the error's
// number (unless TAVO_EN holds it), boundary and line and goes on to the
// trap or the stop: the sites of one error in one statement share it.
struct RaiseStub {
  std::string number;
  int boundary = 0;
  std::string line;
  std::string label;
};
struct ErrorTrapState {
  bool trapped = false;
  int boundary = 0;
  std::vector<int> raising;
  // RESUME NEXT goes from boundary b to b + 1, but from the boundary before
  // an IF to the one after it: the open IFs' boundaries, those waiting for
  // the next boundary, and the pairs (b, next) found.
  std::vector<int> openIfs;
  std::vector<int> waitingForNext;
  std::vector<std::pair<int, int>> nextOf;
  std::vector<std::string> handlers;
  std::vector<long> codes;
  bool allCodes = false;
  bool raised = false;       // a raise site jumps to TAVO_RAISE
  bool fileChecked = false;  // a file statement calls TAVO_FILEERROR
  bool fileStop = false;     // one without a trap calls TAVO_FILESTOP
  bool fileRead = false;     // a read hands its text to it in TAVO_FR$
  bool resume = false, resumeNext = false, stopJump = false;
  std::vector<RaiseStub> stubs;
};

// READ and RESTORE n: whether the program's text has a READ, the DATA
// items (the GW-BASIC line of each, and its type), whether a READ counts
// them, and the lines RESTORE n names (each once, in order).
struct DataItem {
  long line = 0;
  bool isString = false;
};
struct DataReadState {
  bool used = false;
  std::vector<DataItem> items;
  bool counted = false;
  std::vector<long> targets;
};

struct ExtendState {
  bool on = false;  // EXTEND given
  // Layout.
  std::string dataLines;
  bool helperUsed[kHelperCount] = {};  // indexed by Helper
  std::string lineNumber;              // of the GW-BASIC line being translated
  std::string dimLines;                // the program's DIM lines (for CLEAR)
  bool clearUsed = false;              // a CLEAR calls TAVO_CLEAR
  // WRITE: the file's number character (0: the screen), and whether an
  // item has been written.
  char writeFile = 0;
  bool writeItems = false;
  // The program's text has an OPEN: files are closed with GW-BASIC's
  // Ctrl-Z by CLOSE, END and the end of the program.
  bool filesOpened = false;
  // COMMON: the variables declared, in their order.
  std::vector<std::string> commonVariables;
  std::vector<std::string> commonArrays;  // their extended names (A_@)
  bool chainWritten = false;              // a CHAIN calls TAVO_CMNA for the arrays
  // DEF FN: the functions in the order of their definitions; the one being
  // parsed is the last of them.
  std::vector<DefinedFunction> functions;
  DefinedFunction* defining = nullptr;
  // INPUT.
  std::string prompt;
  bool promptQuestionMark = true;
  std::vector<InputVariable> inputVariables;
  // ON x GOTO/GOSUB.
  std::vector<std::string> jumpTargets;
  bool onJumpTranslated = false;
  // PRINT USING.
  PrintUsingState printUsing;
  // Random-access files.
  RandomFileState records;
  // LINE, PSET and PRESET: the points collected (x and y temporaries;
  // from empty when the line starts at the last point) and STEP.
  std::string figureFrom[2], figureTo[2];
  bool figureFromStep = false, figureToStep = false;
  bool stepPoint = false;
  // VIEW PRINT appears in the program.
  bool viewPrintUsed = false;
  // The features whose lines of the drawing helpers ("~A", "~V" in their
  // text) are written: CIRCLE with angles, a graphics VIEW or WINDOW in
  // the program.
  bool arcsDrawn = false;
  bool graphicsViewUsed = false;
  // SCREEN appears in the program: it may be in a graphics mode, where CLS
  // clears through TAVO_CLS.
  bool screenModes = false;
  // The VIEW being read is VIEW SCREEN.
  bool viewScreen = false;
  // ON KEY, ON TIMER.
  EventTrapState traps;
  // ON ERROR GOTO, RESUME, ERR, ERL, ERROR.
  ErrorTrapState errors;
  // DRAW: a P may be given (a P in a string constant or DATA line); a
  // DRAW or PLAY statement is being read (its VARPTR$ needs no warning).
  bool drawPaint = false;
  bool macroStatement = false;
  // READ's count of the DATA items, RESTORE n.
  DataReadState dataReads;
};

// The translation's one state object.
ExtendState& Extend();

// Names of the extended output: a mapped name without its type character
// ("@", "$" or "&"), and that character (a blank when there is none).
std::string WithoutTypeCharacter(std::string_view name);
char TypeCharacterOf(std::string_view name);

// The code of the helpers used, each once, in the order of Helper; empty
// when none is used.
std::string UsedHelpersText();
// Marks a helper as used without calling it here (TAVO_EVENTS calls it).
void UseHelper(Helper helper);
// TAVO_EVENTS, the routine the event checks call; empty without traps.
std::string EventRoutineText();

// The record buffers' DIM lines and the line that sets their size, when
// the program has random-access files; empty otherwise.
std::string RecordBufferDimLines();
std::string RecordBufferStartLines();

// A GW-BASIC run-time error in the line being translated: its message and
// the line's number, and the program ends (the Stop helper).
void WriteRunError(const char* message);

// GW-BASIC's error messages and numbers ("Unprintable error" for a
// number without a message, 0 for a message that is none of them).
const char* ErrorMessageOf(long code);
long ErrorCodeOf(const char* message);

// An error raised in the line being translated: the number (a constant's
// text or an integer variable) into TAVO_EN, the line into TAVO_EL@ and, in
// a program with a trap, the statement's boundary into TAVO_ES; then the
// jump to TAVO_RAISE, which runs the handler or stops with the message.
void RaiseError(const std::string& number);
// True where a raise site may be written: a program with a trap, outside a
// DEF FN body (which runs as a subroutine after the program).
bool RaisesTrappedErrors();
// A helper's check (its label) before its call, raising error 5 to the
// trap (pages.cpp).
void WriteTrappedCheck(const char* label);
// In a program with a trap, the test of a helper's argument TAVO_X@ that
// raises the error the helper would stop at (LOG, HEX$ and OCT$, and EXP
// beyond GW-BASIC's own largest number); nothing for other helpers.
void CheckHelperArgument(Helper helper);
// In a program with a trap, GET's or PUT's record number TAVO_RR@ that
// rounds to a number outside 1 to 16777215 raises "Bad record number".
void CheckRecordNumber();
// ON ERROR GOTO 0 in a program with a trap (false in one without).
bool WriteTrappedErrorTrapOff();
// The routines after the program that the raise sites, the RESUME forms
// and the file checks jump to; empty when none is used.
std::string ErrorTrapRoutineText();

// In a program with READ: the line after the DATA lines that sets their
// number, the lines that restore them (for CLEAR), and the RESTORE n
// routines after the program; each empty otherwise.
std::string DataCountLines();
std::string DataRestartLines();
std::string RestoreRoutineText();
// Notes a DATA item, its "DATA x" line, for the count and RESTORE n.
void NoteDataItem(std::string_view line);

// The lines that read the COMMON variables from TAVO.CMN at the start of
// the program; empty without COMMON.
std::string CommonReaderText();
// The subroutine that writes the COMMON arrays before a CHAIN, after the program.
std::string CommonArraysRoutineText();

// The CLEAR subroutine, when a CLEAR calls it: every variable of the
// program and every array element set back; empty otherwise.
std::string ClearRoutineText();

// The arrays of the program's DIM lines: the TAVO name and the number of
// the last element.
struct DimmedArray {
  std::string name;
  long long last = 0;
};
std::vector<DimmedArray> DimmedArrays();

}  // namespace pass1
