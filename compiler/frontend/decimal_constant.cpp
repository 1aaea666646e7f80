// Decimal constants: the text's value times 100000 as a 64-bit two's
// complement number, low byte first, with at most 12 integer and 5
// fraction digits.
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

namespace {
constexpr size_t kIntegerDigits = 12;
constexpr size_t kFractionDigits = 5;
}  // namespace

void ConvertDecimalConstant(CompileState& state, std::string_view text, uint16_t address) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  text = text.substr(0, text.find('@'));

  size_t point = text.find('.');
  std::string_view integer = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (fraction.size() > kFractionDigits || integer.size() > kIntegerDigits) {
    MessageOut(state, "** E048 ** 999999999999.99999 Is Max Constant Size", true);
    CountError(state);
    return;
  }

  // The 17 digits of the scaled value, most significant first.
  std::string digits = std::string(kIntegerDigits - integer.size(), '0') + std::string(integer) +
                       std::string(fraction) + std::string(kFractionDigits - fraction.size(), '0');
  uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint64_t>(c >= '0' && c <= '9' ? c - '0' : 0);
  if (negative) value = ~value + 1;
  for (int i = 0; i < 8; ++i) {
    state.data.SetByte(static_cast<uint16_t>(address + i), static_cast<uint8_t>(value >> (8 * i)));
  }
}

}  // namespace tavoc
