// The 8086 core's registers as CpuEngine shows them, its reset state, and
// interrupts: an INT instruction, a CPU exception (the divide error) and the
// single-step trap all go to the CpuHost, which services them or enters the
// program's handler through Get/Set.
#include "emulator/cpu/cpu8086.h"

namespace emulator {

Cpu8086::Cpu8086(Memory& memory, CpuHost& host) : bytes_(memory.Data()), host_(host) { Reset(); }

void Cpu8086::Reset() {
  for (uint16_t& reg : regs_) reg = 0;
  for (uint8_t segment : {kES, kCS, kSS, kDS}) SetSegment(segment, 0);
  ip_ = 0;
  flags_ = kFlagsFixed;
  count_ = 0;
  stopRequested_ = false;
  pending_ = PendingRepeat();
  resume_ = cache_.None();
  cache_.NewEpoch();
}

uint16_t Cpu8086::Get(Register reg) const {
  switch (reg) {
    case Register::AX: return regs_[kAX];
    case Register::BX: return regs_[kBX];
    case Register::CX: return regs_[kCX];
    case Register::DX: return regs_[kDX];
    case Register::SI: return regs_[kSI];
    case Register::DI: return regs_[kDI];
    case Register::BP: return regs_[kBP];
    case Register::SP: return regs_[kSP];
    case Register::IP: return ip_;
    case Register::Flags: return flags_;
    case Register::CS: return segs_[kCS];
    case Register::DS: return segs_[kDS];
    case Register::ES: return segs_[kES];
    case Register::SS: return segs_[kSS];
  }
  return 0;
}

void Cpu8086::Set(Register reg, uint16_t value) {
  switch (reg) {
    case Register::AX: regs_[kAX] = value; break;
    case Register::BX: regs_[kBX] = value; break;
    case Register::CX: regs_[kCX] = value; break;
    case Register::DX: regs_[kDX] = value; break;
    case Register::SI: regs_[kSI] = value; break;
    case Register::DI: regs_[kDI] = value; break;
    case Register::BP: regs_[kBP] = value; break;
    case Register::SP: regs_[kSP] = value; break;
    case Register::IP: ip_ = value; break;
    case Register::Flags: flags_ = static_cast<uint16_t>((value & kFlagsMask) | kFlagsFixed); break;
    case Register::CS: SetSegment(kCS, value); break;
    case Register::DS: SetSegment(kDS, value); break;
    case Register::ES: SetSegment(kES, value); break;
    case Register::SS: SetSegment(kSS, value); break;
  }
}

// CS:IP is past the instruction (for the divide error too, as on the 8086).
// The host may write memory anywhere while it serves the interrupt.
void Cpu8086::RaiseInterrupt(uint8_t number, bool fault) {
  host_.Interrupt(number, fault);
  cache_.NewEpoch();
}

std::unique_ptr<CpuEngine> MakeCpu8086Engine(Memory& memory, CpuHost& host) {
  return std::make_unique<Cpu8086>(memory, host);
}

}  // namespace emulator
