// The cache of decoded instructions: checking a run against memory,
// decoding a new run.
#include "emulator/cpu/cpu8086_decoded.h"

namespace emulator {

void InstructionCache::RestartEpochs() {
  for (uint32_t i = 0; i < kEntries + kRunLength + 1; ++i) entries_[i].checked = 0;
  scratch_[0].checked = scratch_[1].checked = 0;
  epoch_ = 1;
}

const DecodedInstruction* InstructionCache::Check(DecodedInstruction* run, const DecodedInstruction* entry,
                                                  const uint8_t* memory, uint32_t linear, uint32_t csBase,
                                                  uint16_t ip) {
  for (uint32_t i = 0; i < run->runLength; ++i) {
    if (!Holds(run[i], memory)) return Build(memory, linear, csBase, ip);
  }
  run->checked = epoch_;
  return entry;
}

const DecodedInstruction* InstructionCache::Build(const uint8_t* memory, uint32_t linear, uint32_t csBase,
                                                  uint16_t ip) {
  // When the entries are used up, every run is dropped and they are filled
  // again from the first. No entry keeps its address, so that a resume
  // point or link into a dropped run finds nothing there, and the runs
  // filled again never overlap one that is still found.
  if (used_ + kRunLength + 1 > kEntries) {
    used_ = 0;
    std::memset(starts_.get(), 0, kStarts * sizeof(RunStart));
    for (uint32_t i = 0; i < kEntries + kRunLength + 1; ++i) entries_[i].linear = DecodedInstruction::kNoAddress;
  }
  // An entry being written has no address, so that no stale resume point
  // can use it.
  DecodedInstruction& first = entries_[used_];
  first.linear = DecodedInstruction::kNoAddress;
  if (!DecodeInstruction(memory, csBase, ip, first)) return nullptr;
  first.csBase = csBase;
  first.position = 0;
  first.runLength = 1;
  first.checked = epoch_;
  ChooseForm(first);
  first.run = labels_[first.form];
  first.link = &scratch_[1];
  if (!Keepable(first, linear, ip)) {
    scratch_[0] = first;
    scratch_[0].linear = DecodedInstruction::kNoAddress;
    return &scratch_[0];
  }
  Keep(first, linear);
  starts_[linear & (kStarts - 1)] = {linear + 1, used_};
  uint32_t count = 1;
  const DecodedInstruction* last = &first;
  while (count < kRunLength && !EndsRun(*last)) {
    auto nextIp = static_cast<uint16_t>(ip + last->length);
    if (nextIp < ip) break;  // the segment's end
    ip = nextIp;
    linear = (csBase + ip) & kAddressMask;
    DecodedInstruction& entry = entries_[used_ + count];
    entry.linear = DecodedInstruction::kNoAddress;
    if (!DecodeInstruction(memory, csBase, ip, entry) || !Keepable(entry, linear, ip)) break;
    entry.csBase = csBase;
    entry.position = static_cast<uint8_t>(count);
    ChooseForm(entry);
    entry.run = labels_[entry.form];
    entry.link = &scratch_[1];
    Keep(entry, linear);
    last = &entry;
    ++count;
  }
  first.runLength = static_cast<uint8_t>(count);
  entries_[used_ + count].linear = DecodedInstruction::kNoAddress;
  used_ += count + 1;
  return &first;
}

}  // namespace emulator
