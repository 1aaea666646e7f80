// INPUT, INPUT # and LINE INPUT: one TAVO INPUT per variable. Only simple
// variables can receive input (the grammar takes no array element).
#include "converter/pass1/io_statements.h"
#include "converter/pass1/output.h"
#include "converter/pass1/statement_state.h"

namespace pass1 {

namespace {

int g_inputCount = 0;  // variables of the current INPUT so far

}  // namespace

void WritePrompt(const Pass1Value& prompt) { WriteFormat("PRINT %s;\n", prompt.text); }

void BeginInputList() { g_inputCount = 0; }

void WriteInput(const Pass1Value& variable) {
  WriteFormat("INPUT %s\n", variable.text);
  if (g_inputCount++ > 0) WriteText("* Single INPUT statement split into separate statements\n");
}

void WriteFileInput(const Pass1Value& variable) {
  WriteFormat("INPUT%c %c, %s\n", '#', FileNumberCharacter(), variable.text);
  if (g_inputCount++ > 0) WriteText("* Single INPUT# statement split into multiple statements\n");
}

bool WriteLineInput(const Pass1Value& variable) {
  if (variable.type == ValueType::Numeric) return false;
  WriteFormat("INPUT %s\n", variable.text);
  return true;
}

bool WriteFileLineInput(const Pass1Value& variable) {
  if (variable.type == ValueType::Numeric) return false;
  WriteFormat("INPUT%c %c, %s\n", '#', FileNumberCharacter(), variable.text);
  return true;
}

}  // namespace pass1
