// Error traps: ON ERROR GOTO n, RESUME, RESUME NEXT, RESUME n, ERR, ERL and
// ERROR x with x computed, for the errors the translation raises itself
// (ERROR, the run-time checks, the file statements' ERROR cell).
//
// A program whose text has an ON ERROR GOTO n (n not 0) is translated with
// a label at every statement boundary (TAVO_Pn: at the start of each line
// and after each statement; pass 2 drops the ones nothing jumps to). A
// place that raises an error jumps to a stub after the program (one per
// error, statement and line, shared by the statement's sites) that sets the
// error's number TAVO_EN (ERR), its GW-BASIC line TAVO_EL@ (ERL) and the
// boundary before its statement TAVO_ES, then jumps to TAVO_RAISE. The jump keeps the GOSUB depth of the
// failing statement, so the handler runs at that depth, as in GW-BASIC.
// TAVO_RAISE runs the handler the last ON ERROR GOTO n chose (TAVO_EG, 0
// for none) and marks it running (TAVO_EH = 1); an error while it runs, or
// one without a handler, ends the program with GW-BASIC's message and line
// (TAVO_ERRSTOP). RESUME goes to the boundary TAVO_ES (the failing
// statement again), RESUME NEXT to the one after it, both through a table
// of the boundaries that raise. A program without a trap gets none of this;
// its ERROR x with x computed raises into TAVO_ERRSTOP directly.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/extend/program_text.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

constexpr char kRaiseLabel[] = "TAVO_RAISE:";
constexpr char kStopLabel[] = "TAVO_ERRSTOP:";
constexpr char kResumeLabel[] = "TAVO_RESUME:";
constexpr char kResumeNextLabel[] = "TAVO_RESUMENEXT:";
constexpr char kFileErrorLabel[] = "TAVO_FILEERROR:";
constexpr char kFileStopLabel[] = "TAVO_FILESTOP:";

// The ERROR cell's codes after a TAVO file statement and GW-BASIC's
// numbers for them; 0 is no error (CLOSE of a file that is not open, and
// a text line longer than TAVO's strings, which GW-BASIC reads). Any other
// DOS failure is GW-BASIC's "Device I/O Error".
struct FileErrorCode {
  int tavo;
  int gwBasic;
};
constexpr FileErrorCode kFileErrorCodes[] = {
    {2, 53},    // file not found
    {3, 76},    // path not found
    {4, 67},    // too many open files
    {5, 75},    // access denied: "Path/File Access Error"
    {95, 0},    // CLOSE of a file that is not open
    {96, 0},    // a line longer than 80 characters
    {97, 52},   // PRINT# to a file not open for writing
    {98, 54},   // INPUT# from a file not open for reading
    {99, 62},   // end of file: "Input past end"
    {254, 55},  // OPEN of a number already open
    {255, 61},  // fewer bytes written than asked: "Disk full"
};
constexpr int kOtherFileError = 57;

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void NoteCode(long code) {
  std::vector<long>& codes = Extend().errors.codes;
  if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

// The label of GW-BASIC line `digits` (a number: no leading zeros).
std::string LineLabel(const char* digits) {
  std::string text(digits);
  while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
  return "L" + text + ":";
}

std::string BoundaryLabel(int boundary) { return "TAVO_P" + std::to_string(boundary) + ":"; }

// The raise site for a constant error number, or in a DEF FN body the stop
// with its message (the body runs as a subroutine after the program).
void RaiseConstant(long code) {
  if (RaisesTrappedErrors()) {
    RaiseError(std::to_string(code));
    return;
  }
  WriteFormat("TAVO_E$ = \"%s in %s\"\n", ErrorMessageOf(code), Extend().lineNumber.c_str());
  CallHelper(Helper::Stop);
}

std::string MessageLines() {
  const ErrorTrapState& errors = Extend().errors;
  std::vector<long> codes = errors.codes;
  if (errors.fileChecked) {
    for (const FileErrorCode& code : kFileErrorCodes)
      if (code.gwBasic != 0) codes.push_back(code.gwBasic);
    codes.push_back(kOtherFileError);
  }
  if (errors.allCodes) {
    codes.clear();
    for (long code = 1; code <= 255; ++code) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::string text = "TAVO_E$ = \"Unprintable error\"\n";
  for (long code : codes) {
    std::string message = ErrorMessageOf(code);
    if (message == "Unprintable error") continue;
    text += "IF TAVO_EN = " + std::to_string(code) + " THEN\nTAVO_E$ = \"" + message + "\"\nENDIF\n";
  }
  return text;
}

}  // namespace

void FindErrorTraps(std::string_view text) {
  if (!Extend().on) return;
  ScanProgramCode(text, [text](size_t at) {
    if (!WordStart(text, at) || !WordAt(text, at, "ON")) return true;
    size_t next = SkipBlanks(text, at + 2);
    if (!WordAt(text, next, "ERROR")) return true;
    next = SkipBlanks(text, next + 5);
    if (!WordAt(text, next, "GOTO")) return true;
    next = SkipBlanks(text, next + 4);
    bool line = false;
    for (; next < text.size() && std::isdigit(static_cast<unsigned char>(text[next])); ++next)
      line = line || text[next] != '0';
    if (line) Extend().errors.trapped = true;
    return true;
  });
}

bool ErrorTrapsUsed() { return Extend().on && Extend().errors.trapped; }

bool NamesTrapLine(const char* line) {
  return ErrorTrapsUsed() && std::string(line).find_first_not_of('0') != std::string::npos;
}

bool RaisesTrappedErrors() { return ErrorTrapsUsed() && Extend().defining == nullptr; }

void WriteStatementBoundary() {
  if (!ErrorTrapsUsed()) return;
  ErrorTrapState& errors = Extend().errors;
  WriteFormat("TAVO_P%d:\n", ++errors.boundary);
  for (int waiting : errors.waitingForNext) errors.nextOf.emplace_back(waiting, errors.boundary);
  errors.waitingForNext.clear();
}

void BeginConditionalClauses() {
  if (!ErrorTrapsUsed()) return;
  Extend().errors.openIfs.push_back(Extend().errors.boundary);
  WriteStatementBoundary();
}

void BeginElseClauses() { WriteStatementBoundary(); }

void EndConditionalClauses() {
  ErrorTrapState& errors = Extend().errors;
  if (!ErrorTrapsUsed() || errors.openIfs.empty()) return;
  errors.waitingForNext.push_back(errors.openIfs.back());
  errors.openIfs.pop_back();
}

void RaiseError(const std::string& number) {
  ErrorTrapState& errors = Extend().errors;
  if (IsDigits(number)) NoteCode(std::stol(number));
  const int boundary = ErrorTrapsUsed() ? errors.boundary : 0;
  if (ErrorTrapsUsed() && (errors.raising.empty() || errors.raising.back() != boundary))
    errors.raising.push_back(boundary);
  const std::string& line = Extend().lineNumber;
  auto stub = std::find_if(errors.stubs.begin(), errors.stubs.end(), [&](const RaiseStub& known) {
    return known.number == number && known.boundary == boundary && known.line == line;
  });
  if (stub == errors.stubs.end()) {
    errors.stubs.push_back({number, boundary, line, "TAVO_RAISE" + std::to_string(errors.stubs.size() + 1) + ":"});
    stub = errors.stubs.end() - 1;
    EnterName(stub->label);
  }
  WriteFormat("GOTO %s\n", stub->label.c_str());
  EnterName(ErrorTrapsUsed() ? kRaiseLabel : kStopLabel);
  errors.raised = true;
}

bool WriteErrorTrapOn(const char* line) {
  if (!ErrorTrapsUsed() || std::string(line).find_first_not_of('0') == std::string::npos) return false;
  std::vector<std::string>& handlers = Extend().errors.handlers;
  const std::string label = LineLabel(line);
  auto found = std::find(handlers.begin(), handlers.end(), label);
  if (found == handlers.end()) {
    handlers.push_back(label);
    found = handlers.end() - 1;
  }
  WriteFormat("TAVO_EG = %d\n", static_cast<int>(found - handlers.begin()) + 1);
  return true;
}

// ON ERROR GOTO 0 in a program with a trap: no handler any more, and inside
// the handler the error it runs for ends the program with its message.
bool WriteTrappedErrorTrapOff() {
  if (!ErrorTrapsUsed()) return false;
  WriteText("TAVO_EG = 0\n");
  WriteFormat("IF TAVO_EH = 1 THEN %s\n", kStopLabel);
  EnterName(kStopLabel);
  Extend().errors.stopJump = true;
  return true;
}

bool WriteResume(ResumeKind kind, const char* line) {
  if (!ErrorTrapsUsed()) return false;
  if (kind == ResumeKind::Line && std::string(line).find_first_not_of('0') == std::string::npos)
    kind = ResumeKind::Again;
  // Outside a handler GW-BASIC stops with "RESUME without error", trap or
  // none. RESUME sets ERR back to 0 and leaves ERL.
  WriteText("IF TAVO_EH = 0 THEN\n");
  WriteText("TAVO_EN = 20\n");
  WriteFormat("TAVO_EL@ = %s\n", FixedPointConstant(Extend().lineNumber).c_str());
  WriteFormat("GOTO %s\n", kStopLabel);
  EnterName(kStopLabel);
  NoteCode(20);
  Extend().errors.stopJump = true;
  WriteText("ENDIF\n");
  WriteText("TAVO_EH = 0\n");
  WriteText("TAVO_EN = 0\n");
  std::string target;
  if (kind == ResumeKind::Again) {
    target = kResumeLabel;
    Extend().errors.resume = true;
  } else if (kind == ResumeKind::Next) {
    target = kResumeNextLabel;
    Extend().errors.resumeNext = true;
  } else {
    target = LineLabel(line);
  }
  WriteFormat("GOTO %s\n", target.c_str());
  EnterName(target);
  return true;
}

void BeginErrorNumber() { BeginHeldOutput(); }

bool WriteErrorNumber(const Pass1Value& number) {
  const std::string lines = TakeHeldOutput();
  if (!Extend().on || number.type != ValueType::Numeric) {
    WriteText(lines);
    ReleaseResult(number.text, number.type);
    return false;
  }
  // A constant keeps the translation it has always had.
  const std::string constant = number.constant;
  if (IsDigits(constant) && lines == std::string(number.text) + " = " + constant + "\n") {
    ReleaseResult(number.text, number.type);
    return WriteErrorStatement(constant.c_str(), 1);
  }
  WriteText(lines);
  // GW-BASIC rounds the number; it takes 1 to 255.
  WriteFormat("TAVO_EX@ = %s + 0.5\n", number.text);
  ReleaseResult(number.text, number.type);
  WriteText("IF TAVO_EX@ < 1 THEN\n");
  RaiseConstant(5);
  WriteText("ENDIF\n");
  WriteText("IF TAVO_EX@ >= 256 THEN\n");
  RaiseConstant(5);
  WriteText("ENDIF\n");
  WriteText("TAVO_EN = TAVO_EX@\n");
  Extend().errors.allCodes = true;
  RaiseError("TAVO_EN");
  return true;
}

bool ReadErrorValue(Pass1Value& result, bool line) {
  if (!ErrorTrapsUsed()) return false;
  const char* t = AllocateNumericTemporary();
  WriteFormat("%s = %s\n", t, line ? "TAVO_EL@" : "TAVO_EN");
  MakeResult(result, t, ValueType::Numeric);
  return true;
}

namespace {

// After a file statement: a failure its ERROR cell reports is raised under
// a trap; without one TAVO_FILESTOP stops with GW-BASIC's message and line.
// A read also hands its text on (TAVO_FR$): a last line without CR LF
// ends the file, but GW-BASIC reads it.
void CheckFile(const char* readText) {
  if (!Extend().on || Extend().defining != nullptr) return;
  ErrorTrapState& errors = Extend().errors;
  WriteText("IF ERROR <> 0 THEN\n");
  if (readText != nullptr) {
    WriteFormat("TAVO_FR$ = %s\n", readText);
    errors.fileRead = true;
  }
  if (RaisesTrappedErrors()) {
    WriteFormat("GOSUB %s\n", kFileErrorLabel);
    EnterName(kFileErrorLabel);
    WriteText("IF TAVO_K > 0 THEN\n");
    RaiseError("TAVO_K");
    WriteText("ENDIF\n");
  } else {
    WriteFormat("TAVO_EL@ = %s\n", FixedPointConstant(Extend().lineNumber).c_str());
    WriteFormat("GOSUB %s\n", kFileStopLabel);
    EnterName(kFileStopLabel);
    errors.fileStop = true;
  }
  WriteText("ENDIF\n");
  errors.fileChecked = true;
}

}  // namespace

void CheckFileError() { CheckFile(nullptr); }

void CheckFileRead(const char* text) { CheckFile(text); }

void CheckRenamedFile() {
  if (!Extend().on || Extend().defining != nullptr) return;
  WriteText("IF ERROR = 5 THEN\n");
  RaiseError("58");
  WriteText("ENDIF\n");
  CheckFile(nullptr);
}

void CheckHelperArgument(Helper helper) {
  if (!RaisesTrappedErrors()) return;
  // GW-BASIC's largest single is 1.701411E+38, e^88.02969.
  struct Test {
    Helper helper;
    const char* test;
    int code;
  };
  constexpr Test kTests[] = {
      {Helper::Log, "IF TAVO_X@ <= 0 THEN\n", 5},
      {Helper::Radix, "IF TAVO_X@ < -32768.0 THEN\n", 6},
      {Helper::Radix, "IF TAVO_X@ > 65535.0 THEN\n", 6},
      {Helper::Exp, "IF TAVO_X@ > 88.02969 THEN\n", 6},
  };
  for (const Test& test : kTests) {
    if (test.helper != helper) continue;
    WriteText(test.test);
    RaiseError(std::to_string(test.code));
    WriteText("ENDIF\n");
  }
  // A negative base with an exponent that FIX changes (a fractional one).
  if (helper == Helper::PowerReal) {
    UseHelper(Helper::Fix);
    WriteText("IF TAVO_X@ < 0 THEN\n");
    WriteText("TAVO_XPX@ = TAVO_X@\n");
    WriteText("TAVO_X@ = TAVO_E@\n");
    WriteText("GOSUB TAVO_FIX:\n");
    WriteText("TAVO_X@ = TAVO_XPX@\n");
    WriteText("IF TAVO_Y@ <> TAVO_E@ THEN\n");
    RaiseError("5");
    WriteText("ENDIF\n");
    WriteText("ENDIF\n");
  }
}

void CheckRecordNumber() {
  if (!RaisesTrappedErrors()) return;
  WriteText("IF TAVO_RR@ < 0.5 THEN\n");
  RaiseError("63");
  WriteText("ENDIF\n");
  WriteText("IF TAVO_RR@ >= 16777215.5 THEN\n");
  RaiseError("63");
  WriteText("ENDIF\n");
}

std::string ErrorTrapRoutineText() {
  const ErrorTrapState& errors = Extend().errors;
  std::string text;
  for (const RaiseStub& stub : errors.stubs) {
    text += stub.label + "\n";
    if (stub.number != "TAVO_EN") text += "TAVO_EN = " + stub.number + "\n";
    if (ErrorTrapsUsed()) text += "TAVO_ES = " + std::to_string(stub.boundary) + "\n";
    text += "TAVO_EL@ = " + FixedPointConstant(stub.line) + "\n";
    text += std::string("GOTO ") + (ErrorTrapsUsed() ? kRaiseLabel : kStopLabel) + "\n";
  }
  if (errors.raised || errors.stopJump || errors.fileStop) {
    UseHelper(Helper::Stop);
    if (ErrorTrapsUsed() && errors.raised) {
      text += kRaiseLabel;
      text += "\n";
      text += std::string("IF TAVO_EH = 1 THEN ") + kStopLabel + "\n";
      EnterName(kStopLabel);
      for (size_t i = 0; i < errors.handlers.size(); ++i) {
        text += "IF TAVO_EG = " + std::to_string(i + 1) + " THEN\nTAVO_EH = 1\nGOTO " + errors.handlers[i] +
                "\nENDIF\n";
      }
    }
    text += kStopLabel;
    text += "\n";
    text += MessageLines();
    // ERL without its decimal places.
    text += "TAVO_S$ = STR$(TAVO_EL@)\nTAVO_S$ = LTRIM$(TAVO_S$)\nTAVO_K = INSTR(TAVO_S$,\".\")\n";
    text += "TAVO_K = TAVO_K - 1\nTAVO_S$ = LEFT$(TAVO_S$,TAVO_K)\n";
    text += "TAVO_E$ = TAVO_E$ + \" in \"\nTAVO_E$ = TAVO_E$ + TAVO_S$\nGOSUB TAVO_STOP:\n";
  }
  // RESUME and RESUME NEXT: the failing statement's boundary, or the next.
  for (int next = 0; next < 2; ++next) {
    if (!(next == 0 ? errors.resume : errors.resumeNext)) continue;
    text += next == 0 ? kResumeLabel : kResumeNextLabel;
    text += "\n";
    for (int boundary : errors.raising) {
      int to = boundary + next;
      for (const std::pair<int, int>& pair : errors.nextOf)
        if (next == 1 && pair.first == boundary) to = pair.second;
      std::string label = BoundaryLabel(to);
      EnterName(label);
      text += "IF TAVO_ES = " + std::to_string(boundary) + " THEN " + label + "\n";
    }
    // Every raise site is in the table: nothing comes here.
    text += "END\n";
  }
  if (errors.fileChecked) {
    text += kFileErrorLabel;
    text += "\n";
    // The ERROR cell's low byte (file statements leave its high byte).
    text += "TAVO_J = ERROR\nTAVO_K = TAVO_J / 256\nTAVO_K = TAVO_K * 256\nTAVO_J = TAVO_J - TAVO_K\n";
    text += "IF TAVO_J < 0 THEN\nTAVO_J = TAVO_J + 256\nENDIF\n";
    text += "TAVO_K = " + std::to_string(kOtherFileError) + "\n";
    for (const FileErrorCode& code : kFileErrorCodes)
      text += "IF TAVO_J = " + std::to_string(code.tavo) + " THEN\nTAVO_K = " + std::to_string(code.gwBasic) +
              "\nENDIF\n";
    // A read that got the text of a last line without CR LF.
    if (errors.fileRead) {
      text += "IF TAVO_J = 99 THEN\nIF TAVO_FR$ <> \"\" THEN\nTAVO_FZ$ = CHR$(26)\n";
      text += "IF TAVO_FR$ <> TAVO_FZ$ THEN\nTAVO_K = 0\nENDIF\nENDIF\nENDIF\n";
    }
    text += "RETURN\n";
  }
  if (errors.fileStop) {
    text += kFileStopLabel;
    text += std::string("\nGOSUB ") + kFileErrorLabel + "\nIF TAVO_K > 0 THEN\nTAVO_EN = TAVO_K\nGOTO " + kStopLabel +
            "\nENDIF\nRETURN\n";
    EnterName(kStopLabel);
    EnterName(kFileErrorLabel);
  }
  return text;
}

}  // namespace pass1
