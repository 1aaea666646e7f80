// Values of the decimal texts of constants.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavoc {

// The value of an optional '-' and the digits that follow, up to the first
// other character (a '&' suffix), wrapping modulo 2^64.
inline uint64_t DecimalTextValue(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return negative ? ~value + 1 : value;
}

}  // namespace tavoc
