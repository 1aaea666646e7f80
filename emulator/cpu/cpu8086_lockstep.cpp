// The lockstep engine: our own 8086 runs on the machine's memory and host;
// libx86emu (the oracle) runs beside it on a shadow copy of the memory with
// a host that only records. After every instruction the two are compared:
// the registers, the flags the instruction defines, the calls made to the
// host, and the bytes the instruction can have written (its memory operand,
// the stack below SP, the string destination); the whole memory is compared
// every kFullCompareSteps instructions and at the end of every Run.
//
// When our core's instruction called the host (an INT serviced by the
// machine, a handler entered, a port read), or after a known difference,
// the oracle is set back to our state (registers and memory), so each
// instruction is compared from one common state.
//
// Known differences, where libx86emu is not an 8086 and our core is (each
// accepted only in exactly its case):
//   - PUSH SP: the 8086 pushes the new SP, libx86emu the old one;
//   - shifts and rotates by CL of the operand's width or more: libx86emu masks
//     or reduces the count;
//   - a word access at offset FFFFh: libx86emu raises a CPU exception, the 8086
//     wraps within the segment; so does the instruction fetch at IP FFFFh;
//   - the divide error: libx86emu reports it with CS:IP at the instruction,
//     the 8086 after it;
//   - IDIV with a quotient of -80h (-8000h): the 8086 raises the divide error;
//   - AAA after AL FAh-FFh and AAS after AL 0-5: libx86emu carries between AL
//     and AH (AX + 106h, AX - 6);
//   - CALL SP (FF D4) jumps to SP as it was before the push; libx86emu to SP after it;
//   - SAR by 1 clears OF; libx86emu keeps it; a shift by CL = 0 keeps OF,
//     libx86emu clears it;
//   - AAM sets SF and ZF from AL; libx86emu from AX;
//   - the single-step trap (TF): libx86emu has none;
//   - REP and REPNE on one instruction: the last one counts on the 8086;
//   - C6h/C7h with a reg field other than 0: MOV r/m,imm on the 8086, a CPU
//     exception in libx86emu;
//   - LEA, LES, LDS and the far indirect CALL/JMP with a register operand:
//     both stop (our core as not an 8086 instruction, libx86emu with a CPU exception);
//   - an instruction with 15 prefixes or more: our core stops there (not an
//     8086 instruction it runs), libx86emu runs it.
// Our core also runs the same Run a second time, in one go, on a copy of
// the memory (the comparison steps it one instruction per Run): a Run
// carries state from one instruction to the next that single steps never
// do (the flags worked out only when read, the runs of decoded instructions
// and the jumps between them), so when that Run made no call to the host,
// it must end with the registers, the memory, the count and the reason for
// ending that the single steps reach.
// The first other difference ends the run: Run returns
// RunEnd::EngineDifference from then on, and DifferenceReport says what
// differed, at which instruction, with its bytes and the state before it.
// A REP string instruction is one step of the comparison: our core runs all
// its iterations first. Undefined flags are taken over from our core.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emulator/cpu/cpu8086.h"

namespace emulator {
namespace {

constexpr uint64_t kFullCompareSteps = 4096;
constexpr int kInstructionBytes = 24;  // up to 14 prefixes, the opcode, ModRM, displacement, immediate
constexpr int kMostPrefixes = 15;      // our core runs no instruction with this many prefixes

constexpr Register kAllRegisters[] = {Register::AX, Register::BX, Register::CX, Register::DX,
                                      Register::SI, Register::DI, Register::BP, Register::SP,
                                      Register::IP, Register::Flags, Register::CS, Register::DS,
                                      Register::ES, Register::SS};
constexpr const char* kRegisterNames[] = {"AX", "BX", "CX", "DX", "SI", "DI", "BP",
                                          "SP", "IP", "FLAGS", "CS", "DS", "ES", "SS"};

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// A call of an engine into its host.
struct HostCall {
  enum class Kind { Interrupt, PortRead, PortWrite } kind;
  uint16_t number = 0;  // interrupt number or port
  uint8_t value = 0;    // port value
  bool fault = false;
  uint16_t cs = 0, ip = 0;

  bool operator==(const HostCall& other) const {
    return kind == other.kind && number == other.number && value == other.value && fault == other.fault &&
           cs == other.cs && ip == other.ip;
  }
  std::string Text() const {
    switch (kind) {
      case Kind::Interrupt:
        return std::string(fault ? "exception " : "INT ") + Hex(number, 2) + "h at " + Hex(cs, 4) + ":" + Hex(ip, 4);
      case Kind::PortRead: return "IN port " + Hex(number, 4) + "h";
      case Kind::PortWrite: return "OUT port " + Hex(number, 4) + "h value " + Hex(value, 2) + "h";
    }
    return "?";
  }
};

// The instruction at CS:IP before it ran: its bytes, and where it can write.
struct Instruction {
  uint8_t bytes[kInstructionBytes] = {};
  int prefixes = 0;
  uint8_t opcode = 0;
  uint8_t reg = 0;            // the ModRM reg field
  bool repeated = false;      // a string instruction with REP or REPNE
  bool hasMemoryOperand = false;
  bool registerOperand = false;
  uint8_t segment = kDS;      // the memory operand (ModRM or direct address)
  uint16_t offset = 0;
  bool nearSegmentEnd = false;  // its bytes may run past offset FFFFh of CS
  bool mixedRepeat = false;     // both REP and REPNE among the prefixes
};

class LockstepEngine final : public CpuEngine {
 public:
  LockstepEngine(Memory& memory, CpuHost& host)
      : memory_(memory),
        host_(host),
        forward_(*this),
        record_(*this),
        own_(memory, forward_),
        oracle_(MakeX86emuEngine(shadow_, record_)),
        batchHost_(*this),
        batch_(batchMemory_, batchHost_) {
    Resync();
  }

  void Reset() override {
    own_.Reset();
    steps_ = 0;
  }
  uint16_t Get(Register reg) const override { return own_.Get(reg); }
  void Set(Register reg, uint16_t value) override { own_.Set(reg, value); }
  void Stop() override { own_.Stop(); }
  uint64_t InstructionCount() const override { return own_.InstructionCount(); }

  RunEnd Run(uint64_t budget) override {
    // After a difference the two engines no longer run from one state.
    if (!report_.empty()) return RunEnd::EngineDifference;
    // The machine may have changed registers or memory since the last Run.
    Resync();
    const uint64_t start = own_.InstructionCount();
    const bool batched = RunBatch(budget);
    const uint64_t end = start + budget;
    RunEnd result = RunEnd::Budget;
    while (own_.InstructionCount() < end) {
      result = Step(end);
      if (!report_.empty()) return RunEnd::EngineDifference;
      if (result != RunEnd::Budget) break;
    }
    if (batched) CompareBatch(result, own_.InstructionCount() - start);
    CompareAllMemory();
    return report_.empty() ? result : RunEnd::EngineDifference;
  }
  std::string DifferenceReport() const override { return report_; }

 private:
  // Our core's host: every call is recorded, then served by the machine.
  class ForwardHost final : public CpuHost {
   public:
    explicit ForwardHost(LockstepEngine& engine) : engine_(engine) {}
    void Interrupt(uint8_t number, bool fault) override {
      engine_.ownCalls_.push_back({HostCall::Kind::Interrupt, number, 0, fault, engine_.own_.Get(Register::CS),
                                   engine_.own_.Get(Register::IP)});
      engine_.host_.Interrupt(number, fault);
    }
    uint8_t PortRead(uint16_t port) override {
      uint8_t value = engine_.host_.PortRead(port);
      engine_.ownCalls_.push_back({HostCall::Kind::PortRead, port, value, false, 0, 0});
      return value;
    }
    void PortWrite(uint16_t port, uint8_t value) override {
      engine_.ownCalls_.push_back({HostCall::Kind::PortWrite, port, value, false, 0, 0});
      engine_.host_.PortWrite(port, value);
    }

   private:
    LockstepEngine& engine_;
  };

  // The oracle's host: records the calls; a port read gets the value our
  // core's read got.
  class RecordHost final : public CpuHost {
   public:
    explicit RecordHost(LockstepEngine& engine) : engine_(engine) {}
    void Interrupt(uint8_t number, bool fault) override {
      engine_.oracleCalls_.push_back({HostCall::Kind::Interrupt, number, 0, fault,
                                      engine_.oracle_->Get(Register::CS), engine_.oracle_->Get(Register::IP)});
      // Nothing more happens for the oracle: it stops here like our core.
      engine_.oracle_->Stop();
    }
    uint8_t PortRead(uint16_t port) override {
      uint8_t value = 0xFF;
      long index = 0;
      for (const HostCall& call : engine_.ownCalls_) {
        if (call.kind != HostCall::Kind::PortRead) continue;
        if (index++ == reads_) {
          value = call.value;
          break;
        }
      }
      ++reads_;
      engine_.oracleCalls_.push_back({HostCall::Kind::PortRead, port, value, false, 0, 0});
      return value;
    }
    void PortWrite(uint16_t port, uint8_t value) override {
      engine_.oracleCalls_.push_back({HostCall::Kind::PortWrite, port, value, false, 0, 0});
    }
    void Begin() { reads_ = 0; }

   private:
    LockstepEngine& engine_;
    long reads_ = 0;
  };

  // Our core's second run: the host calls only end it.
  class BatchHost final : public CpuHost {
   public:
    explicit BatchHost(LockstepEngine& engine) : engine_(engine) {}
    void Interrupt(uint8_t, bool) override { Called(); }
    uint8_t PortRead(uint16_t) override {
      Called();
      return 0xFF;
    }
    void PortWrite(uint16_t, uint8_t) override { Called(); }
    bool called = false;

   private:
    void Called() {
      called = true;
      engine_.batch_.Stop();
    }
    LockstepEngine& engine_;
  };

  // Runs the second run of our core from our core's state, in one Run of
  // `budget`; false when it cannot be compared (it called the host, or our
  // core is inside a REP string instruction, which it goes on with without
  // fetching it again).
  bool RunBatch(uint64_t budget) {
    if (own_.InsideRepeat()) return false;
    std::memcpy(batchMemory_.Data(), memory_.Data(), kMemorySize);
    batch_.Reset();
    for (Register reg : kAllRegisters) batch_.Set(reg, own_.Get(reg));
    batchHost_.called = false;
    batchEnd_ = batch_.Run(budget);
    return !batchHost_.called;
  }

  void CompareBatch(RunEnd result, uint64_t count) {
    if (!report_.empty()) return;
    uint16_t ours[14], batch[14];
    own_.Registers(ours);
    batch_.Registers(batch);
    std::string differences;
    if (batch_.InstructionCount() != count)
      differences += " instructions " + std::to_string(count) + " in steps, " +
                     std::to_string(batch_.InstructionCount()) + " in one run";
    if (batchEnd_ != result)
      differences += std::string(" the run ended ") + EndName(result) + " in steps, " + EndName(batchEnd_) +
                     " in one run";
    for (int k = 0; k < 14; ++k) {
      if (ours[k] != batch[k])
        differences += std::string(" ") + kRegisterNames[k] + " in steps " + Hex(ours[k], 4) + ", in one run " +
                       Hex(batch[k], 4);
    }
    if (std::memcmp(memory_.Data(), batchMemory_.Data(), kMemorySize) != 0) {
      uint32_t address = 0;
      while (memory_.Read8(address) == batchMemory_.Read8(address)) ++address;
      differences += " memory " + Hex(address, 5) + " in steps " + Hex(memory_.Read8(address), 2) +
                     ", in one run " + Hex(batchMemory_.Read8(address), 2);
    }
    if (!differences.empty())
      Record("lockstep difference: our core in single steps and in one run of " + std::to_string(count) +
             " instructions differ at the end (CS:IP " + Hex(ours[10], 4) + ":" + Hex(ours[8], 4) +
             "):" + differences);
  }

  // The oracle takes over our core's registers and memory.
  void Resync() {
    for (Register reg : kAllRegisters) oracle_->Set(reg, own_.Get(reg));
    std::memcpy(shadow_.Data(), memory_.Data(), kMemorySize);
  }

  // `before` holds the registers in kAllRegisters order.
  Instruction Decode(const uint16_t* before) const {
    Instruction in;
    uint16_t cs = before[10], ip = before[8];
    for (int i = 0; i < kInstructionBytes; ++i) in.bytes[i] = memory_.Byte(cs, static_cast<uint16_t>(ip + i));
    in.nearSegmentEnd = ip > 0x10000 - kInstructionBytes;
    int override = -1;
    bool rep = false;
    uint8_t lastRep = 0;
    int i = 0;
    while (i < kMostPrefixes && kOpcodeInfo[in.bytes[i]].kind == OpcodeKind::Prefix) {
      switch (in.bytes[i]) {
        case 0x26: override = kES; break;
        case 0x2E: override = kCS; break;
        case 0x36: override = kSS; break;
        case 0x3E: override = kDS; break;
        case 0xF2: case 0xF3:
          if (rep && in.bytes[i] != lastRep) in.mixedRepeat = true;
          rep = true;
          lastRep = in.bytes[i];
          break;
        default: break;
      }
      ++i;
    }
    in.prefixes = i;
    in.opcode = in.bytes[i];
    uint8_t op = in.opcode;
    in.repeated = rep && ((op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF));
    if (op >= 0xA0 && op <= 0xA3) {
      in.hasMemoryOperand = true;
      in.segment = static_cast<uint8_t>(override >= 0 ? override : kDS);
      in.offset = static_cast<uint16_t>(in.bytes[i + 1] | in.bytes[i + 2] << 8);
      return in;
    }
    if (!kOpcodeInfo[op].modrm) return in;
    uint8_t modrm = in.bytes[i + 1];
    in.reg = (modrm >> 3) & 7;
    uint8_t mod = modrm >> 6, rm = modrm & 7;
    if (mod == 3) {
      in.registerOperand = true;
      return in;
    }
    auto r = [before](Register reg) {
      for (int k = 0; k < 14; ++k)
        if (kAllRegisters[k] == reg) return before[k];
      return uint16_t{0};
    };
    uint16_t offset = 0;
    uint8_t segment = kDS;
    switch (rm) {
      case 0: offset = static_cast<uint16_t>(r(Register::BX) + r(Register::SI)); break;
      case 1: offset = static_cast<uint16_t>(r(Register::BX) + r(Register::DI)); break;
      case 2: offset = static_cast<uint16_t>(r(Register::BP) + r(Register::SI)); segment = kSS; break;
      case 3: offset = static_cast<uint16_t>(r(Register::BP) + r(Register::DI)); segment = kSS; break;
      case 4: offset = r(Register::SI); break;
      case 5: offset = r(Register::DI); break;
      case 6:
        if (mod == 0) offset = static_cast<uint16_t>(in.bytes[i + 2] | in.bytes[i + 3] << 8);
        else { offset = r(Register::BP); segment = kSS; }
        break;
      default: offset = r(Register::BX); break;
    }
    if (mod == 1) offset = static_cast<uint16_t>(offset + static_cast<int8_t>(in.bytes[i + 2]));
    if (mod == 2) offset = static_cast<uint16_t>(offset + (in.bytes[i + 2] | in.bytes[i + 3] << 8));
    in.hasMemoryOperand = true;
    in.segment = static_cast<uint8_t>(override >= 0 ? override : segment);
    in.offset = offset;
    return in;
  }

  // A segment register (ES CS SS DS order) in `before`.
  static uint16_t SegmentValue(const uint16_t* before, uint8_t segment) {
    constexpr int kIndex[] = {12, 10, 13, 11};
    return before[kIndex[segment]];
  }

  // One instruction on both engines, then the comparison.
  RunEnd Step(uint64_t end) {
    uint16_t before[14];
    own_.Registers(before);
    const Instruction in = Decode(before);
    const uint8_t cl = static_cast<uint8_t>(before[2]);
    ownCalls_.clear();
    oracleCalls_.clear();
    record_.Begin();

    // Our core: the whole instruction (every iteration of a REP).
    const uint16_t startCs = before[10], startIp = before[8];
    RunEnd own = own_.Run(1);
    while (own == RunEnd::Budget && in.repeated && own_.Get(Register::CS) == startCs &&
           own_.Get(Register::IP) == startIp && own_.InstructionCount() < end)
      own = own_.Run(1);
    if (in.repeated && own == RunEnd::Budget && own_.Get(Register::IP) == startIp && own_.Get(Register::CS) == startCs) {
      // The budget ended inside the REP: the oracle cannot stop there, so it
      // takes over our state (memory compared first, as far as it is ours).
      CompareAllMemoryExcept(in, before);
      Resync();
      return own;
    }
    RunEnd oracle = oracle_->Run(1);
    ++steps_;

    // Stops for an instruction that is not an 8086 instruction.
    if (own == RunEnd::IllegalInstruction) {
      bool oracleRefused = oracle == RunEnd::IllegalInstruction ||
                          (oracleCalls_.size() == 1 && oracleCalls_[0].fault && oracleCalls_[0].number == 6);
      bool manyPrefixes = in.prefixes >= kMostPrefixes;
      if (!oracleRefused && !in.nearSegmentEnd && !manyPrefixes)
        Report(in, before, "our core refused an instruction libx86emu ran");
      if (!oracleRefused) Resync();
      return own;
    }

    // The single-step trap after the instruction (libx86emu has none): the
    // host has serviced it, so only the calls before it are compared.
    bool softwareInterrupt = in.opcode == 0xCC || in.opcode == 0xCD || (in.opcode == 0xCE && (before[9] & kOF));
    bool trapped = (before[9] & kTF) && !softwareInterrupt && !ownCalls_.empty() &&
                   ownCalls_.back().kind == HostCall::Kind::Interrupt && ownCalls_.back().number == 1 &&
                   !ownCalls_.back().fault;
    if (trapped) ownCalls_.pop_back();

    // An instruction running past offset FFFFh of CS: the 8086 wraps to
    // offset 0, libx86emu fetches beyond the segment.
    if (in.nearSegmentEnd && (!(ownCalls_ == oracleCalls_) || own != oracle || !MatchesOracle(in, cl))) {
      Resync();
      return own;
    }

    bool resync = trapped;
    bool ownInterrupt = !ownCalls_.empty() && ownCalls_[0].kind == HostCall::Kind::Interrupt;
    bool oracleFault = !oracleCalls_.empty() && oracleCalls_[0].kind == HostCall::Kind::Interrupt && oracleCalls_[0].fault;
    if (oracleFault && oracleCalls_[0].number != 0 && oracleCalls_[0].number != 6 && TouchesSegmentEnd(in, before)) {
      resync = true;  // libx86emu's fault on a word at offset FFFFh
    } else if (oracleFault && oracleCalls_[0].number != 0 && !ownInterrupt) {
      // libx86emu's fault on C6h/C7h with a reg field other than 0 (MOV
      // r/m,imm on the 8086).
      bool movAlias = (in.opcode == 0xC6 || in.opcode == 0xC7) && in.reg != 0 && oracleCalls_[0].number == 6;
      if (!movAlias) Report(in, before, "libx86emu raised " + oracleCalls_[0].Text());
      resync = true;
    } else if (ownInterrupt || oracleFault) {
      if (!ownInterrupt || oracleCalls_.empty() || oracleCalls_[0].kind != HostCall::Kind::Interrupt) {
        bool minimumQuotient = ownInterrupt && ownCalls_[0].number == 0 && IsQuotientOfMinimum(in);
        if (!minimumQuotient)
          Report(in, before, "host calls differ: ours " + CallsText(ownCalls_) + ", libx86emu's " + CallsText(oracleCalls_));
      } else {
        HostCall ours = ownCalls_[0], theirs = oracleCalls_[0];
        // The divide error: the 8086 reports it after the instruction.
        if (ours.number == 0 && ours.fault && theirs.number == 0 && theirs.fault) theirs.ip = ours.ip;
        if (!(ours == theirs))
          Report(in, before, "interrupts differ: ours " + ours.Text() + ", libx86emu's " + theirs.Text());
      }
      // The host serviced our core's interrupt: start again from our state.
      resync = true;
    } else {
      if (!(ownCalls_ == oracleCalls_))
        Report(in, before, "port accesses differ: ours " + CallsText(ownCalls_) + ", libx86emu's " + CallsText(oracleCalls_));
      if (own != oracle)
        Report(in, before, std::string("the instruction ended the run differently (ours ") +
                               EndName(own) + ", libx86emu's " + EndName(oracle) + ")");
      if (!trapped) resync = CompareState(in, before, cl);
    }
    if (resync || steps_ % kFullCompareSteps == 0) {
      if (!resync) CompareAllMemory();
      Resync();
    }
    return own;
  }

  static const char* EndName(RunEnd end) {
    switch (end) {
      case RunEnd::Budget: return "budget";
      case RunEnd::Stopped: return "stopped";
      case RunEnd::Halted: return "halted";
      case RunEnd::IllegalInstruction: return "illegal instruction";
      case RunEnd::EngineDifference: return "engine difference";
    }
    return "?";
  }

  static std::string CallsText(const std::vector<HostCall>& calls) {
    if (calls.empty()) return "none";
    std::string text;
    for (const HostCall& call : calls) text += (text.empty() ? "" : ", ") + call.Text();
    return text;
  }

  // Whether one of the instruction's word accesses is at offset FFFFh: its
  // memory operand (or the second word of a far pointer), the stack, or SI
  // and DI in any iteration of a string instruction.
  bool TouchesSegmentEnd(const Instruction& in, const uint16_t* before) const {
    uint16_t sp = before[7];
    if (in.hasMemoryOperand && in.offset >= 0xFFFD) return true;
    for (int k = -6; k <= 4; k += 2)
      if (static_cast<uint16_t>(sp + k) == 0xFFFF) return true;
    if (in.opcode < 0xA4 || in.opcode > 0xAF) return false;
    // With REP and REPNE together the two engines may repeat a different
    // number of times: the iterations of either count, the oracle's up to
    // and with the one it faulted in.
    uint32_t iterations = 1;
    if (in.repeated) {
      iterations = static_cast<uint16_t>(before[2] - own_.Get(Register::CX));
      if (in.mixedRepeat)
        iterations = std::max<uint32_t>(iterations, static_cast<uint16_t>(before[2] - oracle_->Get(Register::CX)) + 1u);
    }
    uint16_t step = (before[9] & kDF) ? 0xFFFE : 2;
    for (uint16_t index : {before[4], before[5]}) {
      for (uint32_t k = 0; k < iterations; ++k, index = static_cast<uint16_t>(index + step))
        if (index == 0xFFFF) return true;
    }
    return false;
  }

  // IDIV whose quotient would be -80h (-8000h): a divide error on the 8086 only.
  bool IsQuotientOfMinimum(const Instruction& in) const {
    if ((in.opcode != 0xF6 && in.opcode != 0xF7) || in.reg != 7) return false;
    uint16_t ax = oracle_->Get(Register::AX);
    return in.opcode == 0xF6 ? (ax & 0xFF) == 0x80 : ax == 0x8000;
  }

  // Whether registers and defined flags agree (for the cases accepted when they do not).
  bool MatchesOracle(const Instruction& in, uint8_t cl) const {
    for (Register reg : kAllRegisters)
      if (reg != Register::Flags && own_.Get(reg) != oracle_->Get(reg)) return false;
    uint16_t undefined = UndefinedFlags(in.bytes, kInstructionBytes, cl);
    return ((own_.Get(Register::Flags) ^ oracle_->Get(Register::Flags)) & ~undefined & kFlagsMask) == 0 &&
           std::memcmp(memory_.Data(), shadow_.Data(), kMemorySize) == 0;
  }

  // Registers, defined flags and the bytes the instruction can have
  // written. True when a known difference was accepted (resync needed).
  bool CompareState(const Instruction& in, const uint16_t* before, uint8_t cl) {
    // The known differences of an 8086 against libx86emu.
    bool pushSp = in.opcode == 0x54 || (in.opcode == 0xFF && in.reg == 6 && in.registerOperand &&
                                        (in.bytes[in.prefixes + 1] & 7) == 4);
    // CALL SP (FF D4): the target is SP before the push; libx86emu takes it after.
    bool callSp = in.opcode == 0xFF && in.reg == 2 && in.registerOperand && (in.bytes[in.prefixes + 1] & 7) == 4;
    if (callSp) return true;
    bool longShift = (in.opcode == 0xD2 && cl >= 8) || (in.opcode == 0xD3 && cl >= 16);
    // AAA after AL FAh-FFh, AAS after AL 0-5: libx86emu's carry between AL and AH.
    uint8_t al = static_cast<uint8_t>(before[0]);
    bool asciiAdjust = (in.opcode == 0x37 && al >= 0xFA) || (in.opcode == 0x3F && al < 6);
    if (longShift) return true;
    // REP and REPNE together: the last one counts on the 8086.
    if (in.mixedRepeat && in.repeated) return true;

    uint16_t ours[14], theirs[14];
    own_.Registers(ours);
    for (int k = 0; k < 14; ++k) theirs[k] = oracle_->Get(kAllRegisters[k]);
    const uint16_t ourFlags = ours[9], theirFlags = theirs[9];
    uint16_t undefined = UndefinedFlags(in.bytes + 0, kInstructionBytes, cl);
    // SAR by 1 clears OF on the 8086; libx86emu keeps it.
    bool sarByOne = in.reg == 7 && (in.opcode == 0xD0 || in.opcode == 0xD1 ||
                                    ((in.opcode == 0xD2 || in.opcode == 0xD3) && cl == 1));
    if (sarByOne && !(ourFlags & kOF)) undefined |= kOF;
    // A shift by CL = 0 changes no flag; libx86emu clears OF.
    if ((in.opcode == 0xD2 || in.opcode == 0xD3) && cl == 0 && !(theirFlags & kOF)) undefined |= kOF;
    // AAM sets SF and ZF from AL on the 8086; libx86emu looks at AX.
    if (in.opcode == 0xD4 && (ours[0] >> 8) != 0) undefined |= kSF | kZF;
    std::string differences;
    for (int k = 0; k < 14; ++k) {
      if (k == 9 || ours[k] == theirs[k]) continue;  // FLAGS below
      if (asciiAdjust && k == 0 && (ours[k] & 0xFF) == (theirs[k] & 0xFF)) continue;
      differences += std::string(" ") + kRegisterNames[k] + " ours " + Hex(ours[k], 4) + " libx86emu " +
                     Hex(theirs[k], 4);
    }
    if ((ourFlags ^ theirFlags) & ~undefined & kFlagsMask)
      differences += " FLAGS ours " + Hex(ourFlags, 4) + " libx86emu " + Hex(theirFlags, 4) + " (undefined " +
                     Hex(undefined, 4) + ")";
    // Bytes the instruction can have written.
    auto compare = [&](uint8_t segment, uint16_t offset, int count) {
      for (int k = 0; k < count; ++k) {
        uint32_t address = Linear(SegmentValue(before, segment), static_cast<uint16_t>(offset + k));
        if (memory_.Read8(address) != shadow_.Read8(address))
          differences += " memory " + Hex(address, 5) + " ours " + Hex(memory_.Read8(address), 2) + " libx86emu " +
                         Hex(shadow_.Read8(address), 2);
      }
    };
    if (in.hasMemoryOperand) compare(in.segment, in.offset, 4);
    if (!pushSp) compare(kSS, static_cast<uint16_t>(before[7] - 6), 6);
    if (in.opcode >= 0xA4 && in.opcode <= 0xAF) {
      uint16_t low;
      uint32_t count;
      StringRange(before, low, count);
      compare(kES, low, static_cast<int>(count));
    }
    if (!differences.empty()) {
      if (asciiAdjust && differences.find("FLAGS") == std::string::npos && differences.find("memory") == std::string::npos)
        return true;
      Report(in, before, "after the instruction:" + differences);
    }
    // The undefined flags follow our core.
    if (ourFlags != theirFlags) oracle_->Set(Register::Flags, ourFlags);
    return pushSp || asciiAdjust;
  }

  // The offsets in ES a string instruction has stored to, from DI before it
  // to DI now in the direction DF gives, with a word's margin either side.
  void StringRange(const uint16_t* before, uint16_t& low, uint32_t& count) const {
    uint16_t from = before[5], to = own_.Get(Register::DI);
    bool down = before[9] & kDF;
    uint16_t stored = static_cast<uint16_t>(down ? from - to : to - from);
    low = static_cast<uint16_t>((down ? to : from) - 2);
    count = std::min<uint32_t>(static_cast<uint32_t>(stored) + 6, 0x10000);
  }

  // The whole memory but the bytes a REP string instruction has stored so far.
  void CompareAllMemoryExcept(const Instruction& in, const uint16_t* before) {
    if (in.opcode == 0xA6 || in.opcode == 0xA7 || in.opcode == 0xAC || in.opcode == 0xAD ||
        in.opcode == 0xAE || in.opcode == 0xAF) {
      CompareAllMemory();
      return;
    }
    uint16_t low;
    uint32_t count;
    StringRange(before, low, count);
    std::vector<uint8_t> saved(count);
    uint16_t es = own_.Get(Register::ES);
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t address = Linear(es, static_cast<uint16_t>(low + k));
      saved[k] = shadow_.Read8(address);
      shadow_.Write8(address, memory_.Read8(address));
    }
    CompareAllMemory();
    for (uint32_t k = 0; k < count; ++k) shadow_.Write8(Linear(es, static_cast<uint16_t>(low + k)), saved[k]);
  }

  void CompareAllMemory() {
    const uint8_t* ours = memory_.Data();
    const uint8_t* theirs = shadow_.Data();
    if (std::memcmp(ours, theirs, kMemorySize) == 0) return;
    uint32_t address = 0;
    while (ours[address] == theirs[address]) ++address;
    char text[256];
    std::snprintf(text, sizeof text,
                  "lockstep difference: memory %05X ours %02X libx86emu %02X, written by one of the last "
                  "%" PRIu64 " instructions (at instruction %" PRIu64 ", CS:IP %04X:%04X)",
                  address, ours[address], theirs[address],
                  steps_ % kFullCompareSteps ? steps_ % kFullCompareSteps : kFullCompareSteps,
                  own_.InstructionCount(), own_.Get(Register::CS), own_.Get(Register::IP));
    Record(text);
  }

  // The first difference is kept; the Run ends after the step it was found in.
  void Report(const Instruction& in, const uint16_t* before, const std::string& what) {
    std::string bytes;
    for (int k = 0; k < 8; ++k) bytes += (k ? " " : "") + Hex(in.bytes[k], 2);
    std::string state;
    for (int k = 0; k < 14; ++k) state += std::string(k ? " " : "") + kRegisterNames[k] + "=" + Hex(before[k], 4);
    char where[96];
    std::snprintf(where, sizeof where, "lockstep difference at instruction %" PRIu64 ", %04X:%04X (bytes ",
                  own_.InstructionCount(), before[10], before[8]);
    Record(where + bytes + "): " + what + "\n  state before: " + state);
  }

  void Record(const std::string& text) {
    if (report_.empty()) report_ = text;
    own_.Stop();
  }

  Memory& memory_;
  CpuHost& host_;
  Memory shadow_;
  ForwardHost forward_;
  RecordHost record_;
  Cpu8086 own_;
  std::unique_ptr<CpuEngine> oracle_;
  Memory batchMemory_;
  BatchHost batchHost_;
  Cpu8086 batch_;
  RunEnd batchEnd_ = RunEnd::Budget;
  std::vector<HostCall> ownCalls_, oracleCalls_;
  uint64_t steps_ = 0;
  std::string report_;  // the first difference; "" while there is none
};

}  // namespace

std::unique_ptr<CpuEngine> MakeLockstepEngine(Memory& memory, CpuHost& host) {
  return std::make_unique<LockstepEngine>(memory, host);
}

}  // namespace emulator
