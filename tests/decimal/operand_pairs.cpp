#include "tests/decimal/operand_pairs.h"

#include <algorithm>
#include <random>

#include "tests/decimal/decimal_model.h"

namespace tavoc::testing {

namespace {

std::vector<int64_t> SpecialValues(bool withinLimits) {
  std::vector<int64_t> values = {0, 1, -1, kDecimalOne, -kDecimalOne, kDecimalLimit, -kDecimalLimit,
                                 kDecimalOne / 2, -kDecimalOne / 4, 10 * kDecimalOne, 7};
  // Next to powers of two (as raw values).
  for (int bit : {15, 16, 31, 32, 47, 48, 56}) {
    int64_t power = int64_t{1} << bit;
    for (int64_t value : {power - 1, power, power + 1, -power}) values.push_back(value);
  }
  if (!withinLimits) {
    values.push_back(INT64_MIN);
    values.push_back(INT64_MAX);
    values.push_back(int64_t{1} << 62);
    values.push_back(-(int64_t{1} << 62) - 1);
  }
  return values;
}

// A random magnitude of a random number of digits, with a random sign.
int64_t RandomValue(std::mt19937_64& random, bool withinLimits) {
  if (!withinLimits && random() % 8 == 0) return static_cast<int64_t>(random());
  int digits = 1 + static_cast<int>(random() % 17);
  int64_t limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  int64_t value = static_cast<int64_t>(random() % static_cast<uint64_t>(limit));
  return random() % 2 == 0 ? value : -value;
}

}  // namespace

std::vector<OperandPair> OperandPairs(uint64_t seed, size_t count, bool withinLimits) {
  std::mt19937_64 random(seed);
  std::vector<int64_t> special = SpecialValues(withinLimits);
  std::vector<OperandPair> pairs;
  for (int64_t a : special) {
    for (int64_t b : special) pairs.push_back({a, b});
  }
  std::shuffle(pairs.begin(), pairs.end(), random);
  if (pairs.size() > count / 2) pairs.resize(count / 2);
  while (pairs.size() < count) {
    int64_t a = RandomValue(random, withinLimits);
    int64_t b = random() % 6 == 0 ? special[random() % special.size()] : RandomValue(random, withinLimits);
    pairs.push_back({a, b});
  }
  return pairs;
}

std::string TextInputFor(uint64_t seed, size_t index, int64_t value) {
  static const char* const kRejected[] = {"", "-", "5.", "1e5", "1.123456", "1234567890123", "1.2.3",
                                          "5-", "--5", " 5", "+5", ".", "-.", "12a"};
  std::mt19937_64 random(seed + index);
  bool valid = value >= -kDecimalLimit && value <= kDecimalLimit;
  switch (random() % 8) {
    case 0:
      return kRejected[random() % std::size(kRejected)];
    case 1:
      if (valid && value > -kDecimalOne && value < kDecimalOne && value != 0) {
        std::string text = PlainText(value);  // "0.25" as ".25"
        size_t zero = text.find('0');
        return text.erase(zero, 1);
      }
      break;
    case 2:
      if (valid && value % kDecimalOne == 0) return PlainText(value) + ".0";
      break;
    default:
      break;
  }
  return valid ? PlainText(value) : "999999999999.99999";
}

}  // namespace tavoc::testing
