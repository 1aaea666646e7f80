// Segment combination: parts of the same name and class are joined (public
// and stack segments one after the other, each at its alignment; common
// segments overlaid), private segments stay alone. The linked segments are
// ordered by class, classes in the order they first appear, and within a
// class in the order the segments first appear.
#include <algorithm>
#include <map>
#include <utility>

#include "linker/link.h"
#include "linker/link_error.h"

namespace tavolink {

namespace {

constexpr uint32_t kSegmentLimit = 0x10000;
constexpr uint32_t kAddressSpace = 0x100000;

uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

std::string UpperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

Layout PlaceSegments(const std::vector<ObjectModule>& modules) {
  // Combination, in order of first appearance.
  std::vector<LinkedSegment> combined;
  std::map<std::pair<std::string, std::string>, int> byName;  // combinable segments by name and class
  std::vector<std::vector<int>> segmentOf(modules.size());
  std::vector<std::vector<uint32_t>> offsetOf(modules.size());
  for (size_t m = 0; m < modules.size(); ++m) {
    for (const SegmentDefinition& part : modules[m].segments) {
      std::pair<std::string, std::string> key(UpperName(part.name), UpperName(part.className));
      auto known = byName.find(key);
      int found = part.combine != Combine::Private && known != byName.end() ? known->second : -1;
      if (found < 0) {
        LinkedSegment segment;
        segment.name = part.name;
        segment.className = part.className;
        segment.combine = part.combine;
        combined.push_back(segment);
        found = static_cast<int>(combined.size() - 1);
        if (part.combine != Combine::Private) byName[key] = found;
      }
      LinkedSegment& segment = combined[static_cast<size_t>(found)];
      uint32_t offset = segment.combine == Combine::Common ? 0 : AlignUp(segment.length, part.alignment);
      segment.length = std::max(segment.length, offset + part.length);
      segment.alignment = std::max(segment.alignment, part.alignment);
      if (segment.length > kSegmentLimit) Fail("segment " + segment.name + " is larger than 64K");
      segmentOf[m].push_back(found);
      offsetOf[m].push_back(offset);
    }
    for (const DataBlock& block : modules[m].blocks) {
      combined[static_cast<size_t>(segmentOf[m][static_cast<size_t>(block.segment)])].initialized = true;
    }
  }

  // Memory order: by class, then by first appearance.
  std::map<std::string, size_t> classIndex;
  std::vector<std::vector<int>> classes;  // the segments of each class, in order
  for (size_t s = 0; s < combined.size(); ++s) {
    auto inserted = classIndex.emplace(UpperName(combined[s].className), classes.size());
    if (inserted.second) classes.emplace_back();
    classes[inserted.first->second].push_back(static_cast<int>(s));
  }
  std::vector<int> order;
  for (const std::vector<int>& members : classes) order.insert(order.end(), members.begin(), members.end());
  std::vector<int> position(combined.size());
  Layout layout;
  uint32_t at = 0;
  for (int s : order) {
    LinkedSegment segment = combined[static_cast<size_t>(s)];
    at = AlignUp(at, segment.alignment);
    segment.base = at;
    at += segment.length;
    if (at > kAddressSpace) Fail("the program is larger than the 1 MB address space");
    position[static_cast<size_t>(s)] = static_cast<int>(layout.segments.size());
    layout.segments.push_back(segment);
  }
  layout.end = at;

  layout.segmentOf.resize(modules.size());
  layout.addressOf.resize(modules.size());
  for (size_t m = 0; m < modules.size(); ++m) {
    for (size_t k = 0; k < segmentOf[m].size(); ++k) {
      int linked = position[static_cast<size_t>(segmentOf[m][k])];
      layout.segmentOf[m].push_back(linked);
      layout.addressOf[m].push_back(layout.segments[static_cast<size_t>(linked)].base + offsetOf[m][k]);
    }
  }

  // Groups, joined by name; the frame is the paragraph of the lowest member.
  layout.groupOf.resize(modules.size());
  std::map<std::string, int> groupByName;
  for (size_t m = 0; m < modules.size(); ++m) {
    for (const GroupDefinition& group : modules[m].groups) {
      auto known = groupByName.emplace(UpperName(group.name), static_cast<int>(layout.groups.size()));
      if (known.second) layout.groups.push_back({group.name, {}, 0});
      int found = known.first->second;
      LinkedGroup& linked = layout.groups[static_cast<size_t>(found)];
      for (int member : group.segments) {
        int segment = layout.segmentOf[m][static_cast<size_t>(member)];
        if (std::find(linked.segments.begin(), linked.segments.end(), segment) == linked.segments.end()) {
          linked.segments.push_back(segment);
        }
      }
      layout.groupOf[m].push_back(found);
    }
  }
  for (LinkedGroup& group : layout.groups) {
    uint32_t lowest = kAddressSpace;
    for (int s : group.segments) lowest = std::min(lowest, layout.segments[static_cast<size_t>(s)].base);
    group.frame = group.segments.empty() ? 0 : lowest >> 4;
    for (int s : group.segments) {
      const LinkedSegment& segment = layout.segments[static_cast<size_t>(s)];
      if (segment.base + segment.length - group.frame * 16 > kSegmentLimit) {
        Fail("group " + group.name + " is larger than 64K");
      }
    }
  }
  return layout;
}

}  // namespace tavolink
