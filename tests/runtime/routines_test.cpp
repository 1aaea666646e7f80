// The run-time routines run in the emulated PC: number texts, 32-bit
// multiply and divide, and text to long.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "compiler/runtime/runtime.h"
#include "tests/runtime/routine_harness.h"

namespace tavoc {
namespace {

using testing::CallRoutine;
using testing::Registers;

Registers Long(int32_t dividend, int32_t divisor = 0) {
  uint32_t a = static_cast<uint32_t>(dividend), b = static_cast<uint32_t>(divisor);
  return Registers{static_cast<uint16_t>(a & 0xFFFF), static_cast<uint16_t>(b & 0xFFFF),
                   static_cast<uint16_t>(b >> 16), static_cast<uint16_t>(a >> 16)};
}

int32_t DXAX(const testing::RoutineResult& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.out.dx) << 16 | r.out.ax);
}
uint32_t CXBX(const testing::RoutineResult& r) { return static_cast<uint32_t>(r.out.cx) << 16 | r.out.bx; }

TEST(IntToText, SixCharactersWithTheSignPosition) {
  struct Case {
    int16_t value;
    const char* text;
  };
  const Case cases[] = {{0, "     0"}, {5, "     5"}, {-1, "    -1"}, {-5, "    -5"},
                        {32767, " 32767"}, {-32768, "-32768"}, {10, "    10"}, {-9999, " -9999"}};
  for (const Case& test : cases) {
    auto r = CallRoutine(kSlotIntToText, Registers{static_cast<uint16_t>(test.value), 0, 0, 0});
    ASSERT_TRUE(r.ran) << r.stop;
    EXPECT_EQ(r.di, 0x0103);
    EXPECT_EQ(r.field, test.text) << test.value;
  }
}

TEST(LongToText, TwelveCharacters) {
  struct Case {
    int32_t value;
    const char* text;
  };
  const Case cases[] = {{0, "           0"},          {1, "           1"},
                        {-1, "          -1"},         {65536, "       65536"},
                        {2147483647, "  2147483647"}, {INT32_MIN, " -2147483648"},
                        {-100000, "     -100000"}};
  for (const Case& test : cases) {
    auto r = CallRoutine(kSlotLongToText, Long(test.value));
    ASSERT_TRUE(r.ran) << r.stop;
    EXPECT_EQ(r.di, 0x010B);
    EXPECT_EQ(r.field, test.text) << test.value;
  }
}

TEST(LongDivide, QuotientTowardZeroAndRemainderMagnitude) {
  struct Case {
    int32_t dividend, divisor, quotient;
    uint32_t remainder;
  };
  const Case cases[] = {
      {7, -2, -3, 1},  {-7, 2, -3, 1}, {7, 2, 3, 1}, {-7, -2, 3, 1}, {100, 7, 14, 2},
      {5, 0, 0, 0},    {0, 5, 0, 0},   {1, 2, 0, 1}, {INT32_MAX, 1, INT32_MAX, 0},
      {INT32_MIN, -1, INT32_MIN, 0},   {INT32_MIN, INT32_MIN, 1, 0}, {5, INT32_MIN, 0, 5},
  };
  for (const Case& test : cases) {
    auto r = CallRoutine(kSlotLongDivide, Long(test.dividend, test.divisor));
    ASSERT_TRUE(r.ran) << r.stop;
    EXPECT_EQ(DXAX(r), test.quotient) << test.dividend << " / " << test.divisor;
    if (test.divisor != 0) {
      EXPECT_EQ(CXBX(r), test.remainder) << test.dividend << " / " << test.divisor;
    }
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(r.longResultHigh) << 16 | r.longResultLow),
              test.quotient);
  }
}

// The dividend -2147483648 by every power of two, both signs: the search
// would shift the divisor out of 32 bits without its top-bit stop.
TEST(LongDivide, SmallestLongByEveryPowerOfTwo) {
  for (int k = 0; k < 32; ++k) {
    int64_t power = int64_t{1} << k;
    for (int64_t divisor : {power, -power}) {
      if (divisor > INT32_MAX || divisor < INT32_MIN) continue;
      int64_t expected = static_cast<int64_t>(INT32_MIN) / divisor;
      auto r = CallRoutine(kSlotLongDivide, Long(INT32_MIN, static_cast<int32_t>(divisor)));
      ASSERT_TRUE(r.ran) << "k " << k << ": " << r.stop;
      EXPECT_EQ(DXAX(r), static_cast<int32_t>(expected)) << "-2147483648 / " << divisor;
      EXPECT_EQ(CXBX(r), 0u) << "-2147483648 / " << divisor;
    }
  }
}

// Products that wrap: the low 32 bits of the signed product, whatever the signs.
TEST(LongMultiply, LowThirtyTwoBitsOfTheProduct) {
  struct Case {
    int32_t multiplicand, multiplier;
  };
  const Case cases[] = {{INT32_MIN, -1}, {INT32_MIN, 1}, {INT32_MIN, INT32_MIN}, {-1, -1},
                        {65536, 65536},  {0, -7},        {-65536, 65535},        {46341, 46341},
                        {INT32_MAX, 2},  {-3, 0x7FFF}};
  for (const Case& test : cases) {
    auto r = CallRoutine(kSlotLongMultiply, Long(test.multiplicand, test.multiplier));
    ASSERT_TRUE(r.ran) << r.stop;
    uint32_t product = static_cast<uint32_t>(test.multiplicand) * static_cast<uint32_t>(test.multiplier);
    EXPECT_EQ(static_cast<uint32_t>(DXAX(r)), product) << test.multiplicand << " * " << test.multiplier;
  }
}

// Random pairs against the host's division (a fixed seed keeps runs alike).
TEST(LongArithmetic, RandomPairsMatchTheHost) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  std::uniform_int_distribution<int32_t> small(-70000, 70000);
  for (int i = 0; i < 40; ++i) {
    int32_t a = any(random);
    int32_t b = i % 2 ? small(random) : any(random);
    if (b == 0) b = 3;
    auto divided = CallRoutine(kSlotLongDivide, Long(a, b));
    ASSERT_TRUE(divided.ran) << divided.stop;
    int64_t quotient = static_cast<int64_t>(a) / b;
    int64_t remainder = static_cast<int64_t>(a) % b;
    EXPECT_EQ(DXAX(divided), static_cast<int32_t>(quotient)) << a << " / " << b;
    EXPECT_EQ(CXBX(divided), static_cast<uint32_t>(remainder < 0 ? -remainder : remainder)) << a << " / " << b;

    auto multiplied = CallRoutine(kSlotLongMultiply, Long(a, b));
    ASSERT_TRUE(multiplied.ran) << multiplied.stop;
    uint32_t product = static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
    EXPECT_EQ(static_cast<uint32_t>(DXAX(multiplied)), product) << a << " * " << b;
    EXPECT_EQ(static_cast<uint32_t>(multiplied.longResultHigh) << 16 | multiplied.longResultLow, product);
    uint32_t magnitude = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
    EXPECT_EQ(CXBX(multiplied), magnitude) << a << " * " << b;
  }
}

TEST(TextToLong, AcceptsAndRejects) {
  struct Case {
    const char* text;
    int32_t value;
    uint16_t flag;  // DI: 0 positive, 1 negative, 2 rejected
  };
  const Case cases[] = {
      {"2147483647", 2147483647, 0}, {"-2147483647", -2147483647, 1}, {"2147483648", 0, 2},
      {"-2147483648", 0, 2},         {"3000000000", 0, 2},           {"", 0, 2},
      {"12345678901", 0, 2},         {"-5", -5, 1},                  {"5-", 0, 2},
      {"0", 0, 0},                   {"42", 42, 0},                  {"1x", 0, 2},
      {"1999999999", 1999999999, 0}, {"-999", -999, 1},              {"--5", 0, 2},
      {" 5", 0, 2},
      // The length rules: 11 characters only as '-' and a digit below 3; 10
      // only with a first character below 3; a sum past 31 bits rejected.
      {"-3000000000", 0, 2},         {"-2999999999", 0, 2},          {"2999999999", 0, 2},
      {"00000000001", 0, 2},         {"-0999999999", -999999999, 1}, {"0000000000", 0, 0},
      // A lone minus sign passes every test: the value 0, marked negative.
      {"-", 0, 1},                   {"-0", 0, 1},
  };
  for (const Case& test : cases) {
    auto r = CallRoutine(kSlotTextToLong, Registers{}, test.text);
    ASSERT_TRUE(r.ran) << r.stop;
    EXPECT_EQ(r.di, test.flag) << '"' << test.text << '"';
    EXPECT_EQ(DXAX(r), test.value) << '"' << test.text << '"';
  }
}

// The registers a routine does not list as changed come back as they went in.
TEST(RoutineRegisters, UnlistedRegistersAreKept) {
  struct Case {
    const char* routine;
    uint16_t slot;
    Registers in;
    bool keepsSI, keepsDI, keepsBP;
  };
  const Case cases[] = {
      {"IntToText", kSlotIntToText, {0x8000, 0, 0, 0}, true, false, true},
      {"LongMultiply", kSlotLongMultiply, Long(-70000, 3), true, true, true},
      {"LongDivide", kSlotLongDivide, Long(-70000, 3), false, false, true},
      {"LongToText", kSlotLongToText, Long(INT32_MIN), true, false, true},
  };
  for (const Case& test : cases) {
    auto r = CallRoutine(test.slot, test.in, "12");
    ASSERT_TRUE(r.ran) << test.routine << ": " << r.stop;
    if (test.keepsSI) {
      EXPECT_EQ(r.si, r.textAddress) << test.routine << " SI";
    }
    if (test.keepsDI) {
      EXPECT_EQ(r.di, testing::kDestinationIndexIn) << test.routine << " DI";
    }
    if (test.keepsBP) {
      EXPECT_EQ(r.bp, testing::kBasePointerIn) << test.routine << " BP";
    }
  }
}

}  // namespace
}  // namespace tavoc
