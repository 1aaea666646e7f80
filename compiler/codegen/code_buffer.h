// The generated code, addressed by 1-based code positions.
#pragma once

#include <cstdint>
#include <vector>

namespace tavoc {

struct CodeBuffer {
  // CodeCounter may not pass this value: the code holds at most 64999 bytes.
  static constexpr uint16_t kLimit = 65000;

  std::vector<uint8_t> bytes = std::vector<uint8_t>(kLimit + 1);  // bytes[position]; [0] unused
  uint16_t CodeCounter = 1;  // position of the next byte
  bool EmitToData = false;   // set while run-time routines are placed into the data area
};

}  // namespace tavoc
