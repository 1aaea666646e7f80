#include "tests/linker/omf_library.h"

#include <stdexcept>

namespace tavoc::testing {

namespace {

constexpr size_t kBlockBytes = 512;
constexpr unsigned kBuckets = 37;

uint16_t RotateLeft(uint16_t value, int bits) { return static_cast<uint16_t>(value << bits | value >> (16 - bits)); }
uint16_t RotateRight(uint16_t value, int bits) { return static_cast<uint16_t>(value >> bits | value << (16 - bits)); }

// The dictionary hash: a block and bucket to start at and the steps to take
// when they are full, from the name read forwards and backwards, letters
// taken without regard to case.
struct Hash {
  unsigned block, blockStep, bucket, bucketStep;
};

Hash HashName(const std::string& name, unsigned blocks) {
  size_t length = name.size();
  uint16_t blockX = static_cast<uint16_t>(length | 0x20), bucketStep = blockX, blockStep = 0, bucketX = 0;
  const char* front = name.data();
  const char* back = name.data() + length;
  while (true) {
    uint16_t fromBack = static_cast<uint16_t>(static_cast<unsigned char>(*--back) | 0x20);
    bucketX = static_cast<uint16_t>(RotateRight(bucketX, 2) ^ fromBack);
    blockStep = static_cast<uint16_t>(RotateLeft(blockStep, 2) ^ fromBack);
    if (--length == 0) break;
    uint16_t fromFront = static_cast<uint16_t>(static_cast<unsigned char>(*front++) | 0x20);
    blockX = static_cast<uint16_t>(RotateLeft(blockX, 2) ^ fromFront);
    bucketStep = static_cast<uint16_t>(RotateRight(bucketStep, 2) ^ fromFront);
  }
  Hash hash{blockX % blocks, blockStep % blocks, bucketX % kBuckets, bucketStep % kBuckets};
  if (hash.blockStep == 0) hash.blockStep = 1;
  if (hash.bucketStep == 0) hash.bucketStep = 1;
  return hash;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Enters `name` with its module page; false when every bucket it may use is taken.
bool Enter(std::vector<uint8_t>& dictionary, unsigned blocks, const std::string& name, uint16_t page) {
  Hash hash = HashName(name, blocks);
  size_t entryBytes = 1 + name.size() + 2;
  entryBytes += entryBytes & 1;  // entries start on even offsets
  for (unsigned triedBlocks = 0; triedBlocks < blocks; ++triedBlocks) {
    size_t base = hash.block * kBlockBytes;
    unsigned bucket = hash.bucket;
    for (unsigned triedBuckets = 0; triedBuckets < kBuckets; ++triedBuckets) {
      size_t free = dictionary[base + kBuckets] * 2u;
      if (dictionary[base + bucket] == 0 && free != 0 && free + entryBytes <= kBlockBytes) {
        dictionary[base + bucket] = static_cast<uint8_t>(free / 2);
        dictionary[base + free] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), dictionary.begin() + static_cast<long>(base + free + 1));
        PutWord(dictionary, base + free + 1 + name.size(), page);
        size_t next = free + entryBytes;
        dictionary[base + kBuckets] = next >= kBlockBytes ? 0xFF : static_cast<uint8_t>(next / 2);
        return true;
      }
      bucket = (bucket + hash.bucketStep) % kBuckets;
    }
    hash.block = (hash.block + hash.blockStep) % blocks;
  }
  return false;
}

}  // namespace

std::vector<uint8_t> BuildOmfLibrary(const std::vector<LibraryModule>& modules, uint32_t pageSize) {
  std::vector<uint8_t> library(pageSize, 0);
  library[0] = 0xF0;
  PutWord(library, 1, pageSize - 3);
  std::vector<uint16_t> pages;
  for (const LibraryModule& module : modules) {
    pages.push_back(static_cast<uint16_t>(library.size() / pageSize));
    library.insert(library.end(), module.bytes.begin(), module.bytes.end());
    library.resize((library.size() + pageSize - 1) / pageSize * pageSize, 0);
  }
  // The end record, padding the modules to the dictionary's 512-byte boundary.
  size_t endAt = library.size();
  size_t dictionaryAt = (endAt + 3 + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
  library.resize(dictionaryAt, 0);
  library[endAt] = 0xF1;
  PutWord(library, endAt + 1, static_cast<uint32_t>(dictionaryAt - endAt - 3));

  // A prime number of blocks, enough for every name.
  for (unsigned blocks : {2u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u}) {
    std::vector<uint8_t> dictionary(blocks * kBlockBytes, 0);
    for (unsigned b = 0; b < blocks; ++b) dictionary[b * kBlockBytes + kBuckets] = (kBuckets + 1 + 1) / 2;
    bool entered = true;
    for (size_t m = 0; m < modules.size() && entered; ++m) {
      for (const std::string& name : modules[m].publics) entered = entered && Enter(dictionary, blocks, name, pages[m]);
    }
    if (!entered) continue;
    library[3] = static_cast<uint8_t>(dictionaryAt);
    library[4] = static_cast<uint8_t>(dictionaryAt >> 8);
    library[5] = static_cast<uint8_t>(dictionaryAt >> 16);
    library[6] = static_cast<uint8_t>(dictionaryAt >> 24);
    PutWord(library, 7, blocks);
    library.insert(library.end(), dictionary.begin(), dictionary.end());
    return library;
  }
  throw std::runtime_error("too many names for a test library");
}

}  // namespace tavoc::testing
