// Token classification: keyword lookup, the &HEX/&BIN rewrite, and the
// operand classes decided by counting the kinds of characters in a token.
#include "compiler/frontend/classify.h"

#include <algorithm>
#include <array>
#include <string>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The value of a hexadecimal or binary digit, or -1.
int DigitValue(char c, int radix) {
  int value = -1;
  if (IsDigit(c)) value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < radix ? value : -1;
}

// What ClassifyOperand counts over a token.
struct CharacterCounts {
  int digits = 0;        // D
  int letters = 0;       // L: letters and underscores
  int alphanumeric = 0;  // AN: letters, digits and underscores
  int quotes = 0;        // Q
  int dollars = 0;       // S
  int colons = 0;        // K
  int minuses = 0;       // M
  int ampersands = 0;    // A
  int points = 0;        // P
  int ats = 0;           // T
};

CharacterCounts CountCharacters(std::string_view text) {
  CharacterCounts n;
  for (char c : text) {
    if (IsDigit(c)) {
      ++n.digits, ++n.alphanumeric;
    } else if (IsLetter(c) || c == '_') {
      ++n.letters, ++n.alphanumeric;
    } else {
      switch (c) {
        case '"': ++n.quotes; break;
        case '$': ++n.dollars; break;
        case ':': ++n.colons; break;
        case '-': ++n.minuses; break;
        case '&': ++n.ampersands; break;
        case '.': ++n.points; break;
        case '@': ++n.ats; break;
        default: break;
      }
    }
  }
  return n;
}

// Up to `digits` characters, one more with a leading minus; a minus is only
// accepted as the first character.
bool SignedLengthFits(const CharacterCounts& n, std::string_view text, int limit) {
  int length = static_cast<int>(text.size());
  if (n.minuses == 0) return length <= limit;
  return n.minuses == 1 && text.front() == '-' && length <= limit + 1;
}

// The KeywordTable indexes of the keywords that start with each byte, as a
// range low to high (empty when low > high). All keywords with the same first
// byte stand together in the sorted table, so a search for a text can start on
// the range of its first byte and ends with the result a search of the whole
// table gives.
struct KeywordRange {
  int low = 1;
  int high = 0;
};

constexpr std::array<KeywordRange, 256> kKeywordRanges = [] {
  std::array<KeywordRange, 256> ranges{};
  for (int index = kKeywordCount; index >= 1; --index) {
    KeywordRange& range = ranges[static_cast<unsigned char>(KeywordTable[index][0])];
    if (range.low > range.high) range.high = index;
    range.low = index;
  }
  return ranges;
}();

// The order of `text` against a keyword with the sign string_view::compare
// gives (bytes as unsigned char, a prefix first), byte by byte: keywords are
// a few characters long, too short to be worth a call of memcmp.
int CompareWithKeyword(std::string_view text, std::string_view keyword) {
  size_t common = std::min(text.size(), keyword.size());
  for (size_t i = 0; i < common; ++i) {
    if (text[i] != keyword[i]) {
      return static_cast<unsigned char>(text[i]) < static_cast<unsigned char>(keyword[i]) ? -1 : 1;
    }
  }
  if (text.size() == keyword.size()) return 0;
  return text.size() < keyword.size() ? -1 : 1;
}

}  // namespace

uint8_t FindKeyword(std::string_view text) {
  if (text.empty()) return 0;
  KeywordRange range = kKeywordRanges[static_cast<unsigned char>(text[0])];
  int low = range.low, high = range.high;
  while (low <= high) {
    int mid = (low + high) / 2;
    int order = CompareWithKeyword(text, KeywordTable[mid]);
    if (order == 0) return static_cast<uint8_t>(mid);
    if (order < 0) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return 0;
}

void RewriteRadixConstant(std::string& text) {
  if (text.empty() || text[0] != '&') return;
  int radix = 0;
  if (text.compare(0, 4, "&HEX") == 0) radix = 16;
  if (text.compare(0, 4, "&BIN") == 0) radix = 2;
  if (radix == 0) return;

  // Digits from the last to the first; '&' only marks a long constant.
  uint32_t value = 0, place = 1;
  bool isLong = false;
  for (size_t i = text.size(); i > 4; --i) {
    char c = text[i - 1];
    if (c == '&') {
      isLong = true;
      continue;
    }
    int digit = DigitValue(c, radix);
    if (digit < 0) return;
    value += place * static_cast<uint32_t>(digit);
    place *= static_cast<uint32_t>(radix);
  }

  // Exactly one 16-bit word of digits reads as a signed 16-bit number.
  bool word = !isLong && ((radix == 16 && text.size() == 8) || (radix == 2 && text.size() == 20));
  long long number = word ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
  std::string rewritten = std::to_string(number);
  if (isLong) rewritten += '&';
  if (rewritten.size() <= text.size()) text = rewritten;
}

uint8_t ClassifyOperand(std::string_view text) {
  if (text.empty()) return 0;
  CharacterCounts n = CountCharacters(text);
  int length = static_cast<int>(text.size());
  char first = text.front(), last = text.back();

  if (n.digits > 0 && n.letters == 0 && n.ampersands == 0 && n.points == 0 && n.ats == 0 &&
      n.digits + n.minuses == length && SignedLengthFits(n, text, 5)) {
    return kIntCon;
  }
  if (n.digits > 0 && n.letters == 0 && n.points == 0 && n.ats == 0 && n.ampersands == 1 &&
      last == '&' && n.digits + n.minuses + 1 == length && SignedLengthFits(n, text, 11)) {
    return kLongIntCon;
  }
  if (n.digits > 0 && n.letters == 0 && n.ampersands == 0 && n.points <= 1 &&
      n.digits + n.minuses + n.ats + n.points == length) {
    int limit = 0;
    if (n.points == 0 && n.ats == 1 && last == '@') limit = 18;
    if (n.points == 1 && n.ats == 0) limit = 18;
    if (n.points == 1 && n.ats == 1 && last == '@') limit = 19;
    if (limit > 0 && SignedLengthFits(n, text, limit)) return kDecimalCon;
  }
  if (n.quotes == 2 && first == '"' && last == '"') return kStrCon;
  if (n.colons == 1 && n.letters > 0 && last == ':' && n.alphanumeric + 1 == length) return kLabel;
  if (n.dollars == 1 && n.letters > 0 && last == '$' && n.alphanumeric + 1 == length) return kStrVar;
  if (n.ampersands == 1 && n.letters > 0 && last == '&' && n.alphanumeric + 1 == length) {
    return kLongIntVar;
  }
  if (n.ats == 1 && n.letters > 0 && last == '@' && n.alphanumeric + 1 == length) return kDecimalVar;
  if (n.letters > 0 && n.alphanumeric == length) return kIntVar;
  return 0;
}

void ClassifyTokens(CompileState& state) {
  LineTokens& tokens = state.tokens;
  for (int slot = 1; slot < tokens.EndIndex; ++slot) {
    std::string& text = tokens.Text[slot];
    uint8_t code = FindKeyword(text);
    if (code == 0) {
      RewriteRadixConstant(text);
      code = ClassifyOperand(text);
    }

    if (code == kLongIntCon || code == kLongIntVar) {
      if (!state.options.ExtendedMath) {
        MessageOut(state, "      ** E035 ** Requires 32 bit Math--Recompile w/Math Option", true);
        state.StopFlag = true;
        CountError(state);
        continue;
      }
    } else if (code == kDecimalCon || code == kDecimalVar) {
      if (!state.options.DecimalMath) {
        MessageOut(state, "      ** E047 ** Requires Decimal Math--Recompile w/DEC Option", true);
        state.StopFlag = true;
        CountError(state);
        continue;
      }
    }
    if (code > 0) {
      tokens.Code[slot] = code;
      continue;
    }

    // A word after a leading REM is part of the comment.
    if (tokens.Code[1] == kKeywordRem && slot != 1) continue;
    ReportError(state, "      ** E009 ** Keyword Unknown: " + text);
    tokens.EndIndex = 1;
    return;
  }
}

}  // namespace tavoc
