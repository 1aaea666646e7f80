// Fuzz target of the compiler's front end and code generator: the input's
// first byte chooses the options, the rest is TAVO source text compiled in
// memory through the whole order of a compile (no files are written), and
// an OBJ build into its object module.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/diagnostics/terminate.h"
#include "compiler/output/object_module.h"
#include "fuzz/fuzz_target.h"
#include "tests/support/compile_for_test.h"

namespace {

// What each bit of the option byte switches on; bits 4 and 5 pick the
// output kind (COM, EXE, OBJ; the fourth value is COM again).
tavoc::CompileOptions OptionsFromByte(uint8_t byte) {
  tavoc::CompileOptions options = tavoc::testing::TestOptions();
  options.ListAll = byte & 0x01;
  options.ExtendedMath = (byte >> 1) & 0x01;
  options.DecimalMath = (byte >> 2) & 0x01;
  options.DebugInfo = (byte >> 3) & 0x01;
  options.OutputKind = ((byte >> 4) & 0x03) % 3;
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  tavoc::testing::TestRun run;
  run.options = OptionsFromByte(data[0]);
  run.dateText = "Mon Dec 21 10:55:22 2026";  // the same listing on every run
  // Bit 6 lowers the symbol memory, so that the out-of-memory stops are reached.
  if (data[0] & 0x40) run.symbolMemoryLimit = 2048;
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  // Terminate's stop (CompileTerminated) is caught inside CompileForTest.
  tavoc::testing::TestCompile compiled = tavoc::testing::CompileForTest(source, run);
  // An OBJ build is also made into its object module (in memory), whose
  // table limits end it through Terminate too.
  tavoc::CompileState& state = *compiled.state;
  if (!compiled.terminated && state.ErrorCount == 0 && state.options.OutputKind == tavoc::kOutputObj) {
    try {
      tavoc::BuildObjModule(state);
    } catch (const tavoc::CompileTerminated&) {
    }
  }
  return 0;
}
