// Compiles TAVO source held in memory into a COM or EXE image and runs it
// in the emulated PC.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/compile_options.h"

namespace tavoc::testing {

struct ProgramRun {
  bool compiled = false;    // no compile error, no stop
  std::string messages;     // the compiler's messages when it did not compile
  bool exited = false;      // the program ended through DOS
  int exitCode = 0;
  std::string stop;         // how the run ended otherwise
  std::string output;       // everything the program wrote to the console
  // The output split at blanks and line ends.
  std::vector<std::string> Words() const;
};

// Output kinds a program is built as.
enum class Build { Com, Exe };

ProgramRun CompileAndRun(std::string_view source, const CompileOptions& options, Build build);

}  // namespace tavoc::testing
