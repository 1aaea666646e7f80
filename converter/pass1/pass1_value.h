// The semantic value that travels with every token and grammar symbol of
// pass 1. It is plain data (the parser keeps its stack in a fixed array and
// copies values byte for byte), so texts live in fixed buffers: no token is
// longer than a GW-BASIC line (255 characters) and an expression result is
// always a pool name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pass1 {

// What an expression's result holds.
enum class ValueType : unsigned char {
  Numeric,     // a numeric value in a TAVOn@ temporary
  String,      // a string in a TAVOn$ temporary
  StringFlag,  // 1 or 0 from a string comparison, kept in a TAVOn$ temporary
};

constexpr int kValueTextSize = 272;  // a mapped name (<= 256) plus "(TAVOnn@)"
constexpr int kArgumentNameSize = 24;
constexpr int kMaxArguments = 3;     // no function or array takes more

// One argument of a function call or one subscript of an array element.
struct ArgumentSlot {
  char name[kArgumentNameSize];
  ValueType type;
  bool hashMark;  // written as #x
  bool isDouble;  // a value GW-BASIC holds in double precision
  bool positiveConstant;  // a numeric constant above 0
};

struct Pass1Value {
  Pass1Value() = default;
  // The parser copies a value on every shift and reduction: only the used
  // part of the text goes with it (the bytes after its NUL mean nothing).
  Pass1Value(const Pass1Value& other) { CopyFrom(other); }
  Pass1Value& operator=(const Pass1Value& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  char text[kValueTextSize];  // token text, mapped name, result name or target text
  ValueType type;
  bool hashMark;              // an argument written as #x
  bool positiveConstant;      // the result of a numeric constant above 0 (FOR ... STEP)
  bool negativeConstant;      // the result of a numeric constant below 0 (FOR ... STEP)
  bool parenthesized;         // an expression in parentheses ((-2)^2 is 4, -2^2 is -4)
  // A value GW-BASIC holds in double precision: a # variable (or one of a
  // DEFDBL letter), a constant of more than 7 digits or with a D exponent,
  // and arithmetic on such a value. EXTEND prints it with its digits.
  bool isDouble;
  int keyword;                // the token of a keyword (function names)
  int count;                  // number of arguments collected (may exceed kMaxArguments)
  char constant[24];          // a constant's text up to 23 characters, when the value is one (for x ^ 2, a divisor; a string with its quotes, for OPEN's mode)
  ArgumentSlot arguments[kMaxArguments];

 private:
  void CopyFrom(const Pass1Value& other) {
    // Most texts are short: their first 16 bytes hold the NUL.
    std::memcpy(text, other.text, 16);
    uint64_t low, high;
    std::memcpy(&low, other.text, 8);
    std::memcpy(&high, other.text + 8, 8);
    constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
    if (((((low - kOnes) & ~low) | ((high - kOnes) & ~high)) & kTops) == 0) {
      size_t length = 16 + strnlen(other.text + 16, kValueTextSize - 16);
      std::memcpy(text + 16, other.text + 16, (length < kValueTextSize ? length + 1 : kValueTextSize) - 16);
    }
    // Everything after the text, as one block.
    constexpr size_t kRest = sizeof(Pass1Value) - kValueTextSize;
    std::memcpy(reinterpret_cast<char*>(this) + kValueTextSize, reinterpret_cast<const char*>(&other) + kValueTextSize,
                kRest);
  }
};
static_assert(offsetof(Pass1Value, text) == 0 && offsetof(Pass1Value, type) == kValueTextSize,
              "the text leads the value, the other fields follow it");

// Copies text into the value, cut to the buffer.
void SetText(Pass1Value& value, std::string_view text);
void SetText(ArgumentSlot& slot, std::string_view text);

// True for the two string kinds.
inline bool IsStringType(ValueType type) { return type != ValueType::Numeric; }

}  // namespace pass1
