// One OMF object module as the linker uses it: its segments, groups,
// public and external names, the data of its LEDATA and LIDATA records, its
// fix-ups with every thread resolved, and its start address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavolink {

// SEGDEF combination types.
enum class Combine { Private, Public, Stack, Common };

struct SegmentDefinition {
  std::string name;
  std::string className;
  uint32_t alignment = 1;  // 1, 2, 4, 16 or 256 bytes
  Combine combine = Combine::Private;
  uint32_t length = 0;     // up to 65536
};

struct GroupDefinition {
  std::string name;
  std::vector<int> segments;  // module segment indexes, 0-based
};

struct PublicDefinition {
  std::string name;
  int group = -1;    // module group index, 0-based; -1 none
  int segment = 0;   // module segment index, 0-based
  uint16_t offset = 0;
};

// A block of bytes a data record puts into a segment.
struct DataBlock {
  int segment = 0;
  uint32_t offset = 0;
  std::vector<uint8_t> bytes;
};

// Frame and target methods (F0-F2 and F4-F5; T0-T2).
enum class Frame { Segment, Group, External, Location, Target };
enum class Target { Segment, Group, External };

// Location types.
enum class Location { LowByte, Offset, Base, Pointer, HighByte };

struct Fixup {
  int block = 0;             // the DataBlock it patches
  uint16_t at = 0;           // offset of the location within the block
  Location location = Location::Offset;
  bool segmentRelative = true;
  Frame frame = Frame::Target;
  int frameIndex = 0;        // 0-based module index of the frame's segment, group or external
  Target target = Target::Segment;
  int targetIndex = 0;
  int32_t displacement = 0;
};

struct StartAddress {
  bool present = false;
  Frame frame = Frame::Target;
  int frameIndex = 0;
  Target target = Target::Segment;
  int targetIndex = 0;
  int32_t displacement = 0;
};

struct ObjectModule {
  std::string source;  // file name (and library module) for messages
  std::vector<SegmentDefinition> segments;
  std::vector<GroupDefinition> groups;
  std::vector<PublicDefinition> publics;
  std::vector<std::string> externals;
  std::vector<DataBlock> blocks;
  std::vector<Fixup> fixups;
  bool main = false;
  StartAddress start;
};

// Reads one module from `bytes` at `offset` up to its MODEND; `offset` is
// left after the MODEND. LinkError on a truncated record, a bad checksum (a
// checksum byte of 0 means none was computed), a record type this linker does
// not take, or contents that do not fit together.
ObjectModule ReadObjectModule(const std::vector<uint8_t>& bytes, size_t& offset, const std::string& source);

}  // namespace tavolink
