// Runs one run-time routine in the emulated PC: a COM program made of the
// routines (placed in the data area as for every COM program) and a few
// instructions that load the registers, call the routine through its cell
// and store the registers it returns.
#pragma once

#include <cstdint>
#include <string>

namespace tavoc::testing {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

struct RoutineResult {
  bool ran = false;  // the program ended through DOS
  std::string stop;  // how it ended otherwise
  Registers out;
  uint16_t di = 0;
  uint16_t si = 0, bp = 0;  // after the call
  uint16_t textAddress = 0;  // SI before the call
  uint16_t longResultLow = 0, longResultHigh = 0;  // LongResultCell
  std::string field;  // the zero-terminated text at the returned DI
};

// BP and DI hold these values when the routine is called, so a result shows
// whether the routine kept them.
inline constexpr uint16_t kBasePointerIn = 0x5A5A;
inline constexpr uint16_t kDestinationIndexIn = 0x6B6B;

// `text` (zero-terminated) is placed in the data area and SI points at it.
RoutineResult CallRoutine(uint16_t slot, Registers in, const std::string& text = "");

}  // namespace tavoc::testing
