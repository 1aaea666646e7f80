// Every dictionary block holds 37 buckets; a bucket's byte times two is the
// offset of its entry in the block (0: empty). An entry is a counted name and
// the page number of its module. The entries are read block by block rather
// than found through the dictionary's hash, which makes the reader take any
// library whose entries are where its buckets say.
#include "linker/library.h"

#include "linker/link_error.h"

namespace tavolink {

namespace {

constexpr uint8_t kLibraryHeader = 0xF0;
constexpr size_t kBlockBytes = 512;
constexpr size_t kBuckets = 37;

uint32_t Dword(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

Library ReadLibrary(std::string file, std::vector<uint8_t> bytes) {
  Library library;
  library.file = std::move(file);
  library.bytes = std::move(bytes);
  const std::vector<uint8_t>& data = library.bytes;
  if (data.size() < 10 || data[0] != kLibraryHeader) Fail(library.file + ": not an OMF library");
  uint32_t pageSize = (data[1] | data[2] << 8) + 3u;
  if (pageSize < 16 || (pageSize & (pageSize - 1)) != 0) Fail(library.file + ": bad page size " + std::to_string(pageSize));
  uint32_t dictionaryOffset = Dword(data, 3);
  uint32_t blocks = data[7] | data[8] << 8;
  if (dictionaryOffset > data.size() || blocks > (data.size() - dictionaryOffset) / kBlockBytes) {
    Fail(library.file + ": the dictionary lies outside the file (truncated library)");
  }
  for (uint32_t block = 0; block < blocks; ++block) {
    size_t base = dictionaryOffset + block * kBlockBytes;
    for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
      size_t at = data[base + bucket] * 2u;
      if (at == 0) continue;
      if (at < kBuckets + 1 || at >= kBlockBytes) Fail(library.file + ": bad dictionary entry");
      size_t length = data[base + at];
      if (at + 1 + length + 2 > kBlockBytes) Fail(library.file + ": bad dictionary entry");
      std::string name(data.begin() + static_cast<long>(base + at + 1),
                       data.begin() + static_cast<long>(base + at + 1 + length));
      uint32_t page = data[base + at + 1 + length] | data[base + at + 2 + length] << 8;
      uint64_t offset = static_cast<uint64_t>(page) * pageSize;
      if (offset >= dictionaryOffset) Fail(library.file + ": dictionary entry " + name + " points outside the modules");
      // Module names are entered with a '!' after them; only publics are looked up.
      if (!name.empty() && name.back() == '!') continue;
      library.dictionary.push_back({name, static_cast<uint32_t>(offset)});
    }
  }
  return library;
}

ObjectModule ReadLibraryModule(const Library& library, uint32_t offset) {
  size_t at = offset;
  return ReadObjectModule(library.bytes, at, library.file + "(" + std::to_string(offset) + ")");
}

}  // namespace tavolink
