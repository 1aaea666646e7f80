// Instructions run one after the other within one Run: the core carries
// state from one to the next (flags worked out only when read, runs of
// decoded instructions entered once, jumps that keep their destination's
// entry), which single steps never see. The lockstep engine runs each Run
// twice, in single steps against libx86emu and in one go, and reports any
// difference; these streams put flag-setting and flag-reading instructions
// side by side in every order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "emulator/cpu/cpu_engine.h"
#include "emulator/cpu/memory.h"
#include "tests/cpu/cpu_fixture.h"

namespace cpu_test {
namespace {

using emulator::Register;
using emulator::RunEnd;

constexpr uint16_t kDataSegment = 0x2000;
constexpr uint16_t kStackSegment = 0x3000;

// Our core alone and the lockstep engine, each on its own memory, from one state.
struct Engines {
  emulator::Memory memory;
  RecordingHost host;
  std::unique_ptr<emulator::CpuEngine> cpu;

  explicit Engines(bool lockstep)
      : cpu(lockstep ? emulator::MakeLockstepEngine(memory, host) : emulator::MakeCpu8086Engine(memory, host)) {
    host.cpu = cpu.get();
  }
  void Start(const std::vector<uint8_t>& code, const uint16_t (&registers)[8], uint16_t flags) {
    memory.Clear();
    memory.WriteBlock(kCodeSegment, kCodeOffset, code.data(), code.size());
    cpu->Reset();
    const Register order[] = {Register::AX, Register::BX, Register::CX, Register::DX,
                              Register::SI, Register::DI, Register::BP, Register::SP};
    for (int k = 0; k < 8; ++k) cpu->Set(order[k], registers[k]);
    cpu->Set(Register::Flags, flags);
    cpu->Set(Register::CS, kCodeSegment);
    cpu->Set(Register::IP, kCodeOffset);
    cpu->Set(Register::DS, kDataSegment);
    cpu->Set(Register::ES, kDataSegment);
    cpu->Set(Register::SS, kStackSegment);
  }
};

// A random instruction that sets or reads flags (or moves data between
// them), with register operands other than SP, memory operands at
// [BX+d8] in the data segment.
void AddInstruction(std::mt19937& random, std::vector<uint8_t>& code) {
  auto byte = [&] { return static_cast<uint8_t>(random()); };
  auto reg = [&] {
    uint8_t r;
    do r = static_cast<uint8_t>(random() % 8);
    while (r == 4);
    return r;
  };
  auto registers = [&](uint8_t field) { return static_cast<uint8_t>(0xC0 | field << 3 | reg()); };
  const uint8_t operation = static_cast<uint8_t>(random() % 8);
  switch (random() % 22) {
    case 0: code.insert(code.end(), {static_cast<uint8_t>(operation << 3 | (random() % 4)), registers(reg())}); break;
    case 1: code.insert(code.end(), {static_cast<uint8_t>(operation << 3 | 4), byte()}); break;
    case 2: code.insert(code.end(), {static_cast<uint8_t>(operation << 3 | 5), byte(), byte()}); break;
    case 3: code.insert(code.end(), {0x83, registers(operation), byte()}); break;
    case 4: code.insert(code.end(), {0x81, registers(operation), byte(), byte()}); break;
    case 5: code.insert(code.end(), {0x80, static_cast<uint8_t>(0xC0 | operation << 3 | (random() % 8)), byte()}); break;
    case 6: code.insert(code.end(), {static_cast<uint8_t>(operation << 3 | (random() % 4)),
                                     static_cast<uint8_t>(0x47 | (random() % 8) << 3), byte()});
            break;  // ALU with [BX+d8]
    case 7: code.insert(code.end(), {0x83, static_cast<uint8_t>(0x47 | operation << 3), byte(), byte()}); break;
    case 8: code.push_back(static_cast<uint8_t>((random() % 2 ? 0x40 : 0x48) | reg())); break;  // INC, DEC r16
    case 9: code.insert(code.end(), {0xFE, static_cast<uint8_t>(0xC0 | (random() % 2) << 3 | (random() % 8))}); break;
    case 10: code.push_back(static_cast<uint8_t>(0xF5 + (random() % 3 == 0 ? 0 : 3 + random() % 2))); break;  // CMC CLC STC
    case 11: {  // shift or rotate by 1 (not /6), of a register or [BX+d8]
      uint8_t kind = static_cast<uint8_t>(random() % 8);
      if (kind == 6) kind = 4;
      if (random() % 2)
        code.insert(code.end(), {static_cast<uint8_t>(0xD0 | (random() % 2)), registers(kind)});
      else
        code.insert(code.end(), {0xD1, static_cast<uint8_t>(0x47 | kind << 3), byte()});
      break;
    }
    case 12: code.insert(code.end(), {static_cast<uint8_t>(0x84 | (random() % 2)), registers(reg())}); break;  // TEST
    case 13: code.insert(code.end(), {0x9C, static_cast<uint8_t>(0x58 | reg())}); break;  // PUSHF; POP r16
    case 14: code.push_back(0x9F); break;  // LAHF
    case 15: code.push_back(0x9E); break;  // SAHF
    case 16: code.insert(code.end(), {static_cast<uint8_t>(0x70 | (random() % 16)), 0x01, 0x90}); break;  // Jcc over a NOP
    case 17: code.insert(code.end(), {0xF7, registers(4 + random() % 4)}); break;  // MUL, IMUL, DIV, IDIV r16
    case 18: code.insert(code.end(), {0xF7, registers(2 + random() % 2)}); break;  // NOT, NEG r16
    case 19: code.push_back(random() % 2 ? 0x27 : 0x37); break;  // DAA, AAA (read AF and CF)
    case 20: code.insert(code.end(), {static_cast<uint8_t>(0xB8 | reg()), byte(), byte()}); break;  // MOV r16,imm
    default: code.insert(code.end(), {0x8B, registers(reg())}); break;  // MOV r16,r16
  }
}

// Streams of 16 random instructions and a HLT, from random registers and
// flags: no difference between single steps, one run and libx86emu.
TEST(RunsTest, RandomFlagStreamsAgreeInStepsAndInOneRun) {
  std::mt19937 random(29);
  Engines lockstep(true);
  for (int stream = 0; stream < 1500; ++stream) {
    std::vector<uint8_t> code;
    for (int k = 0; k < 16; ++k) AddInstruction(random, code);
    code.push_back(0xF4);  // HLT
    uint16_t registers[8];
    for (uint16_t& value : registers) value = static_cast<uint16_t>(random());
    registers[7] = 0xFFF0;
    uint16_t flags = static_cast<uint16_t>(random() & 0x0CD5);
    lockstep.Start(code, registers, flags);
    RunEnd end = lockstep.cpu->Run(100);
    std::string bytes;
    for (uint8_t value : code) bytes += " " + std::to_string(value);
    ASSERT_EQ(end, RunEnd::Halted) << lockstep.cpu->DifferenceReport() << "\n  code:" << bytes;
  }
}

// The state a stream leaves is the same whether the core runs it in one
// Run, one instruction per Run, or stops at every count in between.
TEST(RunsTest, AStreamEndsTheSameWhereverItsRunsEnd) {
  std::mt19937 random(1986);
  Engines whole(false), parts(false);
  for (int stream = 0; stream < 300; ++stream) {
    std::vector<uint8_t> code;
    for (int k = 0; k < 16; ++k) AddInstruction(random, code);
    code.push_back(0xF4);
    uint16_t registers[8];
    for (uint16_t& value : registers) value = static_cast<uint16_t>(random());
    registers[7] = 0xFFF0;
    uint16_t flags = static_cast<uint16_t>(random() & 0x0CD5);
    whole.Start(code, registers, flags);
    parts.Start(code, registers, flags);
    ASSERT_EQ(whole.cpu->Run(100), RunEnd::Halted);
    // Runs of 1, 2, 3, ... instructions until the HLT.
    RunEnd end = RunEnd::Budget;
    for (uint64_t budget = 1; end == RunEnd::Budget; budget = budget % 5 + 1) end = parts.cpu->Run(budget);
    ASSERT_EQ(end, RunEnd::Halted);
    EXPECT_EQ(parts.cpu->InstructionCount(), whole.cpu->InstructionCount());
    for (Register reg : {Register::AX, Register::BX, Register::CX, Register::DX, Register::SI, Register::DI,
                         Register::BP, Register::SP, Register::IP, Register::Flags})
      ASSERT_EQ(parts.cpu->Get(reg), whole.cpu->Get(reg)) << "stream " << stream << " register " << static_cast<int>(reg);
    ASSERT_EQ(parts.memory.ReadBlock(kStackSegment, 0xFF00, 0x100), whole.memory.ReadBlock(kStackSegment, 0xFF00, 0x100));
    ASSERT_EQ(parts.memory.ReadBlock(kDataSegment, 0, 0x10000), whole.memory.ReadBlock(kDataSegment, 0, 0x10000));
  }
}

// A loop that patches its own first instruction every time round, so that
// its run is decoded again each time: the cache fills up and starts again
// many times over, and no run is ever found in a stale place.
TEST(RunsTest, CodeDecodedAgainAndAgainFillsTheCacheManyTimes) {
  const std::vector<uint8_t> code = {0xB8, 0x00, 0x00,                // 0100 mov ax,0
                                     0x83, 0x06, 0x01, 0x01, 0x01,    // 0103 add word [0101h],1
                                     0x49,                            // 0108 dec cx
                                     0x75, 0xF5,                      // 0109 jnz 0100h
                                     0xF4};                           // 010B hlt
  const uint16_t registers[8] = {0, 0, 20000, 0, 0, 0, 0, 0xFFF0};
  for (bool lockstep : {false, true}) {
    Engines engines(lockstep);
    engines.Start(code, registers, 0x0002);
    engines.cpu->Set(Register::DS, kCodeSegment);
    ASSERT_EQ(engines.cpu->Run(1'000'000), RunEnd::Halted) << engines.cpu->DifferenceReport();
    EXPECT_EQ(engines.cpu->Get(Register::AX), 19999) << "the last pass ran mov ax,19999";
    EXPECT_EQ(engines.cpu->InstructionCount(), 4u * 20000 + 1);
  }
}

// A jump to bytes that are no 8086 instruction stops there; once the bytes
// are an instruction, the same jump (kept decoded) reaches it.
TEST(RunsTest, JumpToNoInstructionThenToAnInstruction) {
  Engines engines(false);
  const uint16_t registers[8] = {0, 0, 0, 0, 0, 0, 0, 0xFFF0};
  engines.Start({0xEB, 0x01,   // 0100 jmp 0103h
                 0x90,         // 0102 nop
                 0x0F},        // 0103 (POP CS: not run)
                registers, 0x0002);
  ASSERT_EQ(engines.cpu->Run(10), RunEnd::IllegalInstruction);
  EXPECT_EQ(engines.cpu->Get(Register::IP), 0x0103);
  engines.memory.SetByte(kCodeSegment, 0x0103, 0xF4);  // hlt
  engines.cpu->Set(Register::IP, kCodeOffset);
  EXPECT_EQ(engines.cpu->Run(10), RunEnd::Halted);
  EXPECT_EQ(engines.cpu->InstructionCount(), 3u);
}

}  // namespace
}  // namespace cpu_test
