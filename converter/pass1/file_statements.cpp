// OPEN in both GW-BASIC forms and CLOSE, with the file number and open mode
// that the parts of the statement set. With EXTEND a file number held in a
// variable makes the statement's lines once for each TAVO file number.
#include <cstdlib>
#include <string>
#include <string_view>

#include "converter/extend/extend.h"

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/pass1/io_statements.h"
#include "converter/pass1/output.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/statement_state.h"

namespace pass1 {

namespace {

int g_fileNumber = 0;
char g_openMode = '\0';
// EXTEND: the variable that holds the file number of the statement being
// translated ("" for a constant); its lines are held until the statement ends.
std::string g_fileVariable;
// Lines written before the per-file copies: the values an OPEN computed
// before the file number, kept in names of their own, since each copy
// reads them (pass 2 would fold a temporary into the first copy only).
std::string g_fileVariablePrefix;

// With a file number in a variable, `value` (a temporary computed before
// the number) goes into `name` in front of the copies, and the name stands
// in the statement.
const char* ValueForCopies(const char* value, const char* name) {
  if (g_fileVariable.empty()) return value;
  g_fileVariablePrefix += std::string(name) + " = " + value + "\n";
  return name;
}

constexpr int kTavoFiles = 3;  // TAVO's file numbers are 1 to 3

}  // namespace

bool SetFileNumberVariable(const Pass1Value& variable) {
  if (!ExtendedTranslation() || variable.type != ValueType::Numeric || !g_fileVariable.empty()) return false;
  g_fileVariable = variable.text;
  g_fileNumber = kVariableFileMarker - '0';
  BeginHeldOutput();
  return true;
}

bool WriteCloseVariable(const Pass1Value& variable) {
  if (!SetFileNumberVariable(variable)) return false;
  WriteCloseFile(kVariableFileMarker);
  return true;
}

// The held lines once for each TAVO file number, each under the test of the
// variable; a number no TAVO file has stops the program with GW-BASIC's
// "Bad file number".
void EndFileNumberVariable() {
  if (g_fileVariable.empty()) return;
  std::string held = TakeHeldOutput();
  const std::string variable = g_fileVariable;
  g_fileVariable.clear();
  WriteText(g_fileVariablePrefix);
  g_fileVariablePrefix.clear();
  for (int number = 1; number <= kTavoFiles; ++number) {
    std::string lines = held;
    for (char& c : lines)
      if (c == kVariableFileMarker) c = static_cast<char>('0' + number);
    WriteFormat("IF %s = %d THEN\n", variable.c_str(), number);
    WriteText(lines);
    WriteText("ENDIF\n");
  }
  WriteBadFileNumberCheck(variable.c_str(), kTavoFiles, CurrentProgramLine());
}

void ForgetFileNumberVariable() {
  g_fileVariable.clear();
  g_fileVariablePrefix.clear();
}

// The file number's value, converted from its decimal text. GW-BASIC file
// numbers are small; a value whose character would not be a printable one
// (which would break the line) is written as "?".
void SetFileNumber(const Pass1Value& number) {
  long value = std::strtol(number.text, nullptr, 10);
  g_fileNumber = value < -16 || value > 78 ? '?' - '0' : static_cast<int>(value);
}

char FileNumberCharacter() { return static_cast<char>('0' + g_fileNumber); }

char CurrentOpenMode() { return g_openMode; }

void ClearStatementState() {
  g_fileNumber = 0;
  g_openMode = '\0';
}

bool WriteOpenWithMode(const Pass1Value& mode, const Pass1Value& file) {
  if (mode.type != ValueType::String || file.type != ValueType::String) return false;
  // TAVO's OPEN takes its mode as a constant only, which the copies for a
  // file number in a variable cannot repeat: that form stays an error.
  if (!g_fileVariable.empty()) return false;
  const bool records = ExtendedTranslation() && (std::string_view(mode.constant) == "\"R\"" ||
                                                  std::string_view(mode.constant) == "\"r\"");
  // The mode letter of a constant mode; an output or append file is opened
  // again under its name, kept like a random file's.
  const std::string_view constantMode(mode.constant);
  const char letter = constantMode.size() == 3 && constantMode[0] == '"' ? constantMode[1] : '\0';
  const bool reopened = ExtendedTranslation() && std::string_view("OoAa").find(letter) != std::string_view::npos &&
                        letter != '\0';
  const std::string name = records || reopened ? RecordFileName(file.text) : file.text;
  // A constant mode letter may be opened otherwise with EXTEND.
  std::string modeText = mode.text;
  std::string constant = mode.constant;
  if (constant.size() == 3 && constant[0] == '"' && ExtendedOpenMode(constant[1]) != constant[1])
    modeText = std::string("\"") + ExtendedOpenMode(constant[1]) + "\"";
  WriteFormat("OPEN %s,%c,%s\n", modeText.c_str(), FileNumberCharacter(), name.c_str());
  if (ExtendedTranslation()) {
    WriteRecordOpen(records, FileNumberCharacter());
    WriteOpenSetup(letter, FileNumberCharacter(), name);
  }
  CheckFileError();
  ReleaseResult(mode.text, mode.type);
  ReleaseResult(file.text, file.type);
  return true;
}

void SetOpenMode(char mode) { g_openMode = mode; }

void WriteOpenClauseWarning(const char* clause) {
  WriteFormat("* OPEN statement '%s' parameter not supported\n", clause);
}

void DropOpenLength(const Pass1Value& length) {
  // EXTEND keeps the length for a random file's records.
  if (ExtendedTranslation()) return NoteRecordLength(length);
  ReleaseResult(length.text, length.type);
  WriteOpenClauseWarning("LEN");
}

bool WriteOpenFile(const Pass1Value& file) {
  if (file.type != ValueType::String) return false;
  char mode = g_openMode;
  if (mode == '\0') {
    mode = 'R';
    WriteText("* OPEN statement without FOR clause--random access mode \"R\" assumed\n");
  }
  const bool records = ExtendedTranslation() && mode == 'R';
  // An output or append file is opened again under its name (EXTEND); a
  // random one is made under it when missing.
  const bool reopened = ExtendedTranslation() && (mode == 'O' || mode == 'A') && g_fileVariable.empty();
  const std::string name = !g_fileVariable.empty() ? ValueForCopies(file.text, records ? "TAVO_RD$" : "TAVO_ON$")
                           : records || reopened ? RecordFileName(file.text)
                                                 : std::string(file.text);
  WriteFormat("OPEN \"%c\",%c,%s\n", ExtendedOpenMode(mode), FileNumberCharacter(), name.c_str());
  if (ExtendedTranslation()) {
    WriteRecordOpen(records, FileNumberCharacter());
    WriteOpenSetup(mode, FileNumberCharacter(), name);
  }
  CheckFileError();
  ReleaseResult(file.text, file.type);
  return true;
}

// With EXTEND a file written is closed with GW-BASIC's Ctrl-Z.
void WriteClose(const Pass1Value& number) {
  const std::string_view text(number.text);
  if (ExtendedTranslation() && text.size() == 1 && text[0] >= '1' && text[0] <= '3') {
    WriteCloseFile(text[0]);
    return;
  }
  WriteFormat("CLOSE %s\n", number.text);
}

}  // namespace pass1
