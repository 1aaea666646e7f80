// tavorun's own 8086: an interpreter of the 8086 instruction set behind
// CpuEngine. The state is a few words; memory is the machine's flat 1 MiB
// array, read and written directly (ports and interrupts are the only calls
// out to the CpuHost). One Run executes a block of instructions in a single
// loop: decode by the opcode table (cpu8086_decode.cpp), kept decoded in
// runs while the code's bytes stay the same (cpu8086_decoded.h), each
// instruction in the form chosen for it (cpu8086_forms.h), executed by the
// loop (cpu8086_execute.cpp) with the ALU and flag rules inline
// (cpu8086_alu.h); string instructions (cpu8086_string.cpp) and interrupts,
// far transfers and the register interface (cpu8086_control.cpp) are out of
// line.
//
// The 8086's own rules, where later processors differ:
//   - offsets wrap within their 64 KB segment (a word at offset FFFFh takes
//     its high byte from offset 0), linear addresses wrap at 1 MiB;
//   - the divide error (DIV, IDIV, AAM 0) is raised with CS:IP after the
//     instruction; IDIV's quotient must lie in -7Fh..7Fh (-7FFFh..7FFFh);
//   - shifts and rotates by CL use the full count (no masking to 5 bits);
//   - PUSH SP pushes the value SP has after the push;
//   - MOV CS,r/m loads CS and goes on at CS:IP; POP CS (0Fh) is not run;
//   - AAA and AAS change AL by 6 and AH by 1 separately (no carry from AL
//     into AH).
// Flags an instruction leaves undefined keep their previous value (the one
// fixed choice; see UndefinedFlags). FLAGS bits 12-15 read as 0, as the
// other engine has them.
//
// Instruction counting: every executed instruction counts one, and every
// iteration of a REP string instruction counts one (a REP MOVSB with CX = n
// counts n; with CX = 0 it counts 1). A Run can end between two iterations;
// CS:IP then points at the instruction's first prefix, with CX and the index
// registers already stepped, and the next Run goes on with the rest (as the
// 8086's own loop does, without fetching the instruction again; after an
// interrupt entered in between, the instruction is fetched again).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "emulator/cpu/cpu8086_decoded.h"
#include "emulator/cpu/cpu_engine.h"
#include "emulator/cpu/memory.h"

namespace emulator {

static_assert(std::endian::native == std::endian::little, "byte registers assume a little-endian host");

// Register numbers as the ModRM byte and the opcodes encode them.
constexpr uint8_t kAX = 0, kCX = 1, kDX = 2, kBX = 3, kSP = 4, kBP = 5, kSI = 6, kDI = 7;
constexpr uint8_t kES = 0, kCS = 1, kSS = 2, kDS = 3;

// The FLAGS bits.
constexpr uint16_t kCF = 0x0001, kPF = 0x0004, kAF = 0x0010, kZF = 0x0040, kSF = 0x0080;
constexpr uint16_t kTF = 0x0100, kIF = 0x0200, kDF = 0x0400, kOF = 0x0800;
constexpr uint16_t kArithmeticFlags = kCF | kPF | kAF | kZF | kSF | kOF;
// The bits FLAGS can hold; bit 1 always reads as 1.
constexpr uint16_t kFlagsMask = 0x0FD5;
constexpr uint16_t kFlagsFixed = 0x0002;

// What the decoder knows of an opcode.
enum class OpcodeKind : uint8_t {
  Instruction,  // an 8086 instruction
  Prefix,       // segment override, LOCK, REP, REPNE
  Invalid,      // not an 8086 instruction
};
struct OpcodeInfo {
  OpcodeKind kind = OpcodeKind::Invalid;
  bool modrm = false;       // a ModRM byte follows the opcode
  uint8_t validRegs = 0;    // bit r: reg field r is an 8086 instruction (opcodes with ModRM)
};
extern const std::array<OpcodeInfo, 256> kOpcodeInfo;

// The arithmetic flags the instruction at `bytes` (its prefixes first)
// leaves undefined, given CL (for shifts and rotates by CL). The lockstep
// check compares only the others.
uint16_t UndefinedFlags(const uint8_t* bytes, int length, uint8_t cl);

class Cpu8086 final : public CpuEngine {
 public:
  Cpu8086(Memory& memory, CpuHost& host);

  void Reset() override;
  uint16_t Get(Register reg) const override;
  void Set(Register reg, uint16_t value) override;
  RunEnd Run(uint64_t budget) override;
  void Stop() override { stopRequested_ = true; }
  uint64_t InstructionCount() const override { return count_; }
  // Whether the last Run ended between two iterations of a REP string
  // instruction, which the next Run goes on with.
  bool InsideRepeat() const { return pending_.active; }
  // All registers at once, in the order AX BX CX DX SI DI BP SP IP FLAGS CS
  // DS ES SS (for the lockstep comparison, after every instruction).
  void Registers(uint16_t (&out)[14]) const {
    const uint16_t values[14] = {regs_[kAX], regs_[kBX], regs_[kCX], regs_[kDX], regs_[kSI],
                                 regs_[kDI], regs_[kBP], regs_[kSP], ip_,        flags_,
                                 segs_[kCS], segs_[kDS], segs_[kES], segs_[kSS]};
    std::memcpy(out, values, sizeof values);
  }

 private:
  // The operand a ModRM byte names is that of the decoded instruction: a
  // register, or segment:offset in memory with the offset computed from the
  // registers as they are when the operand is read or written.
  using Operand = DecodedInstruction;

  // --- Memory, with the offset wrapping inside the segment ---
  [[gnu::always_inline]] uint32_t Address(uint8_t segment, uint16_t offset) const { return (base_[segment] + offset) & kAddressMask; }
  [[gnu::always_inline]] uint8_t Read8(uint8_t segment, uint16_t offset) const { return bytes_[Address(segment, offset)]; }
  [[gnu::always_inline]] uint16_t Read16(uint8_t segment, uint16_t offset) const {
    uint32_t address = Address(segment, offset);
    if (offset != 0xFFFF && address != kAddressMask) [[likely]] {
      uint16_t value;
      std::memcpy(&value, bytes_ + address, 2);
      return value;
    }
    return static_cast<uint16_t>(bytes_[address] | Read8(segment, static_cast<uint16_t>(offset + 1)) << 8);
  }
  // Every write checks whether it may change kept code (cpu8086_decoded.h).
  [[gnu::always_inline]] void Write8(uint8_t segment, uint16_t offset, uint8_t value) {
    uint32_t address = Address(segment, offset);
    if (cache_.MayHoldCode(address)) [[unlikely]] cache_.NewEpoch();
    bytes_[address] = value;
  }
  [[gnu::always_inline]] void Write16(uint8_t segment, uint16_t offset, uint16_t value) {
    uint32_t address = Address(segment, offset);
    if (cache_.MayHoldCode(address)) [[unlikely]] cache_.NewEpoch();
    if (offset != 0xFFFF && address != kAddressMask) [[likely]] {
      std::memcpy(bytes_ + address, &value, 2);
      return;
    }
    bytes_[address] = static_cast<uint8_t>(value);
    Write8(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
  }

  // --- Registers ---
  [[gnu::always_inline]] uint8_t& Reg8(uint8_t number) {
    return reinterpret_cast<uint8_t*>(regs_)[(number & 3) * 2 + (number >> 2)];
  }
  [[gnu::always_inline]] void SetSegment(uint8_t segment, uint16_t value) {
    segs_[segment] = value;
    base_[segment] = static_cast<uint32_t>(value) << 4;
  }
  [[gnu::always_inline]] void Push(uint16_t value) {
    regs_[kSP] = static_cast<uint16_t>(regs_[kSP] - 2);
    Write16(kSS, regs_[kSP], value);
  }
  [[gnu::always_inline]] uint16_t Pop() {
    uint16_t value = Read16(kSS, regs_[kSP]);
    regs_[kSP] = static_cast<uint16_t>(regs_[kSP] + 2);
    return value;
  }

  // --- Operands ---
  [[gnu::always_inline]] uint16_t Offset(const Operand& op) const {
    return static_cast<uint16_t>(regs_[op.base] + regs_[op.index] + op.displacement);
  }
  [[gnu::always_inline]] uint8_t ReadOperand8(const Operand& op) { return op.isRegister ? Reg8(op.rm) : Read8(op.segment, Offset(op)); }
  [[gnu::always_inline]] uint16_t ReadOperand16(const Operand& op) { return op.isRegister ? regs_[op.rm] : Read16(op.segment, Offset(op)); }
  [[gnu::always_inline]] void WriteOperand8(const Operand& op, uint8_t value) {
    if (op.isRegister) Reg8(op.rm) = value;
    else Write8(op.segment, Offset(op), value);
  }
  [[gnu::always_inline]] void WriteOperand16(const Operand& op, uint16_t value) {
    if (op.isRegister) regs_[op.rm] = value;
    else Write16(op.segment, Offset(op), value);
  }

  // --- Groups (cpu8086_execute.cpp, cpu8086_string.cpp, cpu8086_control.cpp) ---
  // Group 2 (shifts and rotates) on a byte or word by `count`.
  static uint16_t ShiftGroup(uint16_t& flags, uint8_t operation, uint16_t value, unsigned count, bool word);
  // Group 3 on a byte or word: TEST, NOT, NEG, MUL, IMUL, DIV, IDIV. False when it raised a divide error.
  bool UnaryGroup(const Operand& op, bool word);
  bool Divide(uint8_t operation, uint16_t divisor, bool word);
  // One string instruction (A4h-A7h, AAh-AFh) with its REP prefix (0 none,
  // F2h, F3h); false when the block ended between two iterations.
  bool StringInstruction(uint8_t opcode, uint8_t rep, int segmentOverride);
  // INT n, a CPU exception or the single-step trap, through the host.
  void RaiseInterrupt(uint8_t number, bool fault);
  // The machine may write memory anywhere while it is called: a new epoch
  // of the decoded instructions after every call.
  uint8_t PortIn8(uint16_t port) {
    uint8_t value = host_.PortRead(port);
    cache_.NewEpoch();
    return value;
  }
  void PortOut8(uint16_t port, uint8_t value) {
    host_.PortWrite(port, value);
    cache_.NewEpoch();
  }

  uint8_t* bytes_;
  CpuHost& host_;
  uint16_t regs_[9] = {};   // AX CX DX BX SP BP SI DI, and a 0 for address forms without an index
  uint16_t segs_[4] = {};   // ES CS SS DS
  uint32_t base_[4] = {};   // each segment * 16
  uint16_t ip_ = 0;
  uint16_t flags_ = kFlagsFixed;
  uint64_t count_ = 0;
  uint64_t end_ = 0;        // the count at which the current Run ends
  // A REP string instruction the last Run ended inside: the next Run goes
  // on with it without decoding it again (its bytes may have been
  // overwritten by its own stores), if CS:IP still points at it.
  struct PendingRepeat {
    bool active = false;
    uint8_t opcode = 0, rep = 0;
    int segmentOverride = -1;
    uint16_t cs = 0, ip = 0, next = 0;  // the instruction's first prefix and the IP after it
  } pending_;
  bool stopRequested_ = false;
  InstructionCache cache_;
  // The entry after the instruction last executed: the next one's, when it
  // follows in memory (checked on use).
  const DecodedInstruction* resume_ = cache_.None();
};

}  // namespace emulator
