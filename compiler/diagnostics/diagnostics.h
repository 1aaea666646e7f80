// The one message sink of the compiler, error and warning counting with the
// pause after errors, the status screen and its live counters.
#pragma once

#include <string_view>

namespace tavoc {

struct CompileState;

// Sends one message to the screen (or standard output), NAME.LST and the
// printer. `text` is given without line end (a trailing '\n' is ignored);
// `numbered` prefixes it with the current line number as "%.5d ".
void MessageOut(CompileState& state, std::string_view text, bool numbered);

// The current raw source line as a numbered message.
void EchoLine(CompileState& state);
// EchoLine unless ListAll already listed the line.
void EchoUnlessListed(CompileState& state);

// ErrorCount + 1, shown; with PauseAfterErrors waits for a key.
void CountError(CompileState& state);
// WarningCount + 1, shown.
void CountWarning(CompileState& state);

// The general answer to a malformed statement: echo, E013, count.
void SyntaxError(CompileState& state);

// An error of the common form: echo unless listed, the numbered message, count.
void ReportError(CompileState& state, std::string_view text);

// "<Press a key to continue>", then a wait for a key (and the second code of
// an extended key).
void PauseForKey(CompileState& state);
// Waits for one key code; -1 when no key can come.
int ReadKey(CompileState& state);

// Draws the status box and message window on a terminal, creates NAME.LST
// with DiskListing, takes the listing date, and asks the printer question.
void DrawStatusScreen(CompileState& state);
// The live counters in the status box.
void ShowLineNumber(CompileState& state);
void ShowCounters(CompileState& state);
// Gives the terminal back (cleared, cursor home) and closes NAME.LST and the printer.
void CloseDiagnostics(CompileState& state);
// After a fatal stop: gives the terminal back with the messages left on it,
// the cursor below the message window.
void LeaveScreenAfterStop(CompileState& state);

}  // namespace tavoc
