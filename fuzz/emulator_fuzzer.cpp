// Fuzz target of the emulator: the input is a program image (a COM image, or
// an EXE when it starts with "MZ") run for a small number of instructions on
// a fresh machine whose drive C: is an empty scratch folder. After the run,
// nothing may have appeared beside that folder: drive C: is all a program
// can reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator/dos_machine.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_directory.h"

namespace {

// Enough for loops, file and screen services, small enough for many runs a second.
constexpr uint64_t kInstructionBound = 200'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scratch folder holds only C, the machine's drive.
  static const fuzz::ScratchDirectory directory;
  directory.Clear();
  const std::string root = directory.File("C");
  std::filesystem::create_directory(root);

  emulator::DosMachine machine;
  if (!machine.SetRoot(root)) std::abort();
  machine.SetDateTime(emulator::DateTime{2026, 12, 21, 10, 55, 22});
  machine.SetKeys("Y1\r{F1}");
  std::string error;
  if (machine.LoadImage(std::vector<uint8_t>(data, data + size), "FUZZ.COM", "A B", &error))
    machine.Run(kInstructionBound);
  // A file or folder beside C: means a program reached outside its drive.
  if (directory.EntryCount() != 1) std::abort();
  return 0;
}
