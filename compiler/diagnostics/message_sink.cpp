// The message sink: every diagnostic goes to the screen (or standard
// output), the transcript, and the active listings (NAME.LST, printer).
#include <cstdio>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/listing.h"
#include "compiler/diagnostics/screen.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

namespace {

std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string LineNumberPrefix(uint16_t lineNumber) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%.5d ", static_cast<int>(lineNumber));
  return prefix;
}

void MessageOut(CompileState& state, std::string_view text, bool numbered) {
  DiagnosticsState& sink = state.diagnostics;
  text = WithoutLineEnd(text);
  std::string prefix = numbered ? LineNumberPrefix(state.LineNumber) : std::string();
  sink.Transcript.push_back(prefix + std::string(text));

  WriteToListings(state, prefix, text);

  // The screen shows at most one line per message; standard output gets it
  // in full. On a terminal, a message sent before the box is drawn (a debug
  // or listing file that cannot be created) or after it is gone is a plain
  // line too, so it is not lost.
  if (ScreenDrawn(state)) {
    WriteWindowLine(state, ScreenLine(prefix, text, numbered));
  } else if (sink.PlainOutput || sink.screen) {
    std::string line = prefix + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

void EchoLine(CompileState& state) { MessageOut(state, state.tokens.RawLine, true); }

void EchoUnlessListed(CompileState& state) {
  if (!state.options.ListAll) EchoLine(state);
}

void ReportError(CompileState& state, std::string_view text) {
  EchoUnlessListed(state);
  MessageOut(state, text, true);
  CountError(state);
}

void SyntaxError(CompileState& state) { ReportError(state, "      ** E013 ** Syntax Error"); }

void CountError(CompileState& state) {
  ++state.ErrorCount;
  ShowCounters(state);
  if (state.options.PauseAfterErrors) PauseForKey(state);
}

void CountWarning(CompileState& state) {
  ++state.WarningCount;
  ShowCounters(state);
}

int ReadKey(CompileState& state) {
  DiagnosticsState& sink = state.diagnostics;
  if (sink.keyboard) return sink.keyboard->ReadKey();
  if (sink.PendingKeys.empty()) return -1;
  int key = sink.PendingKeys.front();
  sink.PendingKeys.pop_front();
  return key;
}

// An extended key arrives as a 0 code followed by its scan code; the second
// code is read only after a 0, so typed-ahead keys keep their meaning.
void PauseForKey(CompileState& state) {
  MessageOut(state, "<Press a key to continue>", false);
  if (ReadKey(state) == 0) ReadKey(state);
}

}  // namespace tavoc
