// The decimal arithmetic of compiled programs done on the host in exact
// integer arithmetic, as the reference the emulated routines are checked
// against: a decimal is the value x 100000 in 64 bits; products and
// quotients go through 80-bit intermediates that wrap, divisions truncate
// toward zero.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavoc::testing {

// An 80-bit two's-complement value in the low 80 bits.
using Wide = unsigned __int128;

inline constexpr int64_t kDecimalOne = 100000;
inline constexpr int64_t kDecimalLimit = 99999999999999999;  // 999999999999.99999

Wide WideOf(int64_t value);  // sign-extended to 80 bits
int64_t LowDecimal(Wide value);  // the low 64 bits
Wide WideMultiply(Wide a, Wide b);
// Truncated toward zero; a zero divisor gives 0 and sets `divideByZero`.
Wide WideDivide(Wide a, Wide b, bool* divideByZero);

int64_t DecimalAdd(int64_t a, int64_t b);
int64_t DecimalSubtract(int64_t a, int64_t b);
int64_t DecimalNegate(int64_t a);
int64_t DecimalMultiply(int64_t a, int64_t b);
int64_t DecimalDivide(int64_t a, int64_t b, bool* divideByZero);
int32_t DecimalToLong(int64_t a);  // the integer part; DecimalToInt's 16 bits are its low word
int64_t IntToDecimal(int32_t value);

// The 19 characters DecimalToText produces.
std::string DecimalText(int64_t a);
// The text as TextToDecimal reads it; nothing when it is rejected.
std::optional<int64_t> ParseDecimalText(std::string_view text);

// The shortest text TextToDecimal accepts for `a` (a within the limits):
// "-12.5", "0.00001", "7".
std::string PlainText(int64_t a);

}  // namespace tavoc::testing
