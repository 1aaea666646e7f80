#include "converter/pass1/program_lines.h"

#include <cstring>
#include <unordered_set>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/pass1/io_statements.h"
#include "converter/pass1/output.h"
#include "converter/pass1/progress_box.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"
#include "converter/pass1/translator.h"

namespace pass1 {

namespace {

constexpr size_t kLabelDigits = 5;  // a label keeps the first five characters

// The line numbers the program has, as their label texts, collected before
// the parse so that a jump can be checked when it is read.
std::unordered_set<std::string> g_programLines;
std::string g_currentLine;

// A line number's text as its label uses it: a number is a number, so
// leading zeros go (00960 and 960 are one line); then the first five
// characters.
std::string LabelDigits(std::string_view text) {
  bool digitsOnly = !text.empty();
  for (char c : text) digitsOnly = digitsOnly && c >= '0' && c <= '9';
  if (digitsOnly)
    while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  return std::string(text.substr(0, kLabelDigits));
}

}  // namespace

void CollectProgramLines(std::string_view text) {
  g_programLines.clear();
  g_currentLine.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t digits = start;
    while (digits < end && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > start) g_programLines.insert(LabelDigits(text.substr(start, digits - start)));
    start = end + 1;
  }
}

void ClearProgramLines() {
  g_programLines.clear();
  g_currentLine.clear();
}

void StartProgramLine(const Pass1Value& lineNumber) {
  g_currentLine = LabelDigits(lineNumber.text);
  WriteFormat("L%s:\n", g_currentLine.c_str());
  NoteProgramLine(g_currentLine.c_str());
  WriteEventCheck();
  WriteStatementBoundary();
}

const char* CurrentProgramLine() { return g_currentLine.c_str(); }

void EndProgramLine(yyscan_t scanner) { ShowLineCount(ScannerLineCount(scanner)); }

void EndStatement() {
  ReleasePendingTemporaries();
  EndFileNumberVariable();
  WriteStatementEventCheck();
  WriteStatementBoundary();
}

std::string ReferToLine(const Pass1Value& number, bool mustExist) {
  std::string digits = LabelDigits(std::string_view(number.text, strnlen(number.text, sizeof number.text)));
  std::string label = "L" + digits + ":";
  EnterName(label);
  if (mustExist && g_programLines.count(digits) == 0) {
    StartNewLine();
    WriteFormat("*** Undefined line number %s\n", digits.c_str());
  }
  return label;
}

std::string ExistingLine(const Pass1Value& number) {
  std::string digits = LabelDigits(std::string_view(number.text, strnlen(number.text, sizeof number.text)));
  if (g_programLines.count(digits) == 0) {
    StartNewLine();
    WriteFormat("*** Undefined line number %s\n", digits.c_str());
  }
  return digits;
}

// Error lines always begin a line of their own: pass 2 knows them by their
// start. With EXTEND the GW-BASIC line follows, when the program has begun one.
void ReportSyntaxError(yyscan_t scanner) {
  StartNewLine();
  const char* line = ScannerProgramLine(scanner);
  if (line[0] == '\0' || !ExtendedTranslation())
    WriteFormat("%d: Syntax error\n", ScannerTokenLine(scanner));
  else
    WriteFormat("%d: Syntax error in %s\n", ScannerTokenLine(scanner), LabelDigits(line).c_str());
}

// Bison reports the stack limit as memory exhaustion; that abandons the parse.
void ReportParserError(yyscan_t scanner, const char* message) {
  if (std::strcmp(message, "memory exhausted") == 0) {
    StartNewLine();
    WriteFormat("%d: Parser stack overflow\n", ScannerTokenLine(scanner));
  } else {
    ReportSyntaxError(scanner);
  }
}

void RecoverFromSyntaxError() {
  ReleaseHeldOutput();
  AbandonExtendedStatement();
  ForgetInputList();
  ForgetFileNumberVariable();
  FreeAllTemporaries();
  ClearPendingReleases();
}

}  // namespace pass1
