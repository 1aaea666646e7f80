// The generated code, addressed by 1-based code positions, and the few
// facts about the generated program that the code generator keeps while it
// compiles.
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

  // Bytes emitted by the operand loaders since a generator last cleared it;
  // a generator that must shift its label references reads it.
  uint16_t LoadCodeLength = 0;

  // Data addresses of the decimal work cells (DEC option only; 0 = none):
  // the 80-bit intermediate and the 64-bit constant 100000 after it.
  uint16_t DecimalWork = 0;
  uint16_t DecimalScale = 0;

  // COM output: the whole image from address 0100h on, built after the last
  // line (data area, then the code, then the exit sequence).
  std::vector<uint8_t> ComImage;
};

}  // namespace tavoc
