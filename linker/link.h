// Linking OMF modules into one DOS program: externals resolved against the
// publics of the objects and of library modules pulled in on demand,
// segments combined and placed, fix-ups applied with the relocations DOS
// needs, and the program's start, stack and memory image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linker/library.h"
#include "linker/object_module.h"

namespace tavolink {

// A segment of the linked program: the parts of every module's segment of
// the same name and class, combined as their combination type says.
struct LinkedSegment {
  std::string name;
  std::string className;
  Combine combine = Combine::Private;
  uint32_t alignment = 1;  // the largest alignment of its parts
  uint32_t length = 0;
  uint32_t base = 0;       // address in the program image
  bool initialized = false;  // some part has data
};

struct LinkedGroup {
  std::string name;
  std::vector<int> segments;  // linked segment indexes
  uint32_t frame = 0;         // paragraph of its lowest segment
};

// Where the segments landed.
struct Layout {
  std::vector<LinkedSegment> segments;  // in memory order
  std::vector<LinkedGroup> groups;
  // By module, then by the module's own segment or group index.
  std::vector<std::vector<int>> segmentOf;        // linked segment
  std::vector<std::vector<uint32_t>> addressOf;   // address of the module's part
  std::vector<std::vector<int>> groupOf;          // linked group
  uint32_t end = 0;  // the whole program's size in memory
};

struct ResolvedPublic {
  std::string name;
  std::string module;
  uint32_t address = 0;
  uint32_t frame = 0;  // paragraph the public's offset counts from
};

// A place DOS adds the load segment to: segment:offset within the image.
struct Relocation {
  uint16_t offset = 0;
  uint16_t segment = 0;
};

struct Program {
  std::vector<ObjectModule> modules;  // objects first, then library modules as pulled in
  Layout layout;
  std::vector<ResolvedPublic> publics;
  std::vector<uint8_t> image;  // the memory image, layout.end bytes
  uint32_t fileImage = 0;      // bytes of it that go into the file (to the last initialized segment)
  std::vector<Relocation> relocations;
  uint16_t cs = 0, ip = 0, ss = 0, sp = 0;
  std::vector<std::string> warnings;
};

// Combines and places the segments of `modules` (LinkError past 64K in a
// segment or group, or past the 1 MB address space).
Layout PlaceSegments(const std::vector<ObjectModule>& modules);

// Fills the image from the data records and applies every fix-up.
void ApplyFixups(Program& program, const std::vector<std::vector<int>>& externalTargets);

// The whole link (LinkError on unresolved externals, duplicate publics, no
// start address and everything the readers reject).
Program Link(std::vector<ObjectModule> objects, const std::vector<Library>& libraries);

// The MZ executable file of a linked program.
std::vector<uint8_t> BuildMzFile(const Program& program);

// The map file's text (CR LF lines): the segments with start, stop, length
// and class, the publics by name and by value, the entry point.
std::string MapText(const Program& program);

// Names compare without regard to letter case, as DOS linkers do by default.
std::string UpperName(const std::string& name);

}  // namespace tavolink
