#include "converter/pass1/scanner_actions.h"

#include <cstdio>
#include <string>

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
  value.keyword = 0;
  value.count = 0;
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

int ScanLineNumber(Pass1Value& value, const char* text, int length) {
  return TokenWithText(value, LINENUM, text, length, ValueType::Numeric);
}

int ScanNumber(Pass1Value& value, const char* text, int length) {
  return TokenWithText(value, NUMBER, text, length, ValueType::Numeric);
}

int ScanFloatingNumber(Pass1Value& value, const char* text, int length) {
  WriteText("* Floating point constant must be converted to format 9999999999999.99999\n");
  return TokenWithText(value, NUMBER, text, length, ValueType::Numeric);
}

int ScanString(Pass1Value& value, const char* text, int length) {
  return TokenWithText(value, STRING, text, length, ValueType::String);
}

int ScanUnclosedString(ScannerState& state, Pass1Value& value, const char* text, int length) {
  --state.lineCount;
  std::string closed(text, static_cast<size_t>(length));
  closed += '"';
  return TokenWithText(value, STRING, closed.data(), static_cast<int>(closed.size()), ValueType::String);
}

int ScanRemark(Pass1Value& value, const char* text, int length) {
  return TokenWithText(value, REMARK, text, length, ValueType::String);
}

int ScanOperator(Pass1Value& value, int token, const char* text, int length) {
  return TokenWithText(value, token, text, length, ValueType::Numeric);
}

int ScanWord(Pass1Value& value, const char* text, int length) {
  std::string_view word(text, static_cast<size_t>(length));
  std::string upper(word);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (int keyword = KeywordToken(upper); keyword != 0) {
    TokenWithText(value, keyword, upper.data(), static_cast<int>(upper.size()), ValueType::Numeric);
    value.keyword = keyword;
    return keyword;
  }
  std::string name = MapVariableName(word);
  EnterName(name);
  bool isString = name.find('$') != std::string::npos;
  return TokenWithText(value, isString ? STRVAR : NUMVAR, name.data(), static_cast<int>(name.size()),
                       isString ? ValueType::String : ValueType::Numeric);
}

void ScanTypeDeclaration(const char* text, int length) {
  ApplyTypeDeclaration(std::string_view(text, static_cast<size_t>(length)));
}

void CopyHighByte(char byte) { WriteText(std::string_view(&byte, 1)); }

}  // namespace pass1
