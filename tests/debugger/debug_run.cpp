#include "tests/debugger/debug_run.h"

#include <sstream>

#include "compiler/frontend/compile_state.h"
#include "compiler/output/debug_file.h"
#include "compiler/output/image_writers.h"
#include "tests/support/compile_for_test.h"

namespace tavoc::testing {

DebugProgram CompileDebugProgram(const std::string& source, CompileOptions options) {
  DebugProgram program;
  auto compiled = CompileForTest(source, options);
  if (compiled.terminated || compiled.state->ErrorCount != 0) {
    for (const std::string& message : compiled.Messages()) program.errors += message + "\n";
    if (program.errors.empty()) program.errors = "terminated";
    return program;
  }
  CompileState& state = *compiled.state;
  program.image = options.OutputKind == kOutputCom ? state.code.ComImage : BuildExeImage(state);
  if (options.DebugInfo) {
    WriteDebugVariables(state);
    program.debugFile = state.DebugRecords;
  }
  return program;
}

DebugRun RunWithDebugger(const std::string& source, CompileOptions options,
                         emulator::DebuggerSettings settings, const std::string& commands) {
  DebugRun run;
  options.DebugInfo = 1;
  DebugProgram program = CompileDebugProgram(source, options);
  if (!program.errors.empty()) {
    run.compileErrors = program.errors;
    return run;
  }
  emulator::DebugInfo info;
  std::string error;
  if (!emulator::ParseDebugInfo(program.debugFile, info, &error)) {
    run.attachError = error;
    return run;
  }
  emulator::AttachSource(info, source);

  emulator::DosMachine machine;
  if (!machine.LoadImage(program.image, options.OutputKind == kOutputCom ? "PROG.COM" : "PROG.EXE", "",
                         &error)) {
    run.attachError = error;
    return run;
  }
  std::ostringstream trace, out;
  std::istringstream input(commands);
  settings.traceOut = &trace;
  settings.out = &out;
  settings.commands = &input;
  settings.echoCommands = true;
  emulator::Debugger debugger(machine, std::move(info), settings);
  if (!debugger.Attach(&run.attachError)) return run;
  run.result = machine.Run(50'000'000);
  debugger.Finish(run.result);
  run.trace = trace.str();
  run.out = out.str();
  run.screen = machine.ScreenText();
  return run;
}

}  // namespace tavoc::testing
