// Decoded instructions of the 8086 core and the cache that keeps them, so
// that an instruction run again (a loop body, a subroutine) is not decoded
// again. An entry holds what the decoder found (prefixes, opcode, the ModRM
// operand's registers, displacement and segment, the immediate bytes) and
// the instruction's own bytes. It is used only while the bytes at its
// address are still those bytes, so any write over code (by the program, by
// a REP over itself, by a DOS read or any other service) makes the next
// execution decode afresh. The bytes of a whole run of entries are
// compared with memory on its first use after memory may have changed under
// the code: the cache counts epochs, and a new epoch begins with every write
// of the core over a byte of kept code (a map of the address space marks
// them; the execute loop leaves its run after such a write), with every
// call out to the machine (which may write anywhere) and with every Run.
//
// Only instructions of at most 8 bytes that neither wrap at the end of their
// segment nor at the end of memory are kept; the others are decoded every
// time.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "emulator/cpu/memory.h"

namespace emulator {

// Plain data without initializers: the cache's entries are written before
// they are first read, and its memory is only touched where code is kept.
struct DecodedInstruction {
  static constexpr uint32_t kNoAddress = 0xFFFFFFFF;
  static constexpr uint8_t kZeroRegister = 8;  // the register slot that is always 0

  uint64_t bytes;             // the instruction's bytes, first at bit 0, zero beyond length
  void* run;                  // the execute loop's label for its form
  // A jump's or call's entry for its destination, the last time it was
  // taken (checked on use like any resume point).
  mutable const DecodedInstruction* link;
  uint32_t linear;            // where it was decoded (kNoAddress: not kept)
  uint32_t csBase;            // the code segment's base it was decoded in (its IPs are offsets in it)
  uint32_t immediates;        // the immediate bytes after any ModRM and displacement
                              // (forms with one immediate operand: that operand, sign-extended)
  uint32_t checked;           // the first entry of a run: the epoch in which the run's bytes were last
                              // found in memory (0: none)
  uint16_t displacement;      // of the ModRM operand, sign-extended
  uint16_t ip;                // the instruction's offset in the code segment
  uint16_t nextIp;            // the offset after it
  uint16_t target;            // a near jump's or call's destination
  uint8_t length;             // prefixes, opcode, ModRM, displacement, immediates
  uint8_t opcode;
  uint8_t rep;                // 0, or the last of F3h (REP) and F2h (REPNE)
  int8_t segmentOverride;     // the segment of the last override prefix, or -1
  // The ModRM operand: a register (rm), or the offset base + index +
  // displacement in `segment`. Without ModRM, `segment` is the data segment
  // (DS or the override).
  bool isRegister;
  uint8_t reg;                // the reg field
  uint8_t rm;
  uint8_t base;
  uint8_t index;
  uint8_t segment;
  uint8_t form;               // how the execute loop runs it (InstructionForm)
  uint8_t position;           // its place in its run (0: the run's first entry)
  uint8_t runLength;          // the first entry of a run: how many entries the run has
};
static_assert(std::is_trivially_default_constructible_v<DecodedInstruction> && sizeof(DecodedInstruction) <= 64);

// Decodes the instruction at `ip` of the code segment based at `csBase`
// (its offsets wrap inside the segment, addresses at 1 MiB). False when it
// is not an 8086 instruction (cpu8086_decode.cpp).
bool DecodeInstruction(const uint8_t* memory, uint32_t csBase, uint16_t ip, DecodedInstruction& out);

// Chooses the form in which the execute loop runs a decoded instruction
// and puts its operands in the shape that form reads (cpu8086_forms.cpp).
void ChooseForm(DecodedInstruction& entry);

// The decoded instructions, kept in runs: the instructions that follow one
// another in memory from a jump target on, in consecutive entries, so that
// the execute loop steps to the next entry without computing where it is,
// and goes through a run without looking anything up. A run is checked as a
// whole: on its first use in an epoch, every entry's bytes are compared with
// memory (and a run that no longer holds is decoded afresh), so within the
// epoch the loop may run its entries one after the other. A run is left by
// a jump, at its end, or when a write may have changed code (a new epoch),
// and entered again at any of its entries (the one after the last
// instruction executed is the resume point).
class InstructionCache {
 public:
  // Entries are written before they are read; the run starts and the code
  // map begin as zeros. The two large arrays are pages of their own, mapped
  // as zeros and only faulted in where code is kept, so that a new machine
  // starts at once and gives its memory back when it ends.
  InstructionCache()
      : entries_(ZeroPages<DecodedInstruction>(kEntries + kRunLength + 1)),
        starts_(ZeroedArray<RunStart>(kStarts)),
        codeBytes_(ZeroPages<uint8_t>(kMemorySize)) {
    scratch_[0] = scratch_[1] = DecodedInstruction{};
    scratch_[0].linear = scratch_[1].linear = DecodedInstruction::kNoAddress;
  }

  // The entry for the instruction at linear address `linear`, offset `ip`
  // of the code segment based at `csBase`, in a run whose bytes have been
  // found in memory in this epoch: `resume` itself when it is that
  // instruction, otherwise the entry found or decoded for it. Null when the
  // bytes are no 8086 instruction.
  // When `resume` is not that instruction or its run has been decoded
  // afresh, the entry found is also written to `*link`.
  [[gnu::always_inline]] const DecodedInstruction* Enter(const DecodedInstruction* resume, const uint8_t* memory,
                                                         uint32_t linear, uint32_t csBase, uint16_t ip,
                                                         const DecodedInstruction** link) {
    const DecodedInstruction* entry = resume;
    if (entry->linear != linear || entry->csBase != csBase) [[unlikely]] {
      entry = Find(memory, linear, csBase, ip);
      if (!entry) return nullptr;
      *link = entry;
    }
    const DecodedInstruction* run = entry - entry->position;
    if (run->checked == epoch_) [[likely]] return entry;
    // A run decoded afresh replaces the one the link knew.
    entry = Check(const_cast<DecodedInstruction*>(run), entry, memory, linear, csBase, ip);
    if (entry) *link = entry;
    return entry;
  }

  // The labels of the execute loop's forms, in the order of InstructionForm.
  void SetFormLabels(void* const* labels) { labels_ = labels; }

  // The current epoch: a run entered in it may be run on while it lasts.
  [[gnu::always_inline]] uint32_t Epoch() const { return epoch_; }

  // An entry that is never any instruction, to start from.
  const DecodedInstruction* None() const { return &scratch_[1]; }

  // Whether a write at `address` (of a byte, or of a word starting there)
  // may change kept code.
  [[gnu::always_inline]] bool MayHoldCode(uint32_t address) const { return codeBytes_[address]; }
  // Memory may have changed under kept code: a new epoch.
  [[gnu::always_inline]] void NewEpoch() {
    if (++epoch_ == 0) [[unlikely]] RestartEpochs();
  }

 private:
  static constexpr uint32_t kEntries = 1u << 14;
  static constexpr uint32_t kStarts = 1u << 12;
  static constexpr uint32_t kRunLength = 32;  // at most this many instructions in one run
  static constexpr uint32_t kMaxKeptLength = 8;
  // An instruction of at most 8 bytes starting at or below this offset
  // cannot wrap at the end of its segment.
  static constexpr uint16_t kLastKeptOffset = 0x10000 - kMaxKeptLength;
  // The bits of the first n bytes of a word, n = 0..8.
  static constexpr uint64_t kLengthMasks[kMaxKeptLength + 1] = {
      0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~uint64_t{0}};

  struct RunStart {
    uint32_t linearPlusOne;  // 0: no run
    uint32_t entry;
  };
  // calloc's zeros: pages of them take no memory until they are written.
  struct Free {
    void operator()(void* memory) const { std::free(memory); }
  };
  struct Unmap {
    size_t bytes;
    void operator()(void* memory) const { ::munmap(memory, bytes); }
  };
  template <typename T>
  static std::unique_ptr<T[], Unmap> ZeroPages(size_t count) {
    static_assert(std::is_trivial_v<T>);
    size_t bytes = count * sizeof(T);
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return std::unique_ptr<T[], Unmap>(static_cast<T*>(memory), Unmap{bytes});
  }
  template <typename T>
  static std::unique_ptr<T[], Free> ZeroedArray(size_t count) {
    static_assert(std::is_trivial_v<T>);
    auto* memory = static_cast<T*>(std::calloc(count, sizeof(T)));
    if (memory == nullptr) throw std::bad_alloc();
    return std::unique_ptr<T[], Free>(memory);
  }

  [[gnu::always_inline]] static bool Holds(const DecodedInstruction& entry, const uint8_t* memory) {
    uint64_t current;
    std::memcpy(&current, memory + entry.linear, sizeof current);
    return ((current ^ entry.bytes) & kLengthMasks[entry.length]) == 0;
  }

  // Whether the instruction at `ip`, `linear` may be kept once decoded.
  static bool Keepable(const DecodedInstruction& entry, uint32_t linear, uint16_t ip) {
    return entry.length <= kMaxKeptLength && ip <= kLastKeptOffset && linear <= kMemorySize - kMaxKeptLength;
  }
  // Instructions after which the next one in memory does not follow, or
  // after which the loop leaves the run anyway.
  static bool EndsRun(const DecodedInstruction& entry) {
    switch (entry.opcode) {
      case 0xC2: case 0xC3: case 0xCA: case 0xCB: case 0xCF:  // returns
      case 0xE9: case 0xEA: case 0xEB: case 0xF4:             // jumps, HLT
        return true;
      case 0xFF: return entry.reg == 4 || entry.reg == 5;      // JMP r/m, JMP far m
      default: return false;
    }
  }

  // Keeps `entry`, decoded at `linear`.
  void Keep(DecodedInstruction& entry, uint32_t linear) {
    entry.linear = linear;
    // A word written at the byte before the code reaches into it: that byte
    // is marked too.
    std::memset(codeBytes_.get() + linear - (linear != 0), 1, entry.length + (linear != 0));
  }
  void RestartEpochs();
  // Compares the bytes of every entry of `run` with memory: when they all
  // hold, the run is checked in this epoch and `entry` is returned;
  // otherwise a new run is decoded from `entry`'s instruction.
  const DecodedInstruction* Check(DecodedInstruction* run, const DecodedInstruction* entry, const uint8_t* memory,
                                  uint32_t linear, uint32_t csBase, uint16_t ip);
  // The entry kept for the instruction at `linear`, or a new run decoded
  // from it.
  [[gnu::always_inline]] const DecodedInstruction* Find(const uint8_t* memory, uint32_t linear, uint32_t csBase,
                                                        uint16_t ip) {
    const RunStart& start = starts_[linear & (kStarts - 1)];
    if (start.linearPlusOne == linear + 1) {
      const DecodedInstruction* entry = &entries_[start.entry];
      if (entry->linear == linear && entry->csBase == csBase) return entry;
    }
    return Build(memory, linear, csBase, ip);
  }
  // Decodes a new run from the instruction at `linear` (a single entry of
  // its own when it cannot be kept). Null when it is no 8086 instruction.
  const DecodedInstruction* Build(const uint8_t* memory, uint32_t linear, uint32_t csBase, uint16_t ip);

  std::unique_ptr<DecodedInstruction[], Unmap> entries_;  // the runs, each ended by an entry of no address
  std::unique_ptr<RunStart[], Free> starts_;       // where runs begin, by linear address
  uint32_t used_ = 0;                              // entries_ filled so far
  DecodedInstruction scratch_[2];                  // an instruction that is not kept, then none
  uint32_t epoch_ = 1;
  void* const* labels_ = nullptr;
  // 1 for each byte of kept code and the byte before it.
  std::unique_ptr<uint8_t[], Unmap> codeBytes_;
};

}  // namespace emulator
