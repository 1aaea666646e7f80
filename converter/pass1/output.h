// NAME.TMP, the pass-1 output: every translation rule, the scanner's
// warnings and the syntax-error lines are written here, in the order in
// which the parser recognises the pieces of a statement.
#pragma once

#include <string>
#include <string_view>

namespace host {
class TextWriter;
}

namespace pass1 {

// Sends the output to a file (CR LF line ends) ...
void SetOutputFile(host::TextWriter* writer);
// ... or collects it in memory (for tests); TakeCapturedOutput returns and clears it.
void CaptureOutput();
std::string TakeCapturedOutput();

// While a diversion is set, the output (held output included, when it is
// released) goes to `target` instead; nullptr ends the diversion. The
// extended translations write the program's lines there and then the
// whole output in its order.
void DivertOutput(std::string* target);

void WriteText(std::string_view text);
// Ends a line left open by text written without a newline (a byte of 128 or
// above copied by the scanner), so that the next line is a line of its own.
void StartNewLine();
void WriteFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Holding: while held, the output collects in memory, so that a rule can
// decide after a piece is parsed whether its lines are written at all
// (RANDOMIZE TIMER writes none of the TIMER function's lines).
// TakeHeldOutput ends the hold and returns what was collected;
// ReleaseHeldOutput ends it and writes the collected lines (after a syntax
// error, so that nothing written in the meantime is lost).
void BeginHeldOutput();
std::string TakeHeldOutput();
void ReleaseHeldOutput();

// Ends pass 1 at once with `exitCode` after closing NAME.TMP (the fatal
// scanner and symbol-list failures); the terminal is restored at exit.
[[noreturn]] void ExitPass1(int exitCode);

}  // namespace pass1
