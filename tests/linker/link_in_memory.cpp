/*
 * Takes TAVO source through the compiler and tavolink's library in memory, handing back results as
 * plain structs. CompileToObject yields the module bytes that LinkModules reads and links into an
 * MZ file, while CompileToExe builds the EXE directly from source. LoadModule strips the header
 * from either, so the two images can be compared.
 */
#include "tests/linker/link_in_memory.h"

#include "compiler/frontend/compile_state.h"
#include "compiler/output/object_module.h"
#include "linker/link.h"
#include "linker/link_error.h"
#include "tests/support/compile_for_test.h"
#include "tests/support/golden_folder.h"

namespace tavoc::testing {

CompileOptions OptionsOfSource(const std::string& source) {
  CompileOptions options = OptionsOfRemarks(source);
  // Found anywhere in the text, and added to whatever OptionsOfRemarks returned.
  if (source.find("with the E option") != std::string::npos) options.ExtendedMath = 1;
  return options;
}

ObjectBuild CompileToObject(std::string_view source, CompileOptions options, const std::string& sourceName) {
  options.OutputKind = kOutputObj;
  TestRun run;
  run.options = options;
  run.sourceName = sourceName;
  TestCompile compiled = CompileForTest(source, run);
  ObjectBuild build;
  // Gathered before the error check, so a failed build returns with its messages, `built` false
  // and an empty module.
  for (const std::string& line : compiled.Messages()) build.messages += line + "\n";
  if (compiled.terminated || compiled.state->ErrorCount != 0) return build;
  build.module = BuildObjModule(*compiled.state);
  build.built = true;
  return build;
}

std::vector<uint8_t> CompileToExe(std::string_view source, CompileOptions options) {
  options.OutputKind = kOutputExe;
  std::string messages;
  return CompileImage(std::string(source), options, &messages);
}

LinkResult LinkModules(const std::vector<std::vector<uint8_t>>& modules,
                       const std::vector<std::vector<uint8_t>>& libraries) {
  LinkResult result;
  try {
    std::vector<tavolink::ObjectModule> objects;
    for (size_t k = 0; k < modules.size(); ++k) {
      // Starts at 0 for each module, since every one has its own buffer.
      size_t offset = 0;
      objects.push_back(tavolink::ReadObjectModule(modules[k], offset, "MODULE" + std::to_string(k + 1) + ".OBJ"));
    }
    std::vector<tavolink::Library> read;
    for (size_t k = 0; k < libraries.size(); ++k) {
      read.push_back(tavolink::ReadLibrary("LIBRARY" + std::to_string(k + 1) + ".LIB", libraries[k]));
    }
    tavolink::Program program = tavolink::Link(std::move(objects), read);
    result.exe = tavolink::BuildMzFile(program);
    result.map = tavolink::MapText(program);
    // Set last: a LinkError thrown by any step above leaves `linked` false and its message in
    // `error`.
    result.linked = true;
  } catch (const tavolink::LinkError& error) {
    result.error = error.message;
  }
  return result;
}

// Bytes 8 and 9 hold the header size, low byte first, in 16-byte paragraphs: 20 00 means 32 * 16 =
// 512 bytes to drop. Data shorter than the 28-byte MZ header, or a header size beyond the end,
// gives an empty result.
std::vector<uint8_t> LoadModule(const std::vector<uint8_t>& exe) {
  if (exe.size() < 0x1C) return {};
  size_t header = static_cast<size_t>(exe[8] | exe[9] << 8) * 16;
  if (header > exe.size()) return {};
  return std::vector<uint8_t>(exe.begin() + static_cast<long>(header), exe.end());
}

}  // namespace tavoc::testing
