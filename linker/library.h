// OMF libraries: a header record giving the page size and the dictionary,
// the modules each starting on a page, then the dictionary of 512-byte
// blocks that names every public and the page of the module defining it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linker/object_module.h"

namespace tavolink {

struct Library {
  std::string file;
  std::vector<uint8_t> bytes;
  struct Entry {
    std::string name;
    uint32_t moduleOffset = 0;
  };
  std::vector<Entry> dictionary;  // every public named in the dictionary
};

// Checks the header and reads every dictionary entry (LinkError on a library
// that is truncated or whose dictionary points outside it).
Library ReadLibrary(std::string file, std::vector<uint8_t> bytes);

// The module that starts at `offset` (a dictionary entry's module).
ObjectModule ReadLibraryModule(const Library& library, uint32_t offset);

}  // namespace tavolink
