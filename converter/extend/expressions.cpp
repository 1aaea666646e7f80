// Expressions: unary minus and x ^ n written as TAVO operations, the test
// for a zero divisor, the result of a comparison as GW-BASIC's -1 or 0,
// and numeric constants in the form TAVO takes them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

// A constant as scanned that is an integer from -64 to 64, which repeated
// multiplication takes: digits, with a "-" before them. A larger one goes
// through the logarithm, like a fractional one.
bool IsSmallIntegerConstant(const char* text) {
  if (*text == '-') ++text;
  if (*text == '\0') return false;
  int value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
    value = value * 10 + (*text - '0');
    if (value > 64) return false;
  }
  return true;
}

// The value a numeric constant as scanned (5, -2.5, .5, 1E-3, 2#, &H10,
// &O7) has in the translation, through its fixed-point form (1E-10 is 0
// there); false for anything else (a variable's name, an empty text).
bool ConstantValue(const char* text, double& value) {
  const char* digits = *text == '-' ? text + 1 : text;
  if (*text == '&') {
    // Hexadecimal and octal constants are integers: any digit but 0 makes
    // one that is not 0.
    value = 0;
    for (const char* c = text + 2; *c != '\0'; ++c)
      if (*c != '0') value = 1;
    return text[1] != '\0';
  }
  if (!((*digits >= '0' && *digits <= '9') || *digits == '.')) return false;
  std::string number = text;
  if (!number.empty() && (number.back() == '#' || number.back() == '!')) number.pop_back();
  value = std::strtod(FixedPointConstant(number).c_str(), nullptr);
  return true;
}

}  // namespace

void NegateInPlace(const char* x) { WriteFormat("%s = - %s\n", x, x); }

void PowerInPlace(const char* x, const char* exponent, const char* constant) {
  int times = 0;
  for (const char* small : {"2", "3", "4"})
    if (std::strcmp(constant, small) == 0) times = small[0] - '0';
  if (times > 0) {
    // x is read only from TAVO_X@: pass 2 puts a copied value in the place
    // of a temporary's first reading only.
    WriteFormat("TAVO_X@ = %s\n", x);
    WriteFormat("%s = TAVO_X@ * TAVO_X@\n", x);
    for (int i = 2; i < times; ++i) WriteFormat("%s = %s * TAVO_X@\n", x, x);
    return;
  }
  WriteFormat("TAVO_E@ = %s\n", exponent);
  ApplyHelperFunction(IsSmallIntegerConstant(constant) ? Helper::Power : Helper::PowerReal, x);
}

bool BeginDivisionCheck(const char* x, const char* divisor, const char* constant, bool rounded) {
  // \ and MOD divide by the divisor rounded to an integer: .4 is 0.
  double value = 0;
  if (ConstantValue(constant, value) && (rounded ? std::fabs(value) >= 0.5 : value != 0)) return false;
  // The operands are read from TAVO_X@ and TAVO_QD@ in the branches: pass
  // 2 puts a temporary's copied value in the place of its first reading
  // only, and folds on past a test that reads no temporary.
  WriteFormat("TAVO_X@ = %s\n", x);
  WriteFormat("TAVO_QD@ = %s\n", divisor);
  WriteText("IF TAVO_QD@ = 0 THEN\n");
  if (RaisesTrappedErrors()) {
    // Error 11 goes to the handler an ON ERROR GOTO chose (TAVO_EG), or
    // stops the program when it comes in a running handler; with none
    // chosen GW-BASIC does not stop at it.
    WriteText("IF TAVO_EG <> 0 THEN\n");
    RaiseError("11");
    WriteText("ENDIF\n");
  }
  CallHelper(Helper::DivisionZero);
  WriteFormat("%s = TAVO_Y@ + 0\n", x);
  WriteText("ELSE\n");
  return true;
}

void EndDivisionCheck() { WriteText("ENDIF\n"); }

std::string FixedPointConstant(const std::string& text) {
  if (text.empty() || text[0] == '&' || text[0] == '"') return text;
  std::string number = text;
  bool exponent = false, point = false;
  for (char& c : number) {
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
    if (c == 'E') exponent = true;
    if (c == '.') point = true;
  }
  size_t decimals = point ? number.size() - number.find('.') - 1 : 0;
  double value = std::strtod(number.c_str(), nullptr);
  bool large = !point && !exponent && (value > 32767 || value < -32767);
  if (!exponent && !large && decimals <= 5) return text;
  // Beyond TAVO's largest decimal the text stays (and tavoc says so).
  if (value >= 1e12 || value <= -1e12) return text;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  std::string fixed = buffer;
  while (fixed.back() == '0') fixed.pop_back();
  if (fixed == "-0.") fixed = "0.";
  return fixed;
}

void WarnLostDigits(const std::string& text, const std::string& fixed) {
  if (text.empty() || text[0] == '&' || text[0] == '"') return;
  std::string number = text;
  for (char& c : number)
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
  double value = std::strtod(number.c_str(), nullptr);
  double held = std::strtod(fixed.c_str(), nullptr);
  if (std::fabs(held - value) <= std::fabs(value) * 5e-8) return;
  std::string shown = fixed;
  if (shown.size() > 1 && shown.back() == '.') shown.pop_back();
  WriteFormat("* The constant %s is %s here: a TAVO decimal has five decimal places\n", text.c_str(),
              shown.c_str());
}

}  // namespace pass1
