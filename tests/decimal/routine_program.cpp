#include "tests/decimal/routine_program.h"

#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_program.h"
#include "compiler/output/image_writers.h"

namespace tavoc::testing {

namespace {

CompileOptions DecimalOptions(uint16_t outputKind) {
  CompileOptions options = TestOptions();
  options.DecimalMath = 1;
  options.ExtendedMath = 1;
  options.OutputKind = outputKind;
  return options;
}

}  // namespace

RoutineProgram::RoutineProgram(uint16_t outputKind)
    : compiled_(CompileForTest("", LinesOnly(DecimalOptions(outputKind)))) {}

uint16_t RoutineProgram::Allocate(uint16_t bytes) {
  DataSegment& data = state().data;
  uint16_t address = data.DataTop;
  for (uint16_t i = 0; i < bytes; ++i) data.SetByte(static_cast<uint16_t>(address + i), 0);
  data.DataTop = static_cast<uint16_t>(data.DataTop + bytes);
  return address;
}

void RoutineProgram::StoreDecimal(uint16_t address, int64_t value) {
  for (int i = 0; i < 8; ++i) {
    state().data.SetByte(static_cast<uint16_t>(address + i),
                         static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  }
}

void RoutineProgram::StoreText(uint16_t address, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    state().data.SetByte(static_cast<uint16_t>(address + i), static_cast<uint8_t>(text[i]));
  }
  state().data.SetByte(static_cast<uint16_t>(address + text.size()), 0);
}

void RoutineProgram::JumpBack(uint32_t target) {
  uint32_t next = CodePosition() + static_cast<uint32_t>(Op("jmp r16").Length());
  Emit(state(), Op("jmp r16"), static_cast<uint16_t>(target - next));
}

bool RoutineProgram::Run(std::string* stop, uint64_t instructionBound) {
  CompileState& s = state();
  if (compiled_.terminated || s.ErrorCount != 0) {
    *stop = "the set-up compile failed";
    return false;
  }
  FinishCompile(s);
  std::vector<uint8_t> image = s.options.OutputKind == kOutputCom ? s.code.ComImage : BuildExeImage(s);
  std::string error;
  if (!machine_.LoadImage(image, s.options.OutputKind == kOutputCom ? "DECIMAL.COM" : "DECIMAL.EXE", "",
                          &error)) {
    *stop = "load: " + error;
    return false;
  }
  emulator::RunResult result = machine_.Run(instructionBound);
  instructions_ = result.instructions;
  *stop = std::string(emulator::StopReasonName(result.reason)) + " " + result.message;
  return result.reason == emulator::StopReason::Exited;
}

int64_t RoutineProgram::Decimal(uint16_t address) const {
  uint64_t value = 0;
  std::vector<uint8_t> bytes = machine_.ReadBytes(machine_.DataSegment(), address, 8);
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[static_cast<size_t>(i)];
  return static_cast<int64_t>(value);
}

uint16_t RoutineProgram::Word(uint16_t address) const { return machine_.DataWord(address); }

std::string RoutineProgram::Text(uint16_t address, size_t length) const {
  std::vector<uint8_t> bytes = machine_.ReadBytes(machine_.DataSegment(), address, length);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tavoc::testing
