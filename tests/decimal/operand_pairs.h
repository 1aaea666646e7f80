// Operand pairs for the differential tests, from a seeded generator: the
// special values (zero, +-1, +-0.00001, the +-999999999999.99999 limits,
// values next to powers of two) paired with each other, then random
// magnitudes of every length.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavoc::testing {

struct OperandPair {
  int64_t a = 0, b = 0;
};

// `withinLimits`: every operand is a valid constant (at most
// 999999999999.99999 in magnitude); otherwise any 64-bit value may come,
// the most negative one included.
std::vector<OperandPair> OperandPairs(uint64_t seed, size_t count, bool withinLimits);

// Texts for TextToDecimal: mostly accepted forms of `value` (plain, with a
// leading or trailing zero, ".5" forms), some rejected ones.
std::string TextInputFor(uint64_t seed, size_t index, int64_t value);

}  // namespace tavoc::testing
