// The image and its fix-ups. A fix-up's target is an address in the image;
// its frame is a paragraph. A segment-relative location receives the
// target's offset from the frame (offset, byte and pointer locations) or the
// frame itself (base and pointer locations, which also become relocations,
// since DOS adds the load segment there); a self-relative one receives the
// distance from the end of the location. The location's own contents are
// added, as assemblers leave addends there.
#include <string>

#include "linker/link.h"
#include "linker/link_error.h"

namespace tavolink {

namespace {

uint16_t WordAt(const std::vector<uint8_t>& image, uint32_t at) {
  return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}
void PutWord(std::vector<uint8_t>& image, uint32_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value & 0xFF);
  image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

class FixupContext {
 public:
  FixupContext(Program& program, const std::vector<std::vector<int>>& externalTargets)
      : program_(program), externals_(externalTargets) {}

  uint32_t SegmentFrame(size_t module, int segment) const {
    const Layout& layout = program_.layout;
    return layout.segments[static_cast<size_t>(layout.segmentOf[module][static_cast<size_t>(segment)])].base >> 4;
  }
  uint32_t GroupFrame(size_t module, int group) const {
    const Layout& layout = program_.layout;
    return layout.groups[static_cast<size_t>(layout.groupOf[module][static_cast<size_t>(group)])].frame;
  }
  const ResolvedPublic& External(size_t module, int external) const {
    return program_.publics[static_cast<size_t>(externals_[module][static_cast<size_t>(external)])];
  }

  uint32_t TargetAddress(size_t module, Target target, int index) const {
    switch (target) {
      case Target::Segment: return program_.layout.addressOf[module][static_cast<size_t>(index)];
      case Target::Group: return GroupFrame(module, index) * 16;
      case Target::External: return External(module, index).address;
    }
    return 0;
  }
  uint32_t TargetFrame(size_t module, Target target, int index) const {
    switch (target) {
      case Target::Segment: return SegmentFrame(module, index);
      case Target::Group: return GroupFrame(module, index);
      case Target::External: return External(module, index).frame;
    }
    return 0;
  }
  // `locationSegment` is the module segment of the patched record (-1: none, for the start address).
  uint32_t FrameOf(size_t module, Frame frame, int index, Target target, int targetIndex, int locationSegment) const {
    switch (frame) {
      case Frame::Segment: return SegmentFrame(module, index);
      case Frame::Group: return GroupFrame(module, index);
      case Frame::External: return External(module, index).frame;
      case Frame::Location:
        if (locationSegment < 0) Fail(program_.modules[module].source + ": start address with a location frame");
        return SegmentFrame(module, locationSegment);
      case Frame::Target: return TargetFrame(module, target, targetIndex);
    }
    return 0;
  }

  void Apply(size_t module, const Fixup& fixup) {
    const ObjectModule& object = program_.modules[module];
    const DataBlock& block = object.blocks[static_cast<size_t>(fixup.block)];
    std::vector<uint8_t>& image = program_.image;
    uint32_t location = program_.layout.addressOf[module][static_cast<size_t>(block.segment)] + block.offset + fixup.at;
    uint32_t target = TargetAddress(module, fixup.target, fixup.targetIndex) + static_cast<uint32_t>(fixup.displacement);
    uint32_t frame = FrameOf(module, fixup.frame, fixup.frameIndex, fixup.target, fixup.targetIndex, block.segment);
    std::string where = object.source + ": fix-up at offset " + std::to_string(block.offset + fixup.at) + " of " +
                        object.segments[static_cast<size_t>(block.segment)].name;

    if (!fixup.segmentRelative) {
      if (fixup.location == Location::Base || fixup.location == Location::Pointer) {
        Fail(where + ": a self-relative segment or pointer fix-up");
      }
      uint32_t size = fixup.location == Location::Offset ? 2 : 1;
      int64_t distance = static_cast<int64_t>(target) - static_cast<int64_t>(location + size);
      if (fixup.location == Location::Offset) {
        PutWord(image, location, static_cast<uint32_t>(WordAt(image, location) + distance));
      } else {
        int64_t value = static_cast<int8_t>(image[location]) + distance;
        if (value < -128 || value > 127) Fail(where + ": short distance out of range");
        image[location] = static_cast<uint8_t>(value);
      }
      return;
    }

    int64_t offset = static_cast<int64_t>(target) - static_cast<int64_t>(frame) * 16;
    bool needsOffset = fixup.location != Location::Base;
    if (needsOffset && (offset < 0 || offset > 0xFFFF)) Fail(where + ": target out of reach of its frame");
    uint32_t value = static_cast<uint32_t>(offset);
    switch (fixup.location) {
      case Location::LowByte: image[location] = static_cast<uint8_t>(image[location] + value); break;
      case Location::HighByte: image[location] = static_cast<uint8_t>(image[location] + (value >> 8)); break;
      case Location::Offset: PutWord(image, location, WordAt(image, location) + value); break;
      case Location::Base:
        PutWord(image, location, WordAt(image, location) + frame);
        Relocate(module, block.segment, location, where);
        break;
      case Location::Pointer:
        PutWord(image, location, WordAt(image, location) + value);
        PutWord(image, location + 2, WordAt(image, location + 2) + frame);
        Relocate(module, block.segment, location + 2, where);
        break;
    }
  }

  void Relocate(size_t module, int segment, uint32_t location, const std::string& where) {
    uint32_t frame = SegmentFrame(module, segment);
    uint32_t offset = location - frame * 16;
    if (offset > 0xFFFF) Fail(where + ": relocation out of reach of its segment");
    if (program_.relocations.size() == 0xFFFF) Fail("more than 65535 relocations");
    program_.relocations.push_back({static_cast<uint16_t>(offset), static_cast<uint16_t>(frame)});
  }

 private:
  Program& program_;
  const std::vector<std::vector<int>>& externals_;
};

}  // namespace

void ApplyFixups(Program& program, const std::vector<std::vector<int>>& externalTargets) {
  program.image.assign(program.layout.end, 0);
  for (size_t m = 0; m < program.modules.size(); ++m) {
    for (const DataBlock& block : program.modules[m].blocks) {
      uint32_t at = program.layout.addressOf[m][static_cast<size_t>(block.segment)] + block.offset;
      std::copy(block.bytes.begin(), block.bytes.end(), program.image.begin() + at);
    }
  }
  FixupContext context(program, externalTargets);
  for (size_t m = 0; m < program.modules.size(); ++m) {
    for (const Fixup& fixup : program.modules[m].fixups) context.Apply(m, fixup);
  }

  // The start address of the first module that has one.
  for (size_t m = 0; m < program.modules.size(); ++m) {
    const StartAddress& start = program.modules[m].start;
    if (!start.present) continue;
    uint32_t target = context.TargetAddress(m, start.target, start.targetIndex) + static_cast<uint32_t>(start.displacement);
    uint32_t frame = context.FrameOf(m, start.frame, start.frameIndex, start.target, start.targetIndex, -1);
    int64_t offset = static_cast<int64_t>(target) - static_cast<int64_t>(frame) * 16;
    if (offset < 0 || offset > 0xFFFF) Fail(program.modules[m].source + ": start address out of reach of its frame");
    program.cs = static_cast<uint16_t>(frame);
    program.ip = static_cast<uint16_t>(offset);
    return;
  }
  Fail("no start address: no module is a main module with a start address");
}

}  // namespace tavolink
