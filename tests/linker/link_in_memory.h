// Compiling TAVO source held in memory into object modules and linking them
// with tavolink's own library, without files: what B/OBJ and tavolink do,
// for the behaviour tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/frontend/compile_options.h"

namespace tavoc::testing {

struct ObjectBuild {
  bool built = false;          // compiled without errors and written
  std::string messages;        // the compiler's messages otherwise
  std::vector<uint8_t> module;
};

// The options a program of the program folders asks for: "REM OPTIONS: E
// DEC" lines, and the examples' "REM Compile with the E option".
CompileOptions OptionsOfSource(const std::string& source);

// Compiles `source` (named `sourceName`) with OBJ output.
ObjectBuild CompileToObject(std::string_view source, CompileOptions options, const std::string& sourceName);

// The EXE image of the same source built with B/EXE.
std::vector<uint8_t> CompileToExe(std::string_view source, CompileOptions options);

struct LinkResult {
  bool linked = false;
  std::string error;          // the linker's message otherwise
  std::vector<uint8_t> exe;
  std::string map;
};

// Links the modules (the first is the main program) as tavolink does.
LinkResult LinkModules(const std::vector<std::vector<uint8_t>>& modules,
                       const std::vector<std::vector<uint8_t>>& libraries = {});

// The load module of an MZ file: the bytes after its header.
std::vector<uint8_t> LoadModule(const std::vector<uint8_t>& exe);

}  // namespace tavoc::testing
