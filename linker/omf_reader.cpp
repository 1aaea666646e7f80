// Reading OMF object modules (the 16-bit record forms): every record is
// checked against the bytes there are before anything in it is used.
#include <cstdio>
#include <string>

#include "linker/link_error.h"
#include "linker/object_module.h"

namespace tavolink {

namespace {

// Record types.
constexpr uint8_t kTheadr = 0x80;
constexpr uint8_t kLheadr = 0x82;
constexpr uint8_t kComent = 0x88;
constexpr uint8_t kModend = 0x8A;
constexpr uint8_t kExtdef = 0x8C;
constexpr uint8_t kPubdef = 0x90;
constexpr uint8_t kLinnum = 0x94;
constexpr uint8_t kLnames = 0x96;
constexpr uint8_t kSegdef = 0x98;
constexpr uint8_t kGrpdef = 0x9A;
constexpr uint8_t kFixupp = 0x9C;
constexpr uint8_t kLedata = 0xA0;
constexpr uint8_t kLidata = 0xA2;

// This is one more than a 16-bit field can hold, which is why lengths are kept in 32 bits.
constexpr uint32_t kSegmentLimit = 0x10000;
// Bounds the recursion of ExpandBlock, since the nesting depth comes from the input; depths 0 to
// 16 are taken.
constexpr int kLidataDepthLimit = 16;
// More segments or groups than any real module has: the input is not one.
constexpr size_t kDefinitionLimit = 1024;

// `digits` is a minimum width, padded with zeros: Hex(0x8A, 2) gives 8Ah, and a larger value takes
// more digits.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*Xh", digits, value);
  return text;
}

// The contents of one record, read front to back.
class RecordReader {
 public:
  // `end` leaves out the checksum byte. The reader keeps only a reference to `bytes`, which must
  // outlive it.
  RecordReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end, std::string where)
      : bytes_(bytes), at_(begin), end_(end), where_(std::move(where)) {}

  bool AtEnd() const { return at_ >= end_; }
  size_t Left() const { return end_ - at_; }

  // Word and Index fetch through here, so neither can run on into the record that follows.
  uint8_t Byte() {
    if (at_ >= end_) Fail(where_ + " ends in the middle of its contents");
    return bytes_[at_++];
  }
  uint16_t Word() {
    // The low byte is fetched in a statement of its own because the operands of | have no fixed
    // evaluation order.
    uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  // An index: one byte up to 7Fh, else two (high bits first).
  uint16_t Index() {
    uint8_t first = Byte();
    if ((first & 0x80) == 0) return first;
    // 81h 05h gives 1 << 8 | 5, which is 261.
    return static_cast<uint16_t>((first & 0x7F) << 8 | Byte());
  }
  std::string Name() {
    uint8_t length = Byte();
    // Tested before the iterators are formed, so they stay within the record. A length of 0 passes
    // and gives an empty name, which in LNAMES still takes up an index.
    if (length > Left()) Fail(where_ + " ends in the middle of a name");
    std::string name(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + length));
    at_ += length;
    return name;
  }
  std::vector<uint8_t> Rest() {
    std::vector<uint8_t> rest(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(end_));
    at_ = end_;
    return rest;
  }
  const std::string& Where() const { return where_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_;
  size_t end_;
  std::string where_;
};

// A frame or target thread: a method and its datum.
struct Thread {
  bool defined = false;
  int method = 0;
  int index = 0;
};

// Builds one module record by record: Read walks the record framing, ReadRecord picks the handler,
// and the handlers append to module_. Indexes in the file count from 1 in order of definition, so
// a handler can refer only to what earlier records defined, and the lists must not be reordered.
// The names, the threads and the last data block are state that lasts from record to record.
class ModuleReader {
 public:
  ModuleReader(const std::vector<uint8_t>& bytes, const std::string& source) : bytes_(bytes) {
    module_.source = source;
  }

  // `offset` moves on only after a record has been read whole, so on an error it still points at
  // the start of the offending record. The module is moved out at the end, so a reader serves for
  // one call.
  ObjectModule Read(size_t& offset) {
    bool ended = false;
    while (!ended) {
      if (offset >= bytes_.size()) Fail(module_.source + ": ends without a MODEND record");
      if (bytes_.size() - offset < 3) Fail(module_.source + ": truncated record at offset " + Hex(offset, 4));
      uint8_t type = bytes_[offset];
      size_t length = bytes_[offset + 1] | bytes_[offset + 2] << 8;
      std::string where = module_.source + ": record " + Hex(type, 2) + " at offset " + Hex(offset, 4);
      if (length == 0) Fail(where + " has no checksum byte");
      // The length counts the contents and the checksum byte but not the three header bytes. This
      // test keeps `end` within the file.
      if (bytes_.size() - offset - 3 < length) Fail(where + " is truncated");
      size_t end = offset + 3 + length;
      CheckSum(offset, end, where);
      RecordReader record(bytes_, offset + 3, end - 1, where);
      ended = ReadRecord(type, record);
      offset = end;
    }
    return std::move(module_);
  }

 private:
  // The sum of all the record's bytes is 0; a checksum byte of 0 means none.
  void CheckSum(size_t begin, size_t end, const std::string& where) {
    if (bytes_[end - 1] == 0) return;
    // The header bytes count too. For 8A 02 00 00 74, 8A + 02 + 74 is 100h, which leaves 0 in
    // eight bits.
    uint8_t sum = 0;
    for (size_t i = begin; i < end; ++i) sum = static_cast<uint8_t>(sum + bytes_[i]);
    if (sum != 0) Fail(where + " has a bad checksum");
  }

  // True after MODEND.
  bool ReadRecord(uint8_t type, RecordReader& record) {
    switch (type) {
      // The contents of these records are passed over, though their length and checksum have been
      // tested.
      case kTheadr: case kLheadr: case kComent: case kLinnum:
        return false;
      case kLnames:
        while (!record.AtEnd()) names_.push_back(record.Name());
        return false;
      case kSegdef: ReadSegdef(record); return false;
      case kGrpdef: ReadGrpdef(record); return false;
      case kPubdef: ReadPubdef(record); return false;
      case kExtdef:
        while (!record.AtEnd()) {
          // All EXTDEF records share one count: the second goes on numbering where the first
          // stopped.
          module_.externals.push_back(record.Name());
          record.Index();  // type index
        }
        return false;
      case kLedata: ReadLedata(record); return false;
      case kLidata: ReadLidata(record); return false;
      case kFixupp: ReadFixupp(record); return false;
      case kModend: ReadModend(record); return true;
      default:
        if (type & 1) Fail(record.Where() + ": 32-bit records are not supported");
        Fail(record.Where() + ": unsupported record type");
    }
  }

  // This and the three lookups below refuse 0 as well as a number not yet defined. A caller for
  // which 0 means none must test for it first, as ReadPubdef does for its group.
  const std::string& NameAt(uint16_t index, RecordReader& record) {
    if (index == 0 || index > names_.size()) Fail(record.Where() + ": name index " + std::to_string(index) + " is not defined");
    return names_[index - 1];
  }
  int SegmentAt(uint16_t index, RecordReader& record) {
    if (index == 0 || index > module_.segments.size()) {
      Fail(record.Where() + ": segment index " + std::to_string(index) + " is not defined");
    }
    return index - 1;
  }
  int GroupAt(uint16_t index, RecordReader& record) {
    if (index == 0 || index > module_.groups.size()) {
      Fail(record.Where() + ": group index " + std::to_string(index) + " is not defined");
    }
    return index - 1;
  }
  int ExternalAt(uint16_t index, RecordReader& record) {
    if (index == 0 || index > module_.externals.size()) {
      Fail(record.Where() + ": external index " + std::to_string(index) + " is not defined");
    }
    return index - 1;
  }

  // The attribute byte holds the alignment code in bits 5-7, the combination in bits 2-4 and the
  // 64K flag in bit 1. For example, 68h gives alignment code 3 (16 bytes) and combination 2
  // (Public), with the flag clear.
  void ReadSegdef(RecordReader& record) {
    uint8_t attributes = record.Byte();
    int alignment = attributes >> 5;
    int combine = (attributes >> 2) & 7;
    bool big = (attributes & 2) != 0;
    // Indexed by the alignment code, which is not in order of size: code 5 means 4 bytes. Entry 0
    // is a filler, as code 0 is refused below.
    static constexpr uint32_t kAlignments[] = {0, 1, 2, 16, 256, 4};
    if (alignment == 0 || alignment > 5) Fail(record.Where() + ": absolute and unnamed-alignment segments are not supported");
    SegmentDefinition segment;
    segment.alignment = kAlignments[alignment];
    uint16_t length = record.Word();
    if (big && length != 0) Fail(record.Where() + ": a 64K segment must give length 0");
    // 65536 does not fit the length word, so the flag with length 0 stands for it; length 0
    // without the flag is an empty segment.
    segment.length = big ? kSegmentLimit : length;
    segment.name = NameAt(record.Index(), record);
    segment.className = NameAt(record.Index(), record);
    record.Index();  // overlay name
    switch (combine) {
      case 0: segment.combine = Combine::Private; break;
      case 2: case 4: case 7: segment.combine = Combine::Public; break;
      case 5: segment.combine = Combine::Stack; break;
      case 6: segment.combine = Combine::Common; break;
      default: Fail(record.Where() + ": unsupported combination type " + std::to_string(combine));
    }
    // Tested before the append, so exactly 1024 segments pass.
    if (module_.segments.size() == kDefinitionLimit) Fail(record.Where() + ": too many segments");
    module_.segments.push_back(segment);
  }

  void ReadGrpdef(RecordReader& record) {
    GroupDefinition group;
    group.name = NameAt(record.Index(), record);
    while (!record.AtEnd()) {
      // A member is an FFh byte followed by a segment index, so its SEGDEF must come before the
      // group.
      if (record.Byte() != 0xFF) Fail(record.Where() + ": unsupported group member descriptor");
      group.segments.push_back(SegmentAt(record.Index(), record));
    }
    if (module_.groups.size() == kDefinitionLimit) Fail(record.Where() + ": too many groups");
    module_.groups.push_back(group);
  }

  void ReadPubdef(RecordReader& record) {
    uint16_t group = record.Index();
    uint16_t segment = record.Index();
    if (segment == 0) Fail(record.Where() + ": absolute public names are not supported");
    // The record gives group and segment once for all its names; each definition starts as a copy
    // of this base.
    PublicDefinition base;
    base.group = group == 0 ? -1 : GroupAt(group, record);
    base.segment = SegmentAt(segment, record);
    while (!record.AtEnd()) {
      PublicDefinition definition = base;
      definition.name = record.Name();
      definition.offset = record.Word();
      record.Index();  // type index
      module_.publics.push_back(definition);
    }
  }

  // Keeps the rule that a block lies wholly within its segment. It may touch the end: in a segment
  // of 10h bytes, four bytes at 0Ch pass and five fail.
  void AddBlock(int segment, uint32_t offset, std::vector<uint8_t> bytes, RecordReader& record) {
    if (offset + bytes.size() > module_.segments[static_cast<size_t>(segment)].length) {
      Fail(record.Where() + ": data beyond the end of segment " + module_.segments[static_cast<size_t>(segment)].name);
    }
    module_.blocks.push_back({segment, offset, std::move(bytes)});
  }

  void ReadLedata(RecordReader& record) {
    int segment = SegmentAt(record.Index(), record);
    uint16_t offset = record.Word();
    AddBlock(segment, offset, record.Rest(), record);
    // An index, not a pointer, because the vector may move its blocks as it grows.
    lastData_ = static_cast<int>(module_.blocks.size()) - 1;
    lastWasIterated_ = false;
  }

  // One iterated data block: a repeat count, a block count, then either
  // nested blocks or the bytes themselves; appended `repeat` times.
  void ExpandBlock(RecordReader& record, std::vector<uint8_t>& out, int depth) {
    if (depth > kLidataDepthLimit) Fail(record.Where() + ": iterated data nested too deeply");
    uint16_t repeat = record.Word();
    uint16_t count = record.Word();
    // One copy of the content is built here, then appended to `out`. An outer block with repeat 2
    // and count 1, around an inner one with repeat 3, count 0 and the single byte 2Ah, gets three
    // bytes in `once` and adds six to `out`.
    std::vector<uint8_t> once;
    if (count == 0) {
      uint8_t length = record.Byte();
      if (length > record.Left()) Fail(record.Where() + " ends in the middle of its iterated data");
      for (int i = 0; i < length; ++i) once.push_back(record.Byte());
    } else {
      for (int i = 0; i < count; ++i) ExpandBlock(record, once, depth + 1);
    }
    // Tested before the append, so a few input bytes cannot grow into a huge vector. Nested calls
    // hold `once` to 65536 bytes by this same test, but times a repeat of up to 65535 that
    // overflows 32 bits, hence the 64-bit product.
    if (static_cast<uint64_t>(once.size()) * repeat + out.size() > kSegmentLimit) {
      Fail(record.Where() + ": iterated data larger than a segment");
    }
    for (int i = 0; i < repeat; ++i) out.insert(out.end(), once.begin(), once.end());
  }

  void ReadLidata(RecordReader& record) {
    int segment = SegmentAt(record.Index(), record);
    uint16_t offset = record.Word();
    // A record may hold several iterated blocks in a row; all are expanded into a single
    // DataBlock.
    std::vector<uint8_t> bytes;
    while (!record.AtEnd()) ExpandBlock(record, bytes, 0);
    AddBlock(segment, offset, std::move(bytes), record);
    lastData_ = static_cast<int>(module_.blocks.size()) - 1;
    lastWasIterated_ = true;
  }

  // A frame method and its datum (F0-F2 an index, F4 and F5 none).
  void ReadFrame(RecordReader& record, int method, Frame& frame, int& index) {
    // Methods 4 and 5 must read nothing: a byte taken for them would shift everything that follows
    // in the record.
    switch (method) {
      case 0: frame = Frame::Segment; index = SegmentAt(record.Index(), record); return;
      case 1: frame = Frame::Group; index = GroupAt(record.Index(), record); return;
      case 2: frame = Frame::External; index = ExternalAt(record.Index(), record); return;
      case 4: frame = Frame::Location; index = 0; return;
      case 5: frame = Frame::Target; index = 0; return;
      default: Fail(record.Where() + ": unsupported frame method F" + std::to_string(method));
    }
  }
  void ReadTarget(RecordReader& record, int method, Target& target, int& index) {
    // Only ReadThread can pass a value above 3; the mask makes 4 to 6 read as 0 to 2.
    switch (method & 3) {
      case 0: target = Target::Segment; index = SegmentAt(record.Index(), record); return;
      case 1: target = Target::Group; index = GroupAt(record.Index(), record); return;
      case 2: target = Target::External; index = ExternalAt(record.Index(), record); return;
      default: Fail(record.Where() + ": unsupported target method T3 (frame number)");
    }
  }

  // Bit 6 tells a frame thread from a target thread, bits 2-4 give the method and bits 0-1 the
  // thread number: 45h sets frame thread 1 to method F1, and a group index follows. Threads last
  // across FIXUPP records and into MODEND. Setting one again leaves earlier fix-ups alone, as they
  // hold copies.
  void ReadThread(RecordReader& record, uint8_t first) {
    bool isFrame = (first & 0x40) != 0;
    int method = (first >> 2) & 7;
    Thread& thread = (isFrame ? frameThreads_ : targetThreads_)[first & 3];
    thread.defined = true;
    thread.method = method;
    if (isFrame) {
      // The enum value is dropped: the call checks the method and reads the index. The thread
      // keeps the method number, which ReadFixData maps to the enum.
      Frame frame;
      ReadFrame(record, method, frame, thread.index);
    } else {
      Target target;
      ReadTarget(record, method, target, thread.index);
      thread.method = method & 3;
    }
  }

  // The fix data byte and what follows it, shared by FIXUP subrecords and MODEND.
  void ReadFixData(RecordReader& record, Frame& frame, int& frameIndex, Target& target, int& targetIndex,
                   int32_t& displacement) {
    // Bit 7 takes the frame from a thread and bit 3 the target; otherwise the same fields hold
    // methods, with their indexes following. 9Dh uses frame thread 1 and target thread 1 with no
    // displacement, so nothing follows it. 56h means frame F5 and target T2, followed by an
    // external index.
    uint8_t fixData = record.Byte();
    int frameField = (fixData >> 4) & 7;
    if (fixData & 0x80) {
      const Thread& thread = frameThreads_[frameField & 3];
      if (!thread.defined) Fail(record.Where() + ": frame thread " + std::to_string(frameField & 3) + " is not defined");
      static constexpr Frame kFrames[] = {Frame::Segment, Frame::Group, Frame::External, Frame::Target,
                                          Frame::Location, Frame::Target};
      // Entry 3 only keeps the table in step with the method numbers, since ReadFrame refuses F3
      // before a fix-up can use it.
      frame = kFrames[thread.method <= 5 ? thread.method : 5];
      frameIndex = thread.index;
    } else {
      ReadFrame(record, frameField, frame, frameIndex);
    }
    int targetField = fixData & 3;
    if (fixData & 0x08) {
      const Thread& thread = targetThreads_[targetField];
      if (!thread.defined) Fail(record.Where() + ": target thread " + std::to_string(targetField) + " is not defined");
      static constexpr Target kTargets[] = {Target::Segment, Target::Group, Target::External, Target::External};
      target = kTargets[thread.method & 3];
      targetIndex = thread.index;
    } else {
      ReadTarget(record, targetField, target, targetIndex);
    }
    // The displacement comes last, after both indexes, and is taken as unsigned, 0 to 65535.
    displacement = (fixData & 0x04) ? 0 : record.Word();
  }

  void ReadFixupp(RecordReader& record) {
    while (!record.AtEnd()) {
      uint8_t first = record.Byte();
      if ((first & 0x80) == 0) {
        ReadThread(record, first);
        continue;
      }
      // Threads may be set before there is data, but a fix-up patches the latest data block, so
      // the order of the records matters.
      if (lastData_ < 0) Fail(record.Where() + ": fix-up without a data record before it");
      if (lastWasIterated_) Fail(record.Where() + ": fix-ups of iterated data are not supported");
      Fixup fixup;
      fixup.block = lastData_;
      fixup.segmentRelative = (first & 0x40) != 0;
      int location = (first >> 2) & 0x0F;
      // The offset has ten bits, the upper two from the first byte: C5h 10h is an Offset location
      // at 110h.
      fixup.at = static_cast<uint16_t>((first & 3) << 8 | record.Byte());
      uint32_t size = 0;
      switch (location) {
        case 0: fixup.location = Location::LowByte; size = 1; break;
        case 1: case 5: fixup.location = Location::Offset; size = 2; break;
        case 2: fixup.location = Location::Base; size = 2; break;
        case 3: fixup.location = Location::Pointer; size = 4; break;
        case 4: fixup.location = Location::HighByte; size = 1; break;
        default: Fail(record.Where() + ": unsupported location type " + std::to_string(location));
      }
      // The whole location must fit, not just its first byte: a 4-byte pointer at 6 needs a block
      // of at least 10 bytes.
      if (fixup.at + size > module_.blocks[static_cast<size_t>(lastData_)].bytes.size()) {
        Fail(record.Where() + ": fix-up location beyond its data record");
      }
      ReadFixData(record, fixup.frame, fixup.frameIndex, fixup.target, fixup.targetIndex, fixup.displacement);
      module_.fixups.push_back(fixup);
    }
  }

  void ReadModend(RecordReader& record) {
    // Bit 7 marks a main module; bit 6 says that a start address follows, coded like the frame and
    // target of a fix-up.
    uint8_t type = record.Byte();
    module_.main = (type & 0x80) != 0;
    if (type & 0x40) {
      StartAddress& start = module_.start;
      start.present = true;
      ReadFixData(record, start.frame, start.frameIndex, start.target, start.targetIndex, start.displacement);
    }
  }

  const std::vector<uint8_t>& bytes_;
  ObjectModule module_;
  std::vector<std::string> names_;
  Thread frameThreads_[4];
  Thread targetThreads_[4];
  // Stays -1 until the first LEDATA or LIDATA record.
  int lastData_ = -1;
  bool lastWasIterated_ = false;
};

}  // namespace

// Each call has its own reader, so names, indexes and threads of one module do not carry over to
// the next. A caller can pass `offset` on to read a module that follows directly.
ObjectModule ReadObjectModule(const std::vector<uint8_t>& bytes, size_t& offset, const std::string& source) {
  ModuleReader reader(bytes, source);
  return reader.Read(offset);
}

}  // namespace tavolink
