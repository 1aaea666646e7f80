#include "converter/pass1/translator.h"

#include <cstdio>
#include <cstring>

#include "converter/extend/extend.h"
#include "converter/pass1/arrays.h"
#include "converter/pass1/control_statements.h"
#include "converter/pass1/name_mapping.h"
#include "converter/pass1/output.h"
#include "converter/pass1/program_lines.h"
#include "converter/pass1/progress_box.h"
#include "converter/pass1/scanner_actions.h"
#include "converter/pass1/statement_state.h"
#include "converter/pass1/symbol_list.h"
#include "converter/pass1/temporaries.h"
#include "host/file_names.h"
#include "host/text_file.h"
#include "parser.hpp"
#include "scanner.hpp"

namespace pass1 {

namespace {

// The text of NAME.BAS as the host reads DOS text: CR LF as LF, Ctrl-Z as end.
bool ReadProgramText(const std::string& name, std::string& text) { return host::ReadWholeText(name, text); }

}  // namespace

int ScannerLineCount(yyscan_t scanner) { return pass1_get_extra(scanner)->lineCount; }

int ScannerTokenLine(yyscan_t scanner) { return pass1_get_extra(scanner)->tokenLine; }

const char* ScannerProgramLine(yyscan_t scanner) { return pass1_get_extra(scanner)->programLine; }

void TranslateProgram(std::string_view text) {
  ScannerState state;
  yyscan_t scanner = nullptr;
  if (pass1_lex_init_extra(&state, &scanner) != 0) {
    std::fprintf(stderr, "yylex: %s\n", "out of memory");
    ExitPass1(kExitFailure);
  }
  // GW-BASIC takes a last line without a line end; the extended
  // translations give it one, so that its last statement ends.
  std::string ended;
  if (ExtendedTranslation()) NoteProgramText(text);
  if (ExtendedTranslation()) NoteFileStatements(text);
  if (ExtendedTranslation()) NoteGraphicsView(text);
  if (ExtendedTranslation() && !text.empty() && text.back() != '\n') {
    ended = std::string(text) + "\n";
    text = ended;
  }
  YY_BUFFER_STATE buffer = pass1__scan_bytes(text.data(), static_cast<int>(text.size()), scanner);
  ClearPendingReleases();
  CollectProgramLines(text);
  FindEventTraps(text);
  FindErrorTraps(text);
  FindDataReads(text);
  // With the extended translations the DIM and DATA lines go in front of
  // the program and the helper subroutines after it.
  std::string program;
  if (ExtendedTranslation()) DivertOutput(&program);
  pass1_parse(scanner);
  ReleaseHeldOutput();
  if (ExtendedTranslation()) WriteClosingAtEnd();
  if (ExtendedTranslation()) {
    DivertOutput(nullptr);
    WriteText(PrologueText(DeclaredArrayLines()));
    WriteText(ArrayBoundLines());
    WriteText(program);
    WriteText(EpilogueText());
  }
  pass1__delete_buffer(buffer, scanner);
  pass1_lex_destroy(scanner);
}

std::string LabelFileText() {
  std::string text;
  for (const SymbolEntry* entry = FirstSymbol(); entry != nullptr; entry = entry->next) {
    if (std::strchr(entry->name, ':') == nullptr) continue;
    text += entry->name;
    text += '\n';
  }
  return text;
}

void ResetTranslator() {
  ClearSymbolList();
  ClearDeclaredTypes();
  ClearArrayTable();
  FreeAllTemporaries();
  ClearPendingReleases();
  ClearLoopStacks();
  ClearStatementState();
  ClearExtendedState();
  ClearProgramLines();
}

// Opens the files, shows the progress box, parses, then writes NAME.LBL.
// Files that cannot be read or written end the pass with exit code 1 and a
// message on standard error (only NAME.LBL has its own exit code, 99).
int RunPass1(const std::string& basName, const std::string& tmpName, const std::string& lblName) {
  std::string found = host::FindExistingFile(basName);
  std::string text;
  if (!ReadProgramText(found.empty() ? basName : found, text)) {
    std::fprintf(stderr, "Error opening file '%s'\n", basName.c_str());
    return kExitFailure;
  }
  // Neither output may land on the program it reads, nor NAME.LBL on NAME.TMP.
  host::InputFiles inputs;
  inputs.Add(found.empty() ? basName : found);
  host::TextWriter output;
  if (output.Create(tmpName, inputs) != host::OutputPlace::kFree) {
    std::fprintf(stderr, "Error opening file '%s'\n", tmpName.c_str());
    if (!output.ClashingInput().empty())
      std::fprintf(stderr, "%s\n", host::SameFileText(tmpName, output.ClashingInput()).c_str());
    return kExitFailure;
  }
  inputs.Add(tmpName);
  // Every exit with NAME.TMP open closes it first (ExitPass1).
  output.CollectWrites();
  SetOutputFile(&output);
  BeginProgressBox();

  TranslateProgram(text);

  SetOutputFile(nullptr);
  bool written = output.Close();
  EndProgressBox();
  if (!written) {
    std::fprintf(stderr, "Error writing file '%s'\n", tmpName.c_str());
    return kExitFailure;
  }

  host::TextWriter labels;
  if (labels.Create(lblName, inputs) != host::OutputPlace::kFree) {
    if (!labels.ClashingInput().empty())
      std::fprintf(stderr, "%s\n", host::SameFileText(lblName, labels.ClashingInput()).c_str());
    return kExitNoLabelFile;
  }
  labels.Write(LabelFileText());
  if (!labels.Close()) {
    std::fprintf(stderr, "Error writing file '%s'\n", lblName.c_str());
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace pass1
