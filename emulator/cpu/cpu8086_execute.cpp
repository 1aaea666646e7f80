// The execute loop of the 8086 core: one Run executes instructions until
// its budget is used up, without a call per instruction. The loop enters a
// run of decoded instructions (cpu8086_decoded.h; bytes that are no 8086
// instruction stop there, before anything changes) and goes from entry to
// entry through the label of each entry's form (cpu8086_forms.h), as many
// entries as the budget allows; IP and the count are worked out only when
// the run is left. The general form is one case of the opcode switch.
#include <limits>

#include "emulator/cpu/cpu8086.h"
#include "emulator/cpu/cpu8086_alu.h"
#include "emulator/cpu/cpu8086_decoded.h"
#include "emulator/cpu/cpu8086_flags.h"
#include "emulator/cpu/cpu8086_forms.h"

namespace emulator {

using alu::AluOp;
using alu::ShiftOp;

namespace {

// The condition of Jcc (70h-7Fh) number `code`: pairs of a test and its negation.
inline bool Condition(uint16_t flags, uint8_t code) {
  // The bits of `flags` are read as they stand, so a caller must have settled pending flags first.
  // The general form does so before its Jcc cases; the Jcc forms ask the lazy flags instead.
  bool sign = flags & kSF, overflow = flags & kOF;
  bool result = false;
  switch (code >> 1) {
    case 0: result = overflow; break;
    case 1: result = flags & kCF; break;
    case 2: result = flags & kZF; break;
    case 3: result = flags & (kCF | kZF); break;
    case 4: result = sign; break;
    case 5: result = flags & kPF; break;
    // After a subtraction, SF unequal to OF means "less" for signed numbers: 8000h - 1 gives 7FFFh
    // with SF clear and OF set, so -32768 counts as less than 1.
    case 6: result = sign != overflow; break;
    case 7: result = (flags & kZF) || sign != overflow; break;
  }
  // The low bit of the code turns the test round. For code 5 (jump if not equal) code >> 1 is 2,
  // the ZF test; with ZF clear the result is false, which differs from the set low bit, so the
  // jump is taken.
  return result != ((code & 1) != 0);
}

}  // namespace

// Carries out a group 2 shift or rotate, where `operation` is the reg field of the instruction and
// is cast straight to ShiftOp, so the order of that enum must match the encoding. `flags` is the
// caller's word, which Run passes from its local copy; flags_ is not touched. The count goes on
// unmasked, so with CL it can be as high as 255.
[[gnu::always_inline]] inline uint16_t Cpu8086::ShiftGroup(uint16_t& flags, uint8_t operation, uint16_t value,
                                                           unsigned count, bool word) {
  auto op = static_cast<ShiftOp>(operation);
  return word ? static_cast<uint16_t>(alu::Shift<16>(flags, op, value, count))
              : static_cast<uint16_t>(alu::Shift<8>(flags, op, value, count));
}

// Divides AX by a byte, or DX:AX by a word, and puts back quotient and remainder. It returns false
// for a zero divisor or a quotient that does not fit, before any register is written, so the
// caller can raise the divide error with the operands intact. FLAGS are not touched. Operation 7
// is the signed division; any other value divides unsigned.
bool Cpu8086::Divide(uint8_t operation, uint16_t divisor, bool word) {
  bool signedDivide = operation == 7;
  if (!word) {
    uint16_t dividend = regs_[kAX];
    if (divisor == 0) return false;
    if (!signedDivide) {
      unsigned quotient = dividend / divisor;
      if (quotient > 0xFF) return false;
      // The remainder goes to AH and the quotient to AL. AX = 0103h (259) divided by 2 gives 129,
      // remainder 1, so AX becomes 0181h.
      regs_[kAX] = static_cast<uint16_t>((dividend % divisor) << 8 | quotient);
    } else {
      // Working in int keeps -32768 / -1 = 32768 representable, so the range test below can refuse
      // it.
      int numerator = static_cast<int16_t>(dividend);
      int denominator = static_cast<int8_t>(divisor);
      int quotient = numerator / denominator;
      int remainder = numerator % denominator;
      // The range is symmetrical, so -80h is refused although it would fit a signed byte: AX =
      // FF00h (-256) divided by 2 gives -128 and returns false.
      if (quotient > 0x7F || quotient < -0x7F) return false;
      // C++ division truncates towards zero and the remainder takes the sign of the dividend, as
      // IDIV requires: -7 / 2 gives -3 and -1, stored as AX = FFFDh. The masks keep the sign bits
      // of one half out of the other.
      regs_[kAX] = static_cast<uint16_t>((remainder & 0xFF) << 8 | (quotient & 0xFF));
    }
    return true;
  }
  uint32_t dividend = static_cast<uint32_t>(regs_[kDX]) << 16 | regs_[kAX];
  if (divisor == 0) return false;
  if (!signedDivide) {
    uint32_t quotient = dividend / divisor;
    if (quotient > 0xFFFF) return false;
    regs_[kAX] = static_cast<uint16_t>(quotient);
    regs_[kDX] = static_cast<uint16_t>(dividend % divisor);
  } else {
    // 64 bits are needed here: 80000000h divided by -1 is 2^31, which overflows a 32-bit int, and
    // that is undefined behaviour in C++. The wide quotient is simply found out of range below.
    int64_t numerator = static_cast<int32_t>(dividend);
    int64_t denominator = static_cast<int16_t>(divisor);
    int64_t quotient = numerator / denominator;
    int64_t remainder = numerator % denominator;
    if (quotient > 0x7FFF || quotient < -0x7FFF) return false;
    regs_[kAX] = static_cast<uint16_t>(quotient);
    regs_[kDX] = static_cast<uint16_t>(remainder);
  }
  return true;
}

// Executes a group 3 instruction (F6h, F7h), with op.reg choosing the operation. It works on
// flags_ and the other members, not on the locals of Run, so Run must sync out before the call and
// sync in after it. False means that the division failed and interrupt 0 has already been raised,
// so the caller must go on from the CS:IP this left behind.
bool Cpu8086::UnaryGroup(const Operand& op, bool word) {
  uint16_t value = word ? ReadOperand16(op) : ReadOperand8(op);
  switch (op.reg) {
    case 0:  // TEST r/m,imm
      if (word) alu::Logic<16>(flags_, value & op.immediates & 0xFFFF);
      else alu::Logic<8>(flags_, value & op.immediates & 0xFF);
      break;
    case 2:  // NOT
      // NOT changes no flags, unlike NEG below.
      if (word) WriteOperand16(op, static_cast<uint16_t>(~value));
      else WriteOperand8(op, static_cast<uint8_t>(~value));
      break;
    case 3:  // NEG
      // Negation is done as 0 minus the value, so the flags come out as those of that subtraction.
      if (word) WriteOperand16(op, static_cast<uint16_t>(alu::Sub<16>(flags_, 0, value, 0)));
      else WriteOperand8(op, static_cast<uint8_t>(alu::Sub<8>(flags_, 0, value, 0)));
      break;
    case 4:  // MUL: CF = OF = upper half not zero
    case 5: {  // IMUL: CF = OF = upper half not the sign extension of the lower
      bool upper;
      if (word) {
        uint32_t product;
        if (op.reg == 4) {
          product = static_cast<uint32_t>(regs_[kAX]) * value;
          upper = (product >> 16) != 0;
        } else {
          // Both factors are widened from 16 signed bits, so the product is at most 2^30 in size
          // and cannot overflow int32_t.
          int32_t p = static_cast<int32_t>(static_cast<int16_t>(regs_[kAX])) * static_cast<int16_t>(value);
          product = static_cast<uint32_t>(p);
          // The product fits the lower half when narrowing and widening it again changes nothing.
          // 200 * 200 = 40000 comes back as -25536, so CF and OF are set; -3 * 5 = -15 comes back
          // as it was, so they are cleared.
          upper = p != static_cast<int16_t>(p);
        }
        regs_[kAX] = static_cast<uint16_t>(product);
        regs_[kDX] = static_cast<uint16_t>(product >> 16);
      } else {
        uint16_t product;
        if (op.reg == 4) {
          product = static_cast<uint16_t>(Reg8(0) * value);
          upper = (product >> 8) != 0;
        } else {
          int p = static_cast<int8_t>(Reg8(0)) * static_cast<int8_t>(value);
          product = static_cast<uint16_t>(p);
          upper = p != static_cast<int8_t>(p);
        }
        // A byte product fills AX whole, AH being its upper half; DX is left alone.
        regs_[kAX] = product;
      }
      // Only CF and OF are replaced; the other flags keep their earlier values.
      flags_ = static_cast<uint16_t>((flags_ & ~(kCF | kOF)) | (upper ? kCF | kOF : 0));
      break;
    }
    default:  // 6 DIV, 7 IDIV (1 is not decoded)
      if (!Divide(op.reg, value, word)) {
        RaiseInterrupt(0, true);
        return false;
      }
      break;
  }
  return true;
}

// Executes instructions until `budget` of them have been counted, or until a halt, a stop request
// or an illegal instruction ends the run earlier; the result says which. CS:IP, the count, FLAGS,
// the resume entry and an unfinished REP instruction stay in the members between calls, so the
// next Run goes on where this one ended.
RunEnd Cpu8086::Run(uint64_t budget) {
  // A stop requested before this point is dropped; one requested by something called during the
  // run is noticed after that call.
  stopRequested_ = false;
  // Memory may have been written since the last Run, by anyone.
  cache_.NewEpoch();
  // The end is held at the largest count instead of wrapping. With count_ = 5 and the largest
  // possible budget, the plain sum would wrap to 4, and the run would be over before it began.
  end_ = budget > std::numeric_limits<uint64_t>::max() - count_ ? std::numeric_limits<uint64_t>::max()
                                                                  : count_ + budget;
  // The rest of a REP string instruction the last Run ended inside.
  if (pending_.active) {
    pending_.active = false;
    // The rest is resumed only if CS:IP still points at the instruction it belongs to. If an
    // interrupt or the host has moved CS:IP since, execution goes on from the new place and the
    // saved state is not used.
    if (segs_[kCS] == pending_.cs && ip_ == pending_.ip && count_ < end_) {
      // Counted before the call, in the same order as the general form does it for a fresh string
      // instruction.
      ++count_;
      if (!StringInstruction(pending_.opcode, pending_.rep, pending_.segmentOverride)) {
        // The budget ran out inside the instruction again. ip_ still holds its first byte and the
        // rest of pending_ is unchanged, so setting the flag is enough to continue next time.
        pending_.active = true;
        return RunEnd::Budget;
      }
      // The string instruction is finished, so IP moves past its prefixes and opcode, to the
      // offset saved when it was first interrupted.
      ip_ = pending_.next;
    }
  }
  // IP, the count, FLAGS and the code segment's base live in locals inside
  // the loop (memory writes through the byte array could otherwise alias
  // them); they go back to the members around every call that can look at
  // them.
  uint16_t ip = ip_;
  uint64_t count = count_;
  // FLAGS, with the arithmetic flags of the last ALU operation of a form of
  // its own worked out when read (cpu8086_flags.h); the general form and
  // everything outside the loop see them settled.
  LazyFlags lazy{flags_, LazyFlags::kNone, 0, 0, 0, 0xFFFF};
  // `flags` is the word inside `lazy`, not a copy. After an ALU form its arithmetic bits may be
  // out of date until Settle, so code that reads or changes those bits directly must settle first.
  // Control bits such as TF can be read at any time.
  uint16_t& flags = lazy.word;
  uint32_t codeBase = base_[kCS];  // CS * 16, again after every change of CS
  uint8_t* const memory = bytes_;
  const DecodedInstruction* resume = resume_;
  const uint64_t end = end_;
// IP, the count and FLAGS go back to the members before every call that can
// look at them, and come back after it (with CS, which a call may change).
#define SYNC_OUT() (lazy.Settle(), ip_ = ip, count_ = count, flags_ = flags, resume_ = resume)
// The members hold a settled word, so the pending operation must be forgotten as well; otherwise
// the next Settle would put old arithmetic flags over the new ones. `resume` is not reloaded: it
// is a first guess, and Enter is given the real address beside it.
#define SYNC_IN() (ip = ip_, count = count_, flags = flags_, lazy.kind = LazyFlags::kNone, codeBase = base_[kCS])
  // The immediate bytes of the instruction being executed, taken in order.
  uint32_t immediates = 0;
  // Each fetch shifts its bytes out, so the fetches of a case must come in the order in which the
  // operands stand in the instruction.
  auto fetch8 = [&]() __attribute__((always_inline)) {
    auto value = static_cast<uint8_t>(immediates);
    immediates >>= 8;
    return value;
  };
  // The first byte in memory is the lowest. For a far call with immediates F0001234h the first
  // fetch16 gives the offset 1234h, the second the segment F000h.
  auto fetch16 = [&]() __attribute__((always_inline)) {
    auto value = static_cast<uint16_t>(immediates);
    immediates >>= 16;
    return value;
  };
// After this, ip, CS and FLAGS are whatever RaiseInterrupt left, normally those at the handler's
// entry. The call may also have asked for a stop, so each use is followed by a test of
// stopRequested_.
#define INTERRUPT(number, fault) (SYNC_OUT(), RaiseInterrupt(number, fault), SYNC_IN())
  // The label of each form, in the order of InstructionForm.
  static void* const kForms[] = {
#define TAVO_CPU8086_FORM_LABEL(name) &&form##name,
      TAVO_CPU8086_FORMS(TAVO_CPU8086_FORM_LABEL)
#undef TAVO_CPU8086_FORM_LABEL
  };
  // The table is indexed by form number, so its length must agree with the enum.
  static_assert(sizeof kForms / sizeof kForms[0] == static_cast<size_t>(InstructionForm::Count));
  // Label addresses can be taken only inside this function, so the cache gets the table from here.
  // This has to come before the first Enter, since dispatch jumps through the `run` address of an
  // entry.
  cache_.SetFormLabels(kForms);

  uint16_t start = ip;       // the offset of the instruction that stops the run
  const DecodedInstruction* e = nullptr;     // the entry being executed
  const DecodedInstruction* stop = nullptr;  // the entry at which the run is left
  uint64_t base = 0;         // the count after entry x is base + x's position + 1
  uint32_t epoch = 0;        // the cache's epoch when the run was entered
  bool trap = false;         // TF was set when the instruction began: one instruction, then the trap
  bool shadow = false;       // MOV SS or POP SS: no trap before the next instruction
  // Where the entry found for the next instruction is kept when the resume
  // point was not it: the link of the jump just taken, or nowhere.
  const DecodedInstruction* nowhere = nullptr;
  const DecodedInstruction** link = &nowhere;

// To the next entry of the run, or out of it at its stop.
#define NEXT()                               \
  do {                                       \
    if (++e == stop) [[unlikely]] goto runEnd; \
    goto* e->run;                            \
  } while (0)
// Out of the run after this entry, to `target`.
#define LEAVE(target)                   \
  do {                                  \
    ip = (target);                      \
    count = base + e->position + 1;     \
    resume = e + 1;                     \
    goto afterInstruction;              \
  } while (0)
// Out of the run by the jump or call of this entry to its destination,
// which the entry's link may already know.
#define JUMP()                          \
  do {                                  \
    ip = e->target;                     \
    count = base + e->position + 1;     \
    resume = e->link;                   \
    link = &e->link;                    \
    goto afterInstruction;              \
  } while (0)
// After an instruction that wrote memory: out of the run when the write may
// have changed code.
#define NEXT_AFTER_WRITE()                                          \
  do {                                                              \
    if (cache_.Epoch() != epoch) [[unlikely]] LEAVE(e->nextIp);     \
    NEXT();                                                         \
  } while (0)

// The budget is tested here and not inside a run; instead, the length of each run is cut below so
// that it cannot go past `end`.
nextInstruction:
  if (count >= end) [[unlikely]] {
    SYNC_OUT();
    return RunEnd::Budget;
  }
  start = ip;
  // TF is sampled before the instruction. One that sets it (POPF, IRET) is therefore not trapped
  // itself, only the instruction after it, while one that clears it still gets its trap. TF is no
  // arithmetic flag, so nothing needs settling.
  trap = flags & kTF;
  shadow = false;
  // The address is masked, so a segment and offset that add up to more than the address space come
  // round to its start. `resume` is offered as the likely entry, and `link` says where to keep the
  // entry found if it was another one.
  e = cache_.Enter(resume, memory, (codeBase + ip) & kAddressMask, codeBase, ip, link);
  // The link belongs to the jump just taken. Without this reset, a later entry reached by other
  // means would be recorded as that jump's destination.
  link = &nowhere;
  // Nothing has been counted for this instruction yet, so this goes to `illegal` and not to
  // `illegalCounted`.
  if (!e) [[unlikely]] goto illegal;
  {
    // Stepping back by its position gives the first entry of the run, which holds the run's
    // length. Entering at position 3 of a run of 10 leaves n = 7; with 4 instructions of budget
    // left n becomes 4, and with TF set it is 1.
    uint64_t n = (e - e->position)->runLength - e->position;
    if (trap) [[unlikely]] n = 1;
    if (n > end - count) n = end - count;
    stop = e + n;
  }
  // Entered at position 3 with count 100, base is 97; after the entry at position 5 the count is
  // 97 + 5 + 1 = 103, for three instructions. If the position is greater than the count, base
  // wraps below zero, and the unsigned addition brings it back.
  base = count - e->position;
  // Taken after Enter, so that it stands for the state in which this run was handed out. A later
  // difference means that code may have changed under the decoded entries.
  epoch = cache_.Epoch();
  goto* e->run;

runEnd:
  // NEXT had already stepped to the stop entry, which was not executed. Going back one gives the
  // last instruction done, from which IP and the count are worked out; the stop entry itself is
  // the resume point.
  --e;
  ip = e->nextIp;
  count = base + e->position + 1;
  resume = e + 1;
afterInstruction:
  // The single-step trap: after an instruction that began with TF set.
  if (trap && !shadow) [[unlikely]] {
    INTERRUPT(1, false);
    if (stopRequested_) {
      SYNC_OUT();
      return RunEnd::Stopped;
    }
  }
  goto nextInstruction;

  // --- Forms of their own (cpu8086_forms.h) ---
formNop:
  NEXT();
formMovRR16:
  regs_[e->reg] = regs_[e->rm];
  NEXT();
formMovRR8:
  Reg8(e->reg) = Reg8(e->rm);
  NEXT();
formMovRM16:
  // Offset works out the effective address from the registers before the destination is written,
  // so a register may be both base and destination, as in MOV BX,[BX].
  regs_[e->reg] = Read16(e->segment, Offset(*e));
  NEXT();
formMovRM8:
  Reg8(e->reg) = Read8(e->segment, Offset(*e));
  NEXT();
formMovRD16:
  // A direct address is the displacement alone, so no register has to be added.
  regs_[e->reg] = Read16(e->segment, e->displacement);
  NEXT();
formMovRD8:
  Reg8(e->reg) = Read8(e->segment, e->displacement);
  NEXT();
formMovDR16:
  Write16(e->segment, e->displacement, regs_[e->reg]);
  // Stores go on through the epoch test: if they hit decoded code, the entries that follow may no
  // longer match the bytes in memory.
  NEXT_AFTER_WRITE();
formMovDR8:
  Write8(e->segment, e->displacement, Reg8(e->reg));
  NEXT_AFTER_WRITE();
formMovMR16:
  Write16(e->segment, Offset(*e), regs_[e->reg]);
  NEXT_AFTER_WRITE();
formMovMR8:
  Write8(e->segment, Offset(*e), Reg8(e->reg));
  NEXT_AFTER_WRITE();
formMovRI16:
  regs_[e->reg] = static_cast<uint16_t>(e->immediates);
  NEXT();
formMovRI8:
  Reg8(e->reg) = static_cast<uint8_t>(e->immediates);
  NEXT();
formMovMI16:
  Write16(e->segment, Offset(*e), static_cast<uint16_t>(e->immediates));
  NEXT_AFTER_WRITE();
formMovMI8:
  Write8(e->segment, Offset(*e), static_cast<uint8_t>(e->immediates));
  NEXT_AFTER_WRITE();
formXchgRR16: {
  uint16_t value = regs_[e->reg];
  regs_[e->reg] = regs_[e->rm];
  regs_[e->rm] = value;
  NEXT();
}
formPushR16:
  Push(regs_[e->reg]);
  // The stack is ordinary memory and can overlap decoded code, so a push gets the same test as a
  // store.
  NEXT_AFTER_WRITE();
formPopR16:
  // For POP SP the word popped is what remains, because the assignment comes after Pop has moved
  // SP.
  regs_[e->reg] = Pop();
  NEXT();
formIncR16:
  regs_[e->reg] = static_cast<uint16_t>(lazy.Inc<16>(regs_[e->reg]));
  NEXT();
formDecR16:
  regs_[e->reg] = static_cast<uint16_t>(lazy.Dec<16>(regs_[e->reg]));
  NEXT();
formLea:
  // LEA stores the offset itself; no segment is involved and no memory is read.
  regs_[e->reg] = Offset(*e);
  NEXT();
formCbw:
  // Copies the sign of AL through AH: AL = 85h gives AX = FF85h, AL = 05h gives AX = 0005h.
  Reg8(4) = (Reg8(0) & 0x80) ? 0xFF : 0x00;
  NEXT();
formCwd:
  regs_[kDX] = (regs_[kAX] & 0x8000) ? 0xFFFF : 0x0000;
  NEXT();
formMulR16:
formMulM16: {
  // MUL r/m16: CF = OF = the upper half not zero.
  uint16_t value = e->form == static_cast<uint8_t>(InstructionForm::MulR16) ? regs_[e->rm]
                                                                            : Read16(e->segment, Offset(*e));
  uint32_t product = static_cast<uint32_t>(regs_[kAX]) * value;
  // The pending flags must be settled before CF and OF are replaced below; worked out later, they
  // would overwrite both. Example: AX = 8000h times 2 is 10000h, so DX = 1, AX = 0 and both flags
  // are set.
  lazy.Settle();
  regs_[kAX] = static_cast<uint16_t>(product);
  regs_[kDX] = static_cast<uint16_t>(product >> 16);
  flags = static_cast<uint16_t>((flags & ~(kCF | kOF)) | ((product >> 16) != 0 ? kCF | kOF : 0));
  NEXT();
}
formImul16: {
  // IMUL r/m16: CF = OF = the upper half not the sign extension of the lower.
  int32_t product = static_cast<int32_t>(static_cast<int16_t>(regs_[kAX])) * static_cast<int16_t>(ReadOperand16(*e));
  lazy.Settle();
  regs_[kAX] = static_cast<uint16_t>(product);
  regs_[kDX] = static_cast<uint16_t>(static_cast<uint32_t>(product) >> 16);
  flags = static_cast<uint16_t>((flags & ~(kCF | kOF)) | (product != static_cast<int16_t>(product) ? kCF | kOF : 0));
  NEXT();
}
formDiv16: {
  // DIV r/m16 leaves every flag as it was (undefined); the divide error
  // goes the general way.
  uint16_t divisor = ReadOperand16(*e);
  uint32_t dividend = static_cast<uint32_t>(regs_[kDX]) << 16 | regs_[kAX];
  // No register has been changed yet, so the general form can execute the instruction again from
  // the beginning and raise the error there. 00020000h divided by 2 gives 10000h, one more than AX
  // can hold, and goes that way.
  if (divisor == 0 || dividend / divisor > 0xFFFF) [[unlikely]] goto formGeneral;
  regs_[kAX] = static_cast<uint16_t>(dividend / divisor);
  regs_[kDX] = static_cast<uint16_t>(dividend % divisor);
  NEXT();
}
formIdiv16: {
  // IDIV r/m16: the quotient must lie in -7FFFh..7FFFh, as Divide has it.
  int32_t divisor = static_cast<int16_t>(ReadOperand16(*e));
  // As in Divide, 64 bits keep 80000000h / -1 from overflowing before the range is tested.
  int64_t dividend = static_cast<int32_t>(static_cast<uint32_t>(regs_[kDX]) << 16 | regs_[kAX]);
  if (divisor == 0) [[unlikely]] goto formGeneral;
  int64_t quotient = dividend / divisor;
  if (quotient > 0x7FFF || quotient < -0x7FFF) [[unlikely]] goto formGeneral;
  regs_[kAX] = static_cast<uint16_t>(quotient);
  regs_[kDX] = static_cast<uint16_t>(dividend % divisor);
  NEXT();
}
formTestRR16:
  lazy.Logic<16>(regs_[e->reg] & regs_[e->rm]);
  NEXT();
formTestRR8:
  lazy.Logic<8>(Reg8(e->reg) & Reg8(e->rm));
  NEXT();

// One label per ALU operation of a family of forms.
#define EACH_ALU(family, BODY)                                                                \
  form##family##Add : BODY(AluOp::Add) form##family##Or : BODY(AluOp::Or)                     \
  form##family##Adc : BODY(AluOp::Adc) form##family##Sbb : BODY(AluOp::Sbb)                   \
  form##family##And : BODY(AluOp::And) form##family##Sub : BODY(AluOp::Sub)                   \
  form##family##Xor : BODY(AluOp::Xor) form##family##Cmp : BODY(AluOp::Cmp)
// `operation` is a constant in each expansion, so the comparison with Cmp costs nothing at run
// time. CMP keeps the flags and drops the result.
#define ALU_RR16(operation)                                                                  \
  {                                                                                          \
    uint16_t r = static_cast<uint16_t>(lazy.Alu<16>(operation, regs_[e->reg], regs_[e->rm])); \
    if (operation != AluOp::Cmp) regs_[e->reg] = r;                                          \
    NEXT();                                                                                  \
  }
#define ALU_RM16(operation)                                                                  \
  {                                                                                          \
    uint16_t value = Read16(e->segment, Offset(*e));                                          \
    uint16_t r = static_cast<uint16_t>(lazy.Alu<16>(operation, regs_[e->reg], value)); \
    if (operation != AluOp::Cmp) regs_[e->reg] = r;                                          \
    NEXT();                                                                                  \
  }
// The offset is worked out once and used for both the read and the write. CMP writes nothing, so
// it can take the plain NEXT without the epoch test.
#define ALU_MR16(operation)                                                                  \
  {                                                                                          \
    uint16_t offset = Offset(*e);                                                            \
    uint16_t r = static_cast<uint16_t>(                                                      \
        lazy.Alu<16>(operation, Read16(e->segment, offset), regs_[e->reg]));           \
    if (operation == AluOp::Cmp) NEXT();                                                     \
    Write16(e->segment, offset, r);                                                          \
    NEXT_AFTER_WRITE();                                                                      \
  }
// The immediate is used as stored. Unlike case 83h of the general form, nothing is sign-extended
// here, so an entry with this form must already hold the operand in its final width.
#define ALU_RI16(operation)                                                                  \
  {                                                                                          \
    uint16_t r = static_cast<uint16_t>(lazy.Alu<16>(operation, regs_[e->reg], e->immediates)); \
    if (operation != AluOp::Cmp) regs_[e->reg] = r;                                          \
    NEXT();                                                                                  \
  }
#define ALU_MI16(operation)                                                                  \
  {                                                                                          \
    uint16_t offset = Offset(*e);                                                            \
    uint16_t r = static_cast<uint16_t>(                                                      \
        lazy.Alu<16>(operation, Read16(e->segment, offset), e->immediates));           \
    if (operation == AluOp::Cmp) NEXT();                                                     \
    Write16(e->segment, offset, r);                                                          \
    NEXT_AFTER_WRITE();                                                                      \
  }
#define ALU_RR8(operation)                                                                   \
  {                                                                                          \
    uint8_t r = static_cast<uint8_t>(lazy.Alu<8>(operation, Reg8(e->reg), Reg8(e->rm))); \
    if (operation != AluOp::Cmp) Reg8(e->reg) = r;                                           \
    NEXT();                                                                                  \
  }
#define ALU_RM8(operation)                                                                   \
  {                                                                                          \
    uint8_t value = Read8(e->segment, Offset(*e));                                           \
    uint8_t r = static_cast<uint8_t>(lazy.Alu<8>(operation, Reg8(e->reg), value));    \
    if (operation != AluOp::Cmp) Reg8(e->reg) = r;                                           \
    NEXT();                                                                                  \
  }
#define ALU_RI8(operation)                                                                   \
  {                                                                                          \
    uint8_t r = static_cast<uint8_t>(lazy.Alu<8>(operation, Reg8(e->reg), e->immediates)); \
    if (operation != AluOp::Cmp) Reg8(e->reg) = r;                                           \
    NEXT();                                                                                  \
  }
  // Eight families times eight operations make 64 labels, whose names must match those listed in
  // the forms header, from which the table above takes their addresses.
  EACH_ALU(AluRR16, ALU_RR16)
  EACH_ALU(AluRM16, ALU_RM16)
  EACH_ALU(AluMR16, ALU_MR16)
  EACH_ALU(AluRI16, ALU_RI16)
  EACH_ALU(AluMI16, ALU_MI16)
  EACH_ALU(AluRR8, ALU_RR8)
  EACH_ALU(AluRM8, ALU_RM8)
  EACH_ALU(AluRI8, ALU_RI8)
#undef ALU_RR16
#undef ALU_RM16
#undef ALU_MR16
#undef ALU_RI16
#undef ALU_MI16
#undef ALU_RR8
#undef ALU_RM8
#undef ALU_RI8
#undef EACH_ALU

// Conditional jumps, one label per condition.
#define JCC(name, code)                                  \
  form##name:                                            \
  if (lazy.Condition(code)) JUMP();                      \
  NEXT();
  JCC(Jo, 0x0) JCC(Jno, 0x1) JCC(Jb, 0x2) JCC(Jnb, 0x3) JCC(Je, 0x4) JCC(Jne, 0x5) JCC(Jbe, 0x6) JCC(Ja, 0x7)
  JCC(Js, 0x8) JCC(Jns, 0x9) JCC(Jp, 0xA) JCC(Jnp, 0xB) JCC(Jl, 0xC) JCC(Jnl, 0xD) JCC(Jle, 0xE) JCC(Jg, 0xF)
#undef JCC
formJmp:
  JUMP();
formCall:
  // The push needs no epoch test of its own, since JUMP leaves the run in any case and no later
  // entry of it is executed.
  Push(e->nextIp);
  JUMP();
formRet:
  // A return can go to a different place each time, so no link is kept; the entry after this one
  // is offered as the resume point.
  LEAVE(Pop());
formLoop:
  // CX is decremented before the test and no flags change. CX = 1 falls through; CX = 0 becomes
  // FFFFh and jumps, which gives 65536 rounds.
  regs_[kCX] = static_cast<uint16_t>(regs_[kCX] - 1);
  if (regs_[kCX] != 0) JUMP();
  NEXT();

// Shifts and rotates of a word by 1, one label per operation.
#define EACH_SHIFT(family, BODY)                                                                 \
  form##family##Rol : BODY(ShiftOp::Rol) form##family##Ror : BODY(ShiftOp::Ror)                   \
  form##family##Rcl : BODY(ShiftOp::Rcl) form##family##Rcr : BODY(ShiftOp::Rcr)                   \
  form##family##Shl : BODY(ShiftOp::Shl) form##family##Shr : BODY(ShiftOp::Shr)                   \
  form##family##Setmo : BODY(ShiftOp::Setmo) form##family##Sar : BODY(ShiftOp::Sar)
// Shift works directly on the flags word, and rotates leave flags such as ZF and SF alone, so the
// word must be settled first for those to be right.
#define SHIFT1_R16(operation)                                                                    \
  lazy.Settle();                                                                                 \
  regs_[e->rm] = static_cast<uint16_t>(alu::Shift<16>(flags, operation, regs_[e->rm], 1));        \
  NEXT();
#define SHIFT1_M16(operation)                                                                    \
  {                                                                                              \
    uint16_t offset = Offset(*e);                                                                \
    lazy.Settle();                                                                               \
    Write16(e->segment, offset,                                                                  \
            static_cast<uint16_t>(alu::Shift<16>(flags, operation, Read16(e->segment, offset), 1))); \
    NEXT_AFTER_WRITE();                                                                          \
  }
  EACH_SHIFT(Shift1R16, SHIFT1_R16)
  EACH_SHIFT(Shift1M16, SHIFT1_M16)
#undef SHIFT1_R16
#undef SHIFT1_M16
#undef EACH_SHIFT
formClc:
  // Without settling first, an ALU operation still pending would later bring back its own carry.
  lazy.Settle();
  flags &= static_cast<uint16_t>(~kCF);
  NEXT();
formStc:
  lazy.Settle();
  flags |= kCF;
  NEXT();

  // --- The general form: every instruction, by its opcode ---
formGeneral: {
    // Every case below reads and changes `flags` directly, so it is settled once here. After the
    // switch the run is always left, which is why the cases need neither NEXT nor an epoch test
    // after their writes.
    lazy.Settle();
    // IP is past the instruction from here on: relative jumps add to it, and calls push it as the
    // return address. `start` keeps the instruction's own offset for the cases that must not
    // complete.
    ip = e->nextIp;
    // The instruction is counted before it is executed, so `illegalCounted` has to take one off
    // again.
    count = base + e->position + 1;
    resume = e + 1;
    start = e->ip;
    immediates = e->immediates;
    const uint8_t opcode = e->opcode;
    const Operand& m = *e;
    const uint8_t dataSegment = e->segment;
    switch (opcode) {
      // --- ALU rows 00h-3Dh: r/m,reg  reg,r/m  AL/AX,imm ---
#define ALU_ROW(row, operation)                                                                      \
  case row + 0: {                                                                                    \
    uint8_t r = static_cast<uint8_t>(alu::Alu<8>(flags, operation, ReadOperand8(m), Reg8(m.reg)));   \
    if (operation != AluOp::Cmp) WriteOperand8(m, r);                                                \
    break;                                                                                           \
  }                                                                                                  \
  case row + 1: {                                                                                    \
    uint16_t r = static_cast<uint16_t>(alu::Alu<16>(flags, operation, ReadOperand16(m), regs_[m.reg])); \
    if (operation != AluOp::Cmp) WriteOperand16(m, r);                                               \
    break;                                                                                           \
  }                                                                                                  \
  case row + 2: {                                                                                    \
    uint8_t& r = Reg8(m.reg);                                                                        \
    r = static_cast<uint8_t>(alu::Alu<8>(flags, operation, r, ReadOperand8(m)));                    \
    break;                                                                                           \
  }                                                                                                  \
  case row + 3:                                                                                      \
    regs_[m.reg] = static_cast<uint16_t>(alu::Alu<16>(flags, operation, regs_[m.reg], ReadOperand16(m))); \
    break;                                                                                           \
  case row + 4: {                                                                                    \
    uint8_t& r = Reg8(0);                                                                            \
    r = static_cast<uint8_t>(alu::Alu<8>(flags, operation, r, fetch8()));                           \
    break;                                                                                           \
  }                                                                                                  \
  case row + 5:                                                                                      \
    regs_[kAX] = static_cast<uint16_t>(alu::Alu<16>(flags, operation, regs_[kAX], fetch16()));     \
    break;
      // The rows lie 8 apart, and the low three bits pick the operand form. 2Bh is 28h + 3, so it
      // subtracts a word r/m operand from a register.
      ALU_ROW(0x00, AluOp::Add)
      ALU_ROW(0x08, AluOp::Or)
      ALU_ROW(0x10, AluOp::Adc)
      ALU_ROW(0x18, AluOp::Sbb)
      ALU_ROW(0x20, AluOp::And)
      ALU_ROW(0x28, AluOp::Sub)
      ALU_ROW(0x30, AluOp::Xor)
      ALU_ROW(0x38, AluOp::Cmp)
#undef ALU_ROW

      // --- Segment registers on the stack ---
      case 0x06: Push(segs_[kES]); break;
      case 0x07: SetSegment(kES, Pop()); break;
      case 0x0E: Push(segs_[kCS]); break;
      case 0x16: Push(segs_[kSS]); break;
      // The mark keeps the single-step trap from coming between this and the next instruction, as
      // for MOV SS below.
      case 0x17: SetSegment(kSS, Pop()); shadow = true; break;
      case 0x1E: Push(segs_[kDS]); break;
      case 0x1F: SetSegment(kDS, Pop()); break;

      // --- Decimal adjustments ---
      case 0x27: alu::Daa(flags, Reg8(0)); break;
      case 0x2F: alu::Das(flags, Reg8(0)); break;
      case 0x37: alu::Aaa(flags, Reg8(0), Reg8(4)); break;
      case 0x3F: alu::Aas(flags, Reg8(0), Reg8(4)); break;
      case 0xD4: {
        uint8_t base = fetch8();
        // Base zero is a divide error. It goes straight to the next instruction, so no single-step
        // trap follows, and AX is left unchanged.
        if (base == 0) {
          INTERRUPT(0, true);
          if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
          goto nextInstruction;
        }
        alu::Aam(flags, Reg8(0), Reg8(4), base);
        break;
      }
      case 0xD5: alu::Aad(flags, Reg8(0), Reg8(4), fetch8()); break;

      // --- INC, DEC, PUSH, POP of a word register ---
      case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
        regs_[opcode & 7] = static_cast<uint16_t>(alu::Inc<16>(flags, regs_[opcode & 7]));
        break;
      case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
        regs_[opcode & 7] = static_cast<uint16_t>(alu::Dec<16>(flags, regs_[opcode & 7]));
        break;
      case 0x50: case 0x51: case 0x52: case 0x53: case 0x55: case 0x56: case 0x57:
        Push(regs_[opcode & 7]);
        break;
      case 0x54:  // PUSH SP: the 8086 pushes SP as it is after the push
        // With SP = 0100h this makes SP 00FEh and stores 00FEh at SS:00FEh.
        regs_[kSP] = static_cast<uint16_t>(regs_[kSP] - 2);
        Write16(kSS, regs_[kSP], regs_[kSP]);
        break;
      case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
        regs_[opcode & 7] = Pop();
        break;

      // --- Conditional jumps ---
      case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
      case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F: {
        auto displacement = static_cast<int8_t>(fetch8());
        // The displacement counts from the next instruction: with IP = 0102h, a byte of FEh (-2)
        // leads back to 0100h. The cast wraps within the segment, so 0005h - 10 gives FFFBh.
        if (Condition(flags, opcode & 15)) ip = static_cast<uint16_t>(ip + displacement);
        break;
      }

      // --- Group 1: ALU r/m,imm (82h is the 8086's copy of 80h) ---
      case 0x80: case 0x82: {
        auto operation = static_cast<AluOp>(m.reg);
        uint8_t r = static_cast<uint8_t>(alu::Alu<8>(flags, operation, ReadOperand8(m), fetch8()));
        if (operation != AluOp::Cmp) WriteOperand8(m, r);
        break;
      }
      case 0x81: case 0x83: {
        auto operation = static_cast<AluOp>(m.reg);
        uint16_t value = ReadOperand16(m);
        // 83h carries one byte, which is sign-extended to a word: FEh becomes FFFEh. 81h carries
        // the whole word.
        uint16_t immediate = opcode == 0x81 ? fetch16() : static_cast<uint16_t>(static_cast<int8_t>(fetch8()));
        uint16_t r = static_cast<uint16_t>(alu::Alu<16>(flags, operation, value, immediate));
        if (operation != AluOp::Cmp) WriteOperand16(m, r);
        break;
      }

      // --- TEST, XCHG, MOV, LEA ---
      case 0x84: alu::Logic<8>(flags, ReadOperand8(m) & Reg8(m.reg)); break;
      case 0x85: alu::Logic<16>(flags, ReadOperand16(m) & regs_[m.reg]); break;
      case 0x86: {
        uint8_t value = ReadOperand8(m);
        // Memory is written before the register changes, because the register may be part of the
        // address: XCHG BL,[BX] must write to the address it read from. The word form keeps the
        // same order.
        WriteOperand8(m, Reg8(m.reg));
        Reg8(m.reg) = value;
        break;
      }
      case 0x87: {
        uint16_t value = ReadOperand16(m);
        WriteOperand16(m, regs_[m.reg]);
        regs_[m.reg] = value;
        break;
      }
      case 0x88: WriteOperand8(m, Reg8(m.reg)); break;
      case 0x89: WriteOperand16(m, regs_[m.reg]); break;
      case 0x8A: Reg8(m.reg) = ReadOperand8(m); break;
      case 0x8B: regs_[m.reg] = ReadOperand16(m); break;
      case 0x8C: WriteOperand16(m, segs_[m.reg]); break;
      case 0x8D:
        // LEA needs a memory operand; with a register there is no offset to load.
        if (m.isRegister) goto illegalCounted;
        regs_[m.reg] = Offset(m);
        break;
      case 0x8E:  // MOV CS,r/m loads CS as on the 8086; MOV SS holds off the trap
        SetSegment(m.reg, ReadOperand16(m));
        // Execution goes on at the same IP but in the new code segment, so the base must be
        // refreshed before the next Enter.
        codeBase = base_[kCS];
        shadow = m.reg == kSS;
        break;
      case 0x8F: WriteOperand16(m, Pop()); break;

      // --- XCHG AX, CBW, CWD, far call, flags ---
      case 0x90: break;
      case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
        uint16_t value = regs_[opcode & 7];
        regs_[opcode & 7] = regs_[kAX];
        regs_[kAX] = value;
        break;
      }
      case 0x98: Reg8(4) = (Reg8(0) & 0x80) ? 0xFF : 0x00; break;
      case 0x99: regs_[kDX] = (regs_[kAX] & 0x8000) ? 0xFFFF : 0x0000; break;
      case 0x9A: {
        uint16_t offset = fetch16();
        uint16_t segment = fetch16();
        // CS is pushed first, so IP lies below it and a far return pops IP first. From SP = 0100h,
        // CS goes to 00FEh and IP to 00FCh. The old CS has to be pushed before SetSegment replaces
        // it.
        Push(segs_[kCS]);
        Push(ip);
        SetSegment(kCS, segment);
        codeBase = base_[kCS];
        ip = offset;
        break;
      }
      case 0x9B: break;  // WAIT: no coprocessor
      case 0x9C: Push(flags); break;
      // The popped word is cut to the flags in kFlagsMask, and the bits of kFlagsFixed are set
      // whatever the stack held.
      case 0x9D: flags = static_cast<uint16_t>((Pop() & kFlagsMask) | kFlagsFixed); break;
      case 0x9E: flags = static_cast<uint16_t>((flags & 0xFF00) | (Reg8(4) & kFlagsMask) | kFlagsFixed); break;
      case 0x9F: Reg8(4) = static_cast<uint8_t>(flags); break;

      // --- MOV AL/AX to and from a direct address ---
      case 0xA0: Reg8(0) = Read8(dataSegment, fetch16()); break;
      case 0xA1: regs_[kAX] = Read16(dataSegment, fetch16()); break;
      case 0xA2: Write8(dataSegment, fetch16(), Reg8(0)); break;
      case 0xA3: Write16(dataSegment, fetch16(), regs_[kAX]); break;

      // --- String instructions ---
      case 0xA4: case 0xA5: case 0xA6: case 0xA7: case 0xAA: case 0xAB: case 0xAC: case 0xAD:
      case 0xAE: case 0xAF:
        SYNC_OUT();
        // False means that the budget ended inside a REP. What is needed to resume is saved, with
        // CS and the start offset as the check that the next Run makes and `ip` as the place to go
        // on afterwards.
        if (!StringInstruction(opcode, m.rep, m.segmentOverride)) {
          pending_ = {true, opcode, m.rep, m.segmentOverride, segs_[kCS], start, ip};
          // SYNC_OUT had stored the offset after the instruction. Put back to its start, IP makes
          // an interrupt taken between two Runs return to the prefix, so the repetition can go on
          // with what is left.
          ip_ = start;
          return RunEnd::Budget;
        }
        SYNC_IN();
        break;
      case 0xA8: alu::Logic<8>(flags, Reg8(0) & fetch8()); break;
      case 0xA9: alu::Logic<16>(flags, regs_[kAX] & fetch16()); break;

      // --- MOV register,imm ---
      case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        Reg8(opcode & 7) = fetch8();
        break;
      case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        regs_[opcode & 7] = fetch16();
        break;

      // --- Returns, LES, LDS, MOV r/m,imm ---
      case 0xC2: {
        uint16_t release = fetch16();
        ip = Pop();
        // The arguments are released after the return address is popped: from SP = 0100h, RET 4
        // ends with SP = 0106h.
        regs_[kSP] = static_cast<uint16_t>(regs_[kSP] + release);
        break;
      }
      case 0xC3: ip = Pop(); break;
      case 0xC4: case 0xC5: {
        if (m.isRegister) goto illegalCounted;
        // Both words are read before anything is written, since the destination may be the base
        // register (LES BX,[BX]) and LDS may replace the segment being read through. The offset of
        // the second word wraps, so after FFFEh comes 0000h.
        uint16_t offset = Read16(m.segment, Offset(m));
        uint16_t segment = Read16(m.segment, static_cast<uint16_t>(Offset(m) + 2));
        regs_[m.reg] = offset;
        SetSegment(opcode == 0xC4 ? kES : kDS, segment);
        break;
      }
      case 0xC6: WriteOperand8(m, fetch8()); break;
      case 0xC7: WriteOperand16(m, fetch16()); break;
      case 0xCA: case 0xCB: {
        uint16_t release = opcode == 0xCA ? fetch16() : 0;
        ip = Pop();
        SetSegment(kCS, Pop());
        codeBase = base_[kCS];
        regs_[kSP] = static_cast<uint16_t>(regs_[kSP] + release);
        break;
      }

      // --- Interrupts: no single-step trap after them ---
      case 0xCC:
        // `ip` already points past the instruction, so that is the IP RaiseInterrupt finds in the
        // members.
        INTERRUPT(3, false);
        if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
        goto nextInstruction;
      case 0xCD:
        INTERRUPT(fetch8(), false);
        if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
        goto nextInstruction;
      case 0xCE:
        // When INTO is not taken it is an ordinary instruction and goes through the single-step
        // test like the rest.
        if (!(flags & kOF)) break;
        INTERRUPT(4, false);
        if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
        goto nextInstruction;
      case 0xCF:
        ip = Pop();
        SetSegment(kCS, Pop());
        codeBase = base_[kCS];
        // IP, CS and FLAGS are popped in that order. If the popped word sets TF, the instruction
        // returned to is executed before the trap, because `trap` was sampled before this one.
        flags = static_cast<uint16_t>((Pop() & kFlagsMask) | kFlagsFixed);
        break;

      // --- Group 2: shifts and rotates by 1 or by CL ---
      case 0xD0: case 0xD2: {
        // This `count` hides the instruction count inside the block. The operand is written back
        // even when CL is zero.
        unsigned count = opcode == 0xD0 ? 1 : Reg8(1);
        WriteOperand8(m, static_cast<uint8_t>(ShiftGroup(flags, m.reg, ReadOperand8(m), count, false)));
        break;
      }
      case 0xD1: case 0xD3: {
        unsigned count = opcode == 0xD1 ? 1 : Reg8(1);
        WriteOperand16(m, ShiftGroup(flags, m.reg, ReadOperand16(m), count, true));
        break;
      }
      // BX plus AL wraps within the segment: FFF0h + 20h reads offset 0010h.
      case 0xD7: Reg8(0) = Read8(dataSegment, static_cast<uint16_t>(regs_[kBX] + Reg8(0))); break;

      // --- Loops and jumps ---
      case 0xE0: case 0xE1: case 0xE2: {
        auto displacement = static_cast<int8_t>(fetch8());
        regs_[kCX] = static_cast<uint16_t>(regs_[kCX] - 1);
        // ZF is that of an earlier instruction, since the decrement sets no flags. Both conditions
        // must hold, so with CX = 1 the loop ends whatever ZF says.
        bool taken = regs_[kCX] != 0;
        if (opcode == 0xE0) taken = taken && !(flags & kZF);
        else if (opcode == 0xE1) taken = taken && (flags & kZF);
        if (taken) ip = static_cast<uint16_t>(ip + displacement);
        break;
      }
      case 0xE3: {
        auto displacement = static_cast<int8_t>(fetch8());
        if (regs_[kCX] == 0) ip = static_cast<uint16_t>(ip + displacement);
        break;
      }
      case 0xE8: {
        uint16_t displacement = fetch16();
        Push(ip);
        // The unsigned sum wraps at 16 bits, which makes it work for backward calls too: 0103h +
        // FFFDh gives 0100h, three bytes back.
        ip = static_cast<uint16_t>(ip + displacement);
        break;
      }
      case 0xE9: {
        uint16_t displacement = fetch16();
        ip = static_cast<uint16_t>(ip + displacement);
        break;
      }
      case 0xEA: {
        uint16_t offset = fetch16();
        SetSegment(kCS, fetch16());
        codeBase = base_[kCS];
        ip = offset;
        break;
      }
      case 0xEB: {
        auto displacement = static_cast<int8_t>(fetch8());
        ip = static_cast<uint16_t>(ip + displacement);
        break;
      }

      // --- Ports: a word is two byte ports ---
      case 0xE4: case 0xE5: case 0xEC: case 0xED: {
        uint16_t port = opcode <= 0xE5 ? fetch8() : regs_[kDX];
        // The port handlers may look at the processor's state, change it or request a stop, so
        // they are called with the members up to date.
        SYNC_OUT();
        Reg8(0) = PortIn8(port);
        // The low byte is read first, then the next port into AH; port FFFFh is followed by 0000h.
        if (opcode & 1) Reg8(4) = PortIn8(static_cast<uint16_t>(port + 1));
        SYNC_IN();
        // The instruction is complete and counted by now, so the next Run goes on after it.
        if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
        break;
      }
      case 0xE6: case 0xE7: case 0xEE: case 0xEF: {
        uint16_t port = opcode <= 0xE7 ? fetch8() : regs_[kDX];
        SYNC_OUT();
        PortOut8(port, Reg8(0));
        if (opcode & 1) PortOut8(static_cast<uint16_t>(port + 1), Reg8(4));
        SYNC_IN();
        if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
        break;
      }

      // --- HLT, flag instructions ---
      case 0xF4: SYNC_OUT(); return RunEnd::Halted;
      case 0xF5: flags ^= kCF; break;
      case 0xF8: flags &= static_cast<uint16_t>(~kCF); break;
      case 0xF9: flags |= kCF; break;
      case 0xFA: flags &= static_cast<uint16_t>(~kIF); break;
      case 0xFB: flags |= kIF; break;
      case 0xFC: flags &= static_cast<uint16_t>(~kDF); break;
      case 0xFD: flags |= kDF; break;

      // --- Group 3, group 4 (INC/DEC byte), group 5 ---
      case 0xF6: case 0xF7:
        SYNC_OUT();
        if (!UnaryGroup(m, opcode == 0xF7)) {
          // The divide error has changed CS:IP and FLAGS in the members, so they must be taken
          // over before going on at the handler. The single-step test is passed over.
          SYNC_IN();
          if (stopRequested_) { SYNC_OUT(); return RunEnd::Stopped; }
          goto nextInstruction;
        }
        SYNC_IN();
        break;
      case 0xFE:
        WriteOperand8(m, static_cast<uint8_t>(m.reg == 0 ? alu::Inc<8>(flags, ReadOperand8(m))
                                                         : alu::Dec<8>(flags, ReadOperand8(m))));
        break;
      case 0xFF:
        switch (m.reg) {
          case 0: WriteOperand16(m, static_cast<uint16_t>(alu::Inc<16>(flags, ReadOperand16(m)))); break;
          case 1: WriteOperand16(m, static_cast<uint16_t>(alu::Dec<16>(flags, ReadOperand16(m)))); break;
          case 2: {
            // The target is read before the push, since the push moves SP and writes memory, and
            // the operand may be SP or lie where the return address goes.
            uint16_t target = ReadOperand16(m);
            Push(ip);
            ip = target;
            break;
          }
          case 3: case 5: {
            if (m.isRegister) goto illegalCounted;
            // The far pointer is read whole before CS and IP are pushed, which could overwrite it
            // if it lies on the stack.
            uint16_t offset = Read16(m.segment, Offset(m));
            uint16_t segment = Read16(m.segment, static_cast<uint16_t>(Offset(m) + 2));
            if (m.reg == 3) {
              Push(segs_[kCS]);
              Push(ip);
            }
            SetSegment(kCS, segment);
            codeBase = base_[kCS];
            ip = offset;
            break;
          }
          case 4: ip = ReadOperand16(m); break;
          default:  // 6: PUSH r/m; PUSH SP pushes the new SP, as 54h does
            if (m.isRegister && m.rm == kSP) {
              regs_[kSP] = static_cast<uint16_t>(regs_[kSP] - 2);
              Write16(kSS, regs_[kSP], regs_[kSP]);
            } else {
              Push(ReadOperand16(m));
            }
            break;
        }
        break;

      default:
        // Prefixes and invalid opcodes never get here.
        goto illegalCounted;
    }
  }
  // Cases that end with break come here for the single-step test. If none of them jumped, the
  // resume entry e + 1 is the one that comes next.
  goto afterInstruction;

illegalCounted:
  --count;
illegal:
  lazy.Settle();
  count_ = count;
  flags_ = flags;
  resume_ = resume;
  // SYNC_OUT will not do here, as `ip` may already be past the instruction. IP is left at the
  // illegal instruction, so the caller can look at its bytes.
  ip_ = start;
  return RunEnd::IllegalInstruction;
}
#undef NEXT
#undef LEAVE
#undef JUMP
#undef NEXT_AFTER_WRITE
#undef INTERRUPT
#undef SYNC_IN
#undef SYNC_OUT

}  // namespace emulator
