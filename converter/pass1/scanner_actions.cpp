#include "converter/pass1/scanner_actions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "converter/extend/extend.h"
#include "converter/pass1/functions.h"
#include "converter/pass1/keywords.h"
#include "converter/pass1/name_mapping.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "parser.hpp"

namespace pass1 {

namespace {

int TokenWithText(Pass1Value& value, int token, const char* text, int length, ValueType type) {
  SetText(value, std::string_view(text, static_cast<size_t>(length)));
  value.type = type;
  value.hashMark = false;
  value.positiveConstant = false;
  value.negativeConstant = false;
  value.isDouble = false;
  value.keyword = 0;
  value.count = 0;
  value.constant[0] = '\0';
  return token;
}

}  // namespace

void BeginToken(ScannerState& state, const char* text, int length) {
  if (length > kTokenBufferSize) {
    std::fprintf(stderr, "yylex: %s\n", "Token buffer overflow");
    ExitPass1(1);
  }
  state.tokenLine = state.lineCount;
  for (int i = 0; i < length; ++i)
    if (text[i] == '\n') ++state.lineCount;
}

bool MinusIsOperator(const ScannerState& state, const char* text) { return text[0] == '-' && state.afterOperand; }

bool SeparatesPrintItems(const ScannerState& state, const char* text, int length) {
  if (!ExtendedTranslation() || !state.inPrintList || !state.afterOperand || length < 1) return false;
  if (text[0] == '-') return false;  // after an operand a "-" subtracts
  bool letter = (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
  if (!letter) return true;
  std::string upper(text, static_cast<size_t>(length));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int keyword = KeywordToken(upper);
  return keyword == 0 || IsFunctionKeyword(keyword);
}

int GluedKeywordLength(const ScannerState& state, const char* text, int length) {
  if (!ExtendedTranslation() || !state.afterOperand) return 0;
  std::string upper(text, static_cast<size_t>(length));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (KeywordToken(upper) != 0) return 0;
  // Longer words first, so that GOSUB is not taken for GOTO's prefix.
  static constexpr const char* kGlued[] = {"GOSUB", "GOTO", "THEN", "STEP", "ELSE", "AND", "XOR", "MOD", "TO", "OR"};
  for (const char* keyword : kGlued) {
    size_t size = std::strlen(keyword);
    if (upper.size() > size && upper.compare(0, size, keyword) == 0) return static_cast<int>(size);
  }
  return 0;
}

int HashedKeywordLength(const char* text, int length) {
  if (!ExtendedTranslation() || length < 2 || text[length - 1] != '#') return 0;
  std::string upper(text, static_cast<size_t>(length));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (KeywordToken(upper) != 0) return 0;
  upper.pop_back();
  return KeywordToken(upper) != 0 ? length - 1 : 0;
}

int DataItemLength(const char* text, int length) {
  while (length > 1 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
  return length;
}

namespace {

// A DATA item that GW-BASIC reads as a number: a sign, digits with at most
// one point, an exponent; or a hexadecimal or octal constant.
bool IsDataNumber(std::string_view item) {
  if (item.size() > 2 && item[0] == '&') {
    bool hex = item[1] == 'H' || item[1] == 'h';
    if (!hex && item[1] != 'O' && item[1] != 'o') return false;
    for (char c : item.substr(2))
      if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : (c < '0' || c > '7')) return false;
    return item.size() <= (hex ? 6u : 8u);
  }
  size_t i = 0, digits = 0;
  if (i < item.size() && (item[i] == '-' || item[i] == '+')) ++i;
  for (; i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])); ++i) ++digits;
  if (i < item.size() && item[i] == '.')
    for (++i; i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])); ++i) ++digits;
  if (digits == 0) return false;
  if (i < item.size() && std::strchr("EeDd", item[i]) != nullptr) {
    ++i;
    if (i < item.size() && (item[i] == '-' || item[i] == '+')) ++i;
    size_t exponent = 0;
    for (; i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])); ++i) ++exponent;
    if (exponent == 0) return false;
  }
  return i == item.size();
}

}  // namespace

int ScanDataItem(ScannerState& state, Pass1Value& value, const char* text, int length) {
  std::string_view item(text, static_cast<size_t>(length));
  if (IsDataNumber(item)) {
    if (item[0] == '+') item.remove_prefix(1);
    std::string number(item);
    if (number.find_first_of("EeDd") != std::string::npos && number[0] != '&')
      return ScanFloatingNumber(state, value, number.c_str(), static_cast<int>(number.size()));
    return ScanNumber(state, value, number.c_str(), static_cast<int>(number.size()));
  }
  std::string quoted = "\"" + std::string(item) + "\"";
  return ScanString(state, value, quoted.c_str(), static_cast<int>(quoted.size()));
}

bool SkipsPrintSemicolon(const ScannerState& state, char character) {
  return character == ';' && ExtendedTranslation() && state.inPrintList && !state.afterOperand;
}

int ExponentLetterAt(const char* text, int length) {
  for (int i = 0; i < length; ++i)
    if (std::strchr("EeDd", text[i]) != nullptr) return i;
  return length;
}

int ScanLineNumber(ScannerState& state, Pass1Value& value, const char* text, int length) {
  state.afterOperand = false;
  size_t digits = static_cast<size_t>(length) < sizeof state.programLine - 1 ? static_cast<size_t>(length)
                                                                             : sizeof state.programLine - 1;
  std::memcpy(state.programLine, text, digits);
  state.programLine[digits] = '\0';
  return TokenWithText(value, LINENUM, text, length, ValueType::Numeric);
}

int ScanNumber(ScannerState& state, Pass1Value& value, const char* text, int length) {
  state.afterOperand = true;
  // With EXTEND &H and &O constants become their decimal value; GW-BASIC
  // reads them as 16-bit integers, so &HFFFF is -1.
  if (ExtendedTranslation() && length > 2 && text[0] == '&') {
    bool hex = text[1] == 'H' || text[1] == 'h';
    long number = std::strtol(std::string(text + 2, static_cast<size_t>(length - 2)).c_str(), nullptr, hex ? 16 : 8);
    if (number > 32767) number -= 65536;
    std::string decimal = std::to_string(number);
    return TokenWithText(value, NUMBER, decimal.c_str(), static_cast<int>(decimal.size()), ValueType::Numeric);
  }
  TokenWithText(value, NUMBER, text, length, ValueType::Numeric);
  // GW-BASIC holds a constant of more than 7 digits (leading zeros apart)
  // in double precision.
  int digits = 0;
  bool leading = true;
  for (int i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (leading && text[i] == '0') continue;
    leading = false;
    ++digits;
  }
  value.isDouble = digits > 7;
  return NUMBER;
}

int ScanMarkedNumber(ScannerState& state, Pass1Value& value, const char* text, int length) {
  int token = ScanNumber(state, value, text, length - 1);
  value.isDouble = text[length - 1] == '#';
  return token;
}

int ScanFloatingNumber(ScannerState& state, Pass1Value& value, const char* text, int length) {
  if (ExtendedTranslation()) {
    std::string fixed = FixedPointConstant(std::string(text, static_cast<size_t>(length)));
    if (fixed.find_first_of("EeDd") == std::string::npos) {
      WarnLostDigits(std::string(text, static_cast<size_t>(length)), fixed);
      int token = ScanNumber(state, value, fixed.c_str(), static_cast<int>(fixed.size()));
      // The exponent letter gives the precision: E single, D double.
      value.isDouble = std::memchr(text, 'D', static_cast<size_t>(length)) != nullptr ||
                       std::memchr(text, 'd', static_cast<size_t>(length)) != nullptr;
      return token;
    }
  }
  WriteText("* Floating point constant must be converted to format 9999999999999.99999\n");
  return ScanNumber(state, value, text, length);
}

int ScanString(ScannerState& state, Pass1Value& value, const char* text, int length) {
  state.afterOperand = true;
  std::string constant(text, static_cast<size_t>(length));
  if (constant.find('\0') != std::string::npos) {
    StartNewLine();
    WriteFormat("*** String constant in line %s holds a NUL character, which ends a TAVO string\n",
                state.programLine);
    constant.erase(std::remove(constant.begin(), constant.end(), '\0'), constant.end());
  }
  const size_t contents = constant.size() - 2;  // without the two quotes
  if (contents > static_cast<size_t>(kLongestTavoString)) {
    StartNewLine();
    WriteFormat("*** String constant of %zu characters in line %s is longer than a TAVO string (%d)\n", contents,
                state.programLine, kLongestTavoString);
    constant.resize(static_cast<size_t>(kLongestTavoString) + 1);
    constant += '"';
  }
  return TokenWithText(value, STRING, constant.data(), static_cast<int>(constant.size()), ValueType::String);
}

int ScanUnclosedString(ScannerState& state, Pass1Value& value, const char* text, int length) {
  --state.lineCount;
  std::string closed(text, static_cast<size_t>(length));
  closed += '"';
  return ScanString(state, value, closed.data(), static_cast<int>(closed.size()));
}

// A NUL in a comment is dropped, so that the text after it is not lost.
int ScanRemark(ScannerState& state, Pass1Value& value, const char* text, int length) {
  state.afterOperand = false;
  std::string remark(text, static_cast<size_t>(length));
  remark.erase(std::remove(remark.begin(), remark.end(), '\0'), remark.end());
  return TokenWithText(value, REMARK, remark.data(), static_cast<int>(remark.size()), ValueType::String);
}

int ScanOperator(ScannerState& state, Pass1Value& value, int token, const char* text, int length) {
  // With EXTEND a "-" that follows no operand negates what comes after it.
  if (token == '-' && !state.afterOperand && ExtendedTranslation()) token = UNARY_MINUS;
  if (token == EOS || token == COLON) state.inPrintList = false;
  if (token == ',' && state.inPrintList && !state.afterOperand && ExtendedTranslation()) {
    // A "," with no item before it stands for a move to the next zone.
    state.afterOperand = true;
    return TokenWithText(value, ZONE_MARK, text, length, ValueType::String);
  }
  state.afterOperand = token == ')';
  return TokenWithText(value, token, text, length, ValueType::Numeric);
}

namespace {

// With EXTEND the statements and conversions of random-access records
// have a grammar of their own.
int RecordToken(int keyword) {
  switch (keyword) {
    case KW_FIELD: return FIELD_STATEMENT;
    case KW_LSET: return LSET_STATEMENT;
    case KW_RSET: return RSET_STATEMENT;
    case KW_GET: return GET_STATEMENT;
    case KW_PUT:
    case KW_PUT_HASH: return PUT_STATEMENT;
    case KW_MKI_DOLLAR:
    case KW_MKS_DOLLAR:
    case KW_MKD_DOLLAR: return RECORD_TEXT_FUNCTION;
    case KW_CVI:
    case KW_CVS:
    case KW_CVD: return RECORD_VALUE_FUNCTION;
    default: return keyword;
  }
}

}  // namespace

int ScanWord(ScannerState& state, Pass1Value& value, const char* text, int length) {
  std::string_view word(text, static_cast<size_t>(length));
  std::string upper(word);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int keyword = KeywordToken(upper);
  const bool extended = ExtendedTranslation();
  // GW-BASIC words beyond the scanner's list, known with EXTEND only.
  if (keyword == 0 && extended) {
    if (upper == "NOT") keyword = KW_NOT;
    if (upper == "SAVE") keyword = KW_SAVE;
    if (upper == "LOAD") keyword = KW_LOAD;
  }
  if (keyword != 0) {
    // With EXTEND, SWAP and ERASE take variables and array names, WRITE,
    // WRITE# and CHAIN expressions, COMMON variables.
    if (extended && keyword == KW_SWAP) keyword = SWAP_STATEMENT;
    if (extended && keyword == KW_ERASE) keyword = ERASE_STATEMENT;
    if (extended && keyword == KW_WRITE) keyword = WRITE_STATEMENT;
    if (extended && keyword == KW_WRITE_HASH) keyword = WRITE_HASH_STATEMENT;
    if (extended && keyword == KW_CHAIN) keyword = CHAIN_STATEMENT;
    if (extended && keyword == KW_COMMON) keyword = COMMON_STATEMENT;
    if (extended && keyword == KW_ERROR) keyword = ERROR_STATEMENT;
    state.afterOperand = IsValueKeyword(keyword);
    if (keyword == KW_PRINT || keyword == KW_LPRINT) state.inPrintList = true;
    if (keyword == KW_THEN || keyword == KW_ELSE) state.inPrintList = false;
    if (extended) keyword = RecordToken(keyword);
    TokenWithText(value, keyword, upper.data(), static_cast<int>(upper.size()), ValueType::Numeric);
    value.keyword = keyword;
    return keyword;
  }
  state.afterOperand = true;
  std::string name = MapVariableName(word);
  EnterName(name);
  bool isString = name.find('$') != std::string::npos;
  int token = TokenWithText(value, isString ? STRVAR : NUMVAR, name.data(), static_cast<int>(name.size()),
                            isString ? ValueType::String : ValueType::Numeric);
  value.isDouble = IsDoubleName(name);
  return token;
}

void ScanTypeDeclaration(ScannerState& state, const char* text, int length) {
  state.afterOperand = false;
  ApplyTypeDeclaration(std::string_view(text, static_cast<size_t>(length)));
}

void SkipCharacter(ScannerState& state) { state.afterOperand = false; }

void CopyHighByte(ScannerState& state, char byte) {
  state.afterOperand = false;
  WriteText(std::string_view(&byte, 1));
}

}  // namespace pass1
