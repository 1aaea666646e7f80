// Fuzz target of tavolink's readers and link: the input is read as object
// modules one after the other (at most four), which are linked into an MZ
// file and a map; then as an OMF library, whose dictionary's modules are
// read. Every failure must be a LinkError with a message (no files are used).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "linker/library.h"
#include "linker/link.h"
#include "linker/link_error.h"

namespace {

constexpr size_t kModuleLimit = 4;
constexpr size_t kLibraryModuleLimit = 8;

void LinkAsObjects(const std::vector<uint8_t>& bytes) {
  try {
    std::vector<tavolink::ObjectModule> modules;
    size_t offset = 0;
    while (offset < bytes.size() && modules.size() < kModuleLimit) {
      modules.push_back(tavolink::ReadObjectModule(bytes, offset, "FUZZ.OBJ"));
    }
    tavolink::Program program = tavolink::Link(std::move(modules), {});
    tavolink::BuildMzFile(program);
    tavolink::MapText(program);
  } catch (const tavolink::LinkError&) {
  }
}

void ReadAsLibrary(const std::vector<uint8_t>& bytes) {
  try {
    tavolink::Library library = tavolink::ReadLibrary("FUZZ.LIB", bytes);
    for (size_t k = 0; k < library.dictionary.size() && k < kLibraryModuleLimit; ++k) {
      try {
        tavolink::ReadLibraryModule(library, library.dictionary[k].moduleOffset);
      } catch (const tavolink::LinkError&) {
      }
    }
  } catch (const tavolink::LinkError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  LinkAsObjects(bytes);
  ReadAsLibrary(bytes);
  return 0;
}
