// The DOS memory block chain: memory control blocks (MCBs) in emulated
// memory, one paragraph before each block: type 'M' (more follow) or 'Z'
// (last), the owner's PSP (0 = free) and the size in paragraphs. Allocation
// is first fit; free neighbours are merged as the chain is walked.
#include <algorithm>
#include "emulator/machine_core.h"

namespace emulator {
namespace {

constexpr uint8_t kMoreBlocks = 'M';
constexpr uint8_t kLastBlock = 'Z';

struct BlockHeader {
  uint16_t segment;  // of the MCB itself
  uint8_t type;
  uint16_t owner;
  uint16_t size;
};

BlockHeader ReadHeader(const Memory& memory, uint16_t segment) {
  return {segment, memory.Byte(segment, 0), memory.Word(segment, 1), memory.Word(segment, 3)};
}

void WriteHeader(Memory& memory, const BlockHeader& header) {
  memory.SetByte(header.segment, 0, header.type);
  memory.SetWord(header.segment, 1, header.owner);
  memory.SetWord(header.segment, 3, header.size);
}

bool ValidType(uint8_t type) { return type == kMoreBlocks || type == kLastBlock; }

// Merges the free blocks that follow the free block at `segment`.
void MergeFollowing(Memory& memory, BlockHeader& header) {
  while (header.type == kMoreBlocks) {
    uint16_t nextSegment = static_cast<uint16_t>(header.segment + 1 + header.size);
    BlockHeader next = ReadHeader(memory, nextSegment);
    if (!ValidType(next.type) || next.owner != 0) break;
    header.size = static_cast<uint16_t>(header.size + 1 + next.size);
    header.type = next.type;
    WriteHeader(memory, header);
  }
}

// Cuts `header` to `paragraphs`, the rest becoming a free block after it.
void Split(Memory& memory, BlockHeader& header, uint16_t paragraphs) {
  if (header.size <= paragraphs) return;
  BlockHeader rest{static_cast<uint16_t>(header.segment + 1 + paragraphs), header.type, 0,
                   static_cast<uint16_t>(header.size - paragraphs - 1)};
  WriteHeader(memory, rest);
  header.type = kMoreBlocks;
  header.size = paragraphs;
  WriteHeader(memory, header);
}

}  // namespace

uint16_t MachineCore::AllocateBlock(uint16_t paragraphs, uint16_t owner, uint16_t& error,
                                    uint16_t& largest) {
  largest = 0;
  error = kErrorNone;
  uint16_t segment = kFirstBlockSegment;
  for (int guard = 0; guard < 0x10000; ++guard) {
    BlockHeader header = ReadHeader(memory, segment);
    if (!ValidType(header.type)) {
      error = kErrorMemoryBlocksDestroyed;
      return 0;
    }
    if (header.owner == 0) {
      MergeFollowing(memory, header);
      if (header.size >= paragraphs) {
        Split(memory, header, paragraphs);
        header.owner = owner;
        WriteHeader(memory, header);
        return static_cast<uint16_t>(segment + 1);
      }
      largest = std::max(largest, header.size);
    }
    if (header.type == kLastBlock) break;
    segment = static_cast<uint16_t>(segment + 1 + header.size);
  }
  error = kErrorInsufficientMemory;
  return 0;
}

uint16_t MachineCore::LargestFreeBlock() {
  uint16_t error = 0, largest = 0;
  AllocateBlock(0xFFFF, 0, error, largest);
  return largest;
}

uint16_t MachineCore::FreeBlock(uint16_t segment) {
  // Only a block of the chain can be freed.
  uint16_t walk = kFirstBlockSegment;
  for (int guard = 0; guard < 0x10000; ++guard) {
    BlockHeader header = ReadHeader(memory, walk);
    if (!ValidType(header.type)) return kErrorMemoryBlocksDestroyed;
    if (walk + 1 == segment) {
      header.owner = 0;
      WriteHeader(memory, header);
      return kErrorNone;
    }
    if (header.type == kLastBlock || walk + 1 > segment) break;
    walk = static_cast<uint16_t>(walk + 1 + header.size);
  }
  return kErrorInvalidBlock;
}

uint16_t MachineCore::ResizeBlock(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  largest = 0;
  uint16_t walk = kFirstBlockSegment;
  for (int guard = 0; guard < 0x10000; ++guard) {
    BlockHeader header = ReadHeader(memory, walk);
    if (!ValidType(header.type)) return kErrorMemoryBlocksDestroyed;
    if (walk + 1 == segment) {
      if (header.owner == 0) return kErrorInvalidBlock;
      // Take in the free blocks after it, then cut to the size asked for.
      uint16_t owner = header.owner;
      uint16_t original = header.size;
      header.owner = 0;
      MergeFollowing(memory, header);
      header.owner = owner;
      WriteHeader(memory, header);
      if (header.size < paragraphs) {
        largest = header.size;
        Split(memory, header, original);
        return kErrorInsufficientMemory;
      }
      Split(memory, header, paragraphs);
      return kErrorNone;
    }
    if (header.type == kLastBlock || walk + 1 > segment) break;
    walk = static_cast<uint16_t>(walk + 1 + header.size);
  }
  return kErrorInvalidBlock;
}

void MachineCore::FreeBlocksOf(uint16_t owner) {
  uint16_t walk = kFirstBlockSegment;
  for (int guard = 0; guard < 0x10000; ++guard) {
    BlockHeader header = ReadHeader(memory, walk);
    if (!ValidType(header.type)) return;
    if (header.owner == owner) {
      header.owner = 0;
      WriteHeader(memory, header);
    }
    if (header.type == kLastBlock) return;
    walk = static_cast<uint16_t>(walk + 1 + header.size);
  }
}

}  // namespace emulator
