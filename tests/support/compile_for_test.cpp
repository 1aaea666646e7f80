/*
 * Runs the compiler inside the test process on source text held in memory. A TestRun supplies the
 * options, limits and keys; the TestCompile that comes back owns the finished state and tells
 * whether the compile was terminated.
 */
#include "tests/support/compile_for_test.h"

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_program.h"

namespace tavoc::testing {

CompileOptions TestOptions() {
  CompileOptions options;
  // Keeps a compile from reaching PauseForKey after its lines are done.
  options.PauseAfterErrors = 0;
  return options;
}

TestRun LinesOnly(const CompileOptions& options) {
  TestRun run;
  run.options = options;
  // Skips FinishCompile, leaving the state as the last line left it.
  run.finish = false;
  return run;
}

// The same order as the driver, minus the output files.
TestCompile CompileForTest(std::string_view source, const TestRun& run) {
  TestCompile result;
  result.state = std::make_unique<CompileState>();
  CompileState& state = *result.state;
  state.options = run.options;
  state.SourceName = run.sourceName;
  state.source.OpenText(std::string(source));
  state.symbols.MemoryLimit = run.symbolMemoryLimit;
  state.diagnostics.PendingKeys = run.keys;
  state.diagnostics.CapturePrinter = run.capturePrinter;
  state.diagnostics.DateText = run.dateText;
  try {
    BeginCompile(state);
    DrawStatusScreen(state);
    CompileAllLines(state);
    if (run.finish) {
      FinishCompile(state);
      if (state.options.PauseAfterErrors) PauseForKey(state);
    }
    CloseDiagnostics(state);
  } catch (const CompileTerminated& stop) {
    // Termination is a result, not a test failure; diagnostics are closed here too.
    result.terminated = true;
    result.exitCode = stop.exitCode;
    CloseDiagnostics(state);
  }
  return result;
}

TestCompile CompileForTest(std::string_view source, const CompileOptions& options) {
  TestRun run;
  run.options = options;
  return CompileForTest(source, run);
}

}  // namespace tavoc::testing
