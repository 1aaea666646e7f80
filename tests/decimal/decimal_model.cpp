#include "tests/decimal/decimal_model.h"

namespace tavoc::testing {

namespace {

constexpr Wide kMask80 = (Wide{1} << 80) - 1;

bool IsNegative(Wide value) { return ((value >> 79) & 1) != 0; }
Wide Negate(Wide value) { return (~value + 1) & kMask80; }
Wide Magnitude(Wide value) { return IsNegative(value) ? Negate(value) : value; }

}  // namespace

Wide WideOf(int64_t value) { return static_cast<Wide>(static_cast<__int128>(value)) & kMask80; }

int64_t LowDecimal(Wide value) { return static_cast<int64_t>(static_cast<uint64_t>(value)); }

// The product of the magnitudes modulo 2^80 (unsigned arithmetic wraps at
// 2^128, a multiple of 2^80), negated when the signs differ.
Wide WideMultiply(Wide a, Wide b) {
  Wide product = (Magnitude(a) * Magnitude(b)) & kMask80;
  return IsNegative(a) != IsNegative(b) ? Negate(product) : product;
}

Wide WideDivide(Wide a, Wide b, bool* divideByZero) {
  if ((b & kMask80) == 0) {
    *divideByZero = true;
    return 0;
  }
  Wide quotient = Magnitude(a) / Magnitude(b);
  return IsNegative(a) != IsNegative(b) ? Negate(quotient) : quotient;
}

int64_t DecimalAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t DecimalSubtract(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t DecimalNegate(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }

int64_t DecimalMultiply(int64_t a, int64_t b) {
  bool unused = false;
  return LowDecimal(WideDivide(WideMultiply(WideOf(a), WideOf(b)), WideOf(kDecimalOne), &unused));
}

int64_t DecimalDivide(int64_t a, int64_t b, bool* divideByZero) {
  return LowDecimal(WideDivide(WideMultiply(WideOf(a), WideOf(kDecimalOne)), WideOf(b), divideByZero));
}

int32_t DecimalToLong(int64_t a) {
  bool unused = false;
  return static_cast<int32_t>(static_cast<uint32_t>(WideDivide(WideOf(a), WideOf(kDecimalOne), &unused)));
}

int64_t IntToDecimal(int32_t value) { return LowDecimal(WideMultiply(WideOf(value), WideOf(kDecimalOne))); }

// Sign and magnitude; 17 digits of the magnitude (so only the last 12
// integer digits), the point before the last five; leading zeros blanked
// up to the digit before the point; the sign right before the first digit.
std::string DecimalText(int64_t a) {
  Wide magnitude = Magnitude(WideOf(a));
  std::string text(19, ' ');
  int position = 18;
  for (int digit = 0; digit < 17; ++digit) {
    text[static_cast<size_t>(position--)] = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
    if (digit == 4) text[static_cast<size_t>(position--)] = '.';
  }
  size_t first = 1;
  while (text[first] == '0') text[first++] = ' ';
  if (text[first] == '.') text[--first] = '0';
  text[first - 1] = a < 0 ? '-' : ' ';
  return text;
}

std::optional<int64_t> ParseDecimalText(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int points = 0;
  std::string integer, fraction;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      (points > 0 ? fraction : integer) += c;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || (points == 1 && fraction.empty()) || (points == 0 && integer.empty())) return std::nullopt;
  if (integer.size() > 12 || fraction.size() > 5) return std::nullopt;
  fraction.resize(5, '0');
  int64_t value = 0;
  for (char c : integer + fraction) value = value * 10 + (c - '0');
  return negative ? -value : value;
}

std::string PlainText(int64_t a) {
  uint64_t magnitude = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  std::string text = (a < 0 ? "-" : "") + std::to_string(magnitude / kDecimalOne);
  std::string fraction = std::to_string(magnitude % kDecimalOne + kDecimalOne).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

}  // namespace tavoc::testing
