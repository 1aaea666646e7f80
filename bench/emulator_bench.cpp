// Speed of the emulated PC: emulated instructions per second on a
// compute-heavy program shaped like compiled code, and the cost of starting
// a machine (construction, load, a run of a tiny program).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "emulator/dos_machine.h"

namespace {

std::vector<uint8_t> ReadProgram(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// mov ax,4C00h / int 21h
const std::vector<uint8_t> kTinyProgram = {0xB8, 0x00, 0x4C, 0xCD, 0x21};

void EmulatedInstructions(benchmark::State& state) {
  std::vector<uint8_t> program = ReadProgram(COMPUTE_PROGRAM);
  emulator::DosMachine machine;
  uint64_t instructions = 0;
  for (auto _ : state) {
    std::string error;
    if (!machine.LoadImage(program, "COMPUTE.COM", "", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    emulator::RunResult result = machine.Run(0);
    if (result.reason != emulator::StopReason::Exited) {
      state.SkipWithError(result.message.c_str());
      return;
    }
    instructions += result.instructions;
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
}
BENCHMARK(EmulatedInstructions)->Unit(benchmark::kMillisecond)->UseRealTime();

// A new machine for every program, as a test that builds its own would.
void StartNewMachine(benchmark::State& state) {
  for (auto _ : state) {
    emulator::DosMachine machine;
    std::string error;
    machine.LoadImage(kTinyProgram, "TINY.COM", "", &error);
    benchmark::DoNotOptimize(machine.Run(1000));
  }
}
BENCHMARK(StartNewMachine)->Unit(benchmark::kMicrosecond);

// One machine reused: load and run again.
void ReuseMachine(benchmark::State& state) {
  emulator::DosMachine machine;
  for (auto _ : state) {
    std::string error;
    machine.LoadImage(kTinyProgram, "TINY.COM", "", &error);
    benchmark::DoNotOptimize(machine.Run(1000));
  }
}
BENCHMARK(ReuseMachine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
