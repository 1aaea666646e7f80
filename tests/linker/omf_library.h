// A test-side writer of OMF libraries (no librarian for them comes with
// Debian): object modules laid out on pages behind the library header, and
// the dictionary that names each public and the page of its module, hashed
// into its blocks and buckets as librarians do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavoc::testing {

struct LibraryModule {
  std::vector<uint8_t> bytes;         // the module, THEADR to MODEND
  std::vector<std::string> publics;   // the names the dictionary gets for it
};

// A library with pages of `pageSize` bytes (a power of two, at least 16).
std::vector<uint8_t> BuildOmfLibrary(const std::vector<LibraryModule>& modules, uint32_t pageSize = 16);

}  // namespace tavoc::testing
