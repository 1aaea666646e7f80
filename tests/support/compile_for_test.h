// Compiles TAVO source text held in memory, without a terminal, a keyboard
// or any file, and hands back the whole compile state for inspection:
// tokens, symbols, data segment, code and every message line.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/compile_state.h"

namespace tavoc::testing {

// Options as a test usually wants them: no pause after errors.
CompileOptions TestOptions();

struct TestRun {
  CompileOptions options = TestOptions();
  std::deque<int> keys;                // answers to key waits (none: waits return at once)
  std::string sourceName = "TEST.TAV";  // output names derive from it
  bool finish = true;                  // run the end phase (references, exit sequence)
  size_t symbolMemoryLimit = static_cast<size_t>(-1);  // reaches E010 and E011 when lowered
  bool capturePrinter = true;          // printer text goes to diagnostics.PrinterText
  std::string dateText;                // listing date (empty: the local clock)
};

struct TestCompile {
  std::unique_ptr<CompileState> state;
  bool terminated = false;  // the compile stopped through Terminate
  int exitCode = 0;         // its exit code

  const std::vector<std::string>& Messages() const { return state->diagnostics.Transcript; }
};

// A run that stops after the last line, before the end phase, so the last
// line's tokens are still there to look at.
TestRun LinesOnly(const CompileOptions& options = TestOptions());

TestCompile CompileForTest(std::string_view source, const TestRun& run);
TestCompile CompileForTest(std::string_view source, const CompileOptions& options = TestOptions());

}  // namespace tavoc::testing
