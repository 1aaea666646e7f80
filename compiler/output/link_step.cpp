// The linker step after an OBJ compile of a main program: tavolink, the
// kit's linker, receives the DOS LINK command text as its one argument. It is
// started directly, never through a shell, so no text of the command can
// become a command of its own.
#include <cstdio>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/output/object_module.h"
#include "host/file_names.h"
#include "host/process.h"

namespace tavoc {

namespace {

constexpr const char* kLinkerProgram = "tavolink";

void Console(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The source name without its extension, directory kept: the name before
// the ".TAV" the driver found, from which NAME.OBJ was derived too.
std::string BaseName(const CompileState& state) {
  const std::string& source = state.SourceName;
  return source.substr(0, source.size() - host::ExtensionOf(source).size());
}

bool Start(const std::string& program, const std::string& commandText) {
  return host::RunChild(program, {commandText}).started;
}

}  // namespace

std::string LinkerCommandText(const CompileState& state) {
  const CompileOptions& options = state.options;
  std::string base = BaseName(state);
  std::string text = base;
  if (!options.ExtraObjects.empty()) text += "+" + options.ExtraObjects;
  return text + ",," + base + "," + options.LinkLibraries + ";";
}

bool RunLinker(CompileState& state) {
  const CompileOptions& options = state.options;
  std::string commandText = LinkerCommandText(state);
  bool started = false;
  if (!options.LinkerPath.empty()) {
    started = Start(options.LinkerPath + "/" + kLinkerProgram, commandText);
  } else {
    // Through PATH first, then the linker that came with this compiler.
    started = Start(kLinkerProgram, commandText);
    std::string beside = host::ExecutableDirectory();
    if (!started && !beside.empty()) started = Start(beside + "/" + kLinkerProgram, commandText);
  }
  if (started) return true;
  Console("Unable to find and/or load LINK.EXE\n");
  if (options.PauseAfterErrors) {
    Console("Press a key to continue\n");
    if (ReadKey(state) == 0) ReadKey(state);
  }
  return false;
}

}  // namespace tavoc
