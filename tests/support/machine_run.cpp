#include "tests/support/machine_run.h"

namespace tavoc::testing {

ImageRun RunImageIn(emulator::DosMachine& machine, const std::vector<uint8_t>& image, const std::string& dosName,
                    uint64_t bound, const std::string& arguments) {
  ImageRun run;
  std::string error;
  if (!machine.LoadImage(image, dosName, arguments, &error)) {
    run.stop = "not loaded: " + error;
    return run;
  }
  emulator::RunResult result = machine.Run(bound);
  run.exited = result.reason == emulator::StopReason::Exited;
  run.exitCode = result.exitCode;
  run.stop = std::string(emulator::StopReasonName(result.reason)) + " " + result.message;
  return run;
}

}  // namespace tavoc::testing
