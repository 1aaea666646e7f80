// FLAGS as the execute loop keeps them: the arithmetic flags of the last
// ALU operation are worked out only when something reads them. The
// operation leaves its operands, its result and its kind; a conditional
// jump computes the one flag it tests, and everything that can show the
// whole register (PUSHF, an interrupt, the host, the end of a Run) settles
// it first, so FLAGS always reads as if every flag had been set at once.
//
// The kinds and the flags they decide (the others keep their values in
// `word`, as the 8086 keeps them):
//   Add (ADD, ADC), Sub (SUB, SBB, CMP, NEG)  all six
//   Logic (AND, OR, XOR, TEST)                CF OF SF ZF PF (AF undefined: kept)
//   Inc, Dec                                  OF SF ZF PF AF (CF kept)
// `r` is the unmasked result: bit 8 or 16 of an addition or subtraction is
// the carry or borrow; a logic result has no bits above its width.
#pragma once

#include <cstdint>

#include "emulator/cpu/cpu8086.h"
#include "emulator/cpu/cpu8086_alu.h"

namespace emulator {

struct LazyFlags {
  // Kinds: bit 0 decides CF, bit 1 AF, bit 2 an overflow by subtraction.
  static constexpr uint8_t kNone = 0, kLogic = 1, kInc = 2, kAdd = 3, kDec = 6, kSub = 7;

  uint16_t word;      // FLAGS; its arithmetic bits are valid where `kind` does not decide them
  uint8_t kind;
  uint32_t a, b, r;   // operands and unmasked result
  uint32_t mask;      // 0xFF or 0xFFFF: the operation's width

  [[gnu::always_inline]] uint32_t SignBit() const { return (mask + 1) >> 1; }

  [[gnu::always_inline]] bool Zero() const { return kind ? (r & mask) == 0 : (word & kZF) != 0; }
  [[gnu::always_inline]] bool Sign() const { return kind ? (r & SignBit()) != 0 : (word & kSF) != 0; }
  [[gnu::always_inline]] bool Carry() const { return (kind & 1) ? (r & (mask + 1)) != 0 : (word & kCF) != 0; }
  [[gnu::always_inline]] bool Parity() const {
    return kind ? (alu::kSignZeroParity[r & 0xFF] & kPF) != 0 : (word & kPF) != 0;
  }
  [[gnu::always_inline]] bool Overflow() const {
    switch (kind) {
      case kNone: return (word & kOF) != 0;
      case kLogic: return false;
      case kAdd: case kInc: return ((a ^ r) & (b ^ r) & SignBit()) != 0;
      default: return ((a ^ b) & (a ^ r) & SignBit()) != 0;
    }
  }
  [[gnu::always_inline]] uint16_t AuxiliaryNow() const {
    return (kind & 2) ? static_cast<uint16_t>((a ^ b ^ r) & kAF) : static_cast<uint16_t>(word & kAF);
  }

  // The whole FLAGS register.
  [[gnu::always_inline]] uint16_t Word() const {
    if (!kind) return word;
    uint16_t decided = kOF | kSF | kZF | kPF;
    uint16_t f = static_cast<uint16_t>(alu::kSignZeroParity[r & 0xFF] & kPF);
    if ((r & mask) == 0) f |= kZF;
    if (r & SignBit()) f |= kSF;
    if (Overflow()) f |= kOF;
    if (kind & 1) {
      decided |= kCF;
      if (r & (mask + 1)) f |= kCF;
    }
    if (kind & 2) {
      decided |= kAF;
      f |= static_cast<uint16_t>((a ^ b ^ r) & kAF);
    }
    return static_cast<uint16_t>((word & ~decided) | f);
  }
  // Works the flags out into `word`.
  [[gnu::always_inline]] void Settle() {
    word = Word();
    kind = kNone;
  }

  // The condition of Jcc number `code` (70h-7Fh): pairs of a test and its negation.
  [[gnu::always_inline]] bool Condition(uint8_t code) const {
    bool result = false;
    switch (code >> 1) {
      case 0: result = Overflow(); break;
      case 1: result = Carry(); break;
      case 2: result = Zero(); break;
      case 3: result = Carry() || Zero(); break;
      case 4: result = Sign(); break;
      case 5: result = Parity(); break;
      case 6: result = Sign() != Overflow(); break;
      case 7: result = Zero() || Sign() != Overflow(); break;
    }
    return result != ((code & 1) != 0);
  }

  template <int Bits>
  [[gnu::always_inline]] void Set(uint8_t newKind, uint32_t x, uint32_t y, uint32_t result) {
    kind = newKind;
    a = x;
    b = y;
    r = result;
    mask = alu::kMask<Bits>;
  }

  // The eight ALU operations, as alu::Alu computes them.
  template <int Bits>
  [[gnu::always_inline]] uint32_t Alu(alu::AluOp op, uint32_t x, uint32_t y) {
    using alu::AluOp;
    switch (op) {
      case AluOp::Add: Set<Bits>(kAdd, x, y, x + y); break;
      case AluOp::Adc: {
        uint32_t carry = Carry();
        Set<Bits>(kAdd, x, y, x + y + carry);
        break;
      }
      case AluOp::Sub: case AluOp::Cmp: Set<Bits>(kSub, x, y, x - y); break;
      case AluOp::Sbb: {
        uint32_t borrow = Carry();
        Set<Bits>(kSub, x, y, x - y - borrow);
        break;
      }
      case AluOp::Or: return Logic<Bits>(x | y);
      case AluOp::And: return Logic<Bits>(x & y);
      case AluOp::Xor: return Logic<Bits>(x ^ y);
    }
    return op == AluOp::Cmp ? x : r & alu::kMask<Bits>;
  }
  // AND, OR, XOR, TEST: AF keeps its value.
  template <int Bits>
  [[gnu::always_inline]] uint32_t Logic(uint32_t result) {
    if (kind & 2) word = static_cast<uint16_t>((word & ~kAF) | AuxiliaryNow());
    Set<Bits>(kLogic, 0, 0, result);
    return result;
  }
  // INC, DEC: CF keeps its value.
  template <int Bits>
  [[gnu::always_inline]] uint32_t Inc(uint32_t x) {
    KeepCarry();
    Set<Bits>(kInc, x, 1, x + 1);
    return r & alu::kMask<Bits>;
  }
  template <int Bits>
  [[gnu::always_inline]] uint32_t Dec(uint32_t x) {
    KeepCarry();
    Set<Bits>(kDec, x, 1, x - 1);
    return r & alu::kMask<Bits>;
  }
  [[gnu::always_inline]] void KeepCarry() {
    if (kind & 1) word = static_cast<uint16_t>((word & ~kCF) | (Carry() ? kCF : 0));
  }
};

}  // namespace emulator
