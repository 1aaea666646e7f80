// The FileTable of a generated program: three 3-byte records in its data
// segment, one per file number n = 1, 2, 3, each the DOS handle word and the
// mode byte. Every statement that works on a numbered file reaches the
// records through these cells, and reports its failures in the low byte of
// ERROR with the codes below.
//
//   handle word  0x15E + 3n   (0x161, 0x164, 0x167)
//   mode byte    0x160 + 3n   (0x163, 0x166, 0x169)
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/frontend/data_segment.h"

namespace tavoc {

inline constexpr int kFileCount = 3;

// Mode byte values. A file can be read when bit 0 is set (input, random)
// and written when bit 1 is set (output, random, append).
enum FileMode : uint8_t {
  kFileClosed = 0,
  kFileInput = 1,   // "I"
  kFileOutput = 2,  // "O"
  kFileRandom = 3,  // "R"
  kFileAppend = 6,  // "A"
};
inline constexpr uint8_t kFileReadable = 0x01;
inline constexpr uint8_t kFileWritable = 0x02;

// Failure codes in the low byte of ERROR (0 is success; a failing DOS call
// stores its own error code, the low byte of AX).
enum FileFailure : uint8_t {
  kFileAlreadyOpen = 254,   // OPEN of a number that is open
  kFileNotOpen = 95,        // CLOSE of a number that is not open
  kFileNotWritable = 97,    // PRINT# to a file not open for writing
  kFileShortWrite = 255,    // PRINT#: DOS wrote fewer bytes than asked (disk full)
  kFileNotReadable = 98,    // INPUT# from a file not open for reading
  kFileEnd = 99,            // INPUT#: DOS read fewer bytes than asked
  kFileStringTooLong = 96,  // INPUT#: a string longer than its limit
};

constexpr uint16_t FileHandleCell(int number) { return static_cast<uint16_t>(0x15E + 3 * number); }
constexpr uint16_t FileModeCell(int number) { return static_cast<uint16_t>(0x160 + 3 * number); }

static_assert(FileHandleCell(1) == kFileTableCell, "the FileTable starts at its fixed cell");
static_assert(FileModeCell(kFileCount) + 1 == kErrorCell, "the FileTable ends where ERROR begins");

// The file number a token's text names: 1, 2 or 3 written exactly so, else 0.
constexpr int FileNumberOf(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '0' + kFileCount) return 0;
  return text[0] - '0';
}

}  // namespace tavoc
