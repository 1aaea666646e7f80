// A value stored into an integer variable or array element: GW-BASIC rounds
// it and stops with "Overflow" when the result lies outside -32768 to 32767
// (TAVO's integers would wrap without a word).
#include <cstring>
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A TAVO integer name: letters, digits and '_' with no '@' or '$' mark.
bool IsIntegerName(std::string_view name) {
  if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) return false;
  for (char c : name)
    if (!IsNameCharacter(c)) return false;
  return true;
}

// A whole-number constant within the range, or a copy of an integer
// variable: the stored value cannot leave the range.
bool HoldsAnInteger(const Pass1Value& value) {
  std::string_view x(value.constant);
  if (x.empty()) return false;
  if (IsIntegerName(x)) return x.rfind("TAVO", 0) != 0;
  if (x.front() == '-') x.remove_prefix(1);
  if (x.empty() || x.size() > 5 || x.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return std::stol(std::string(x)) <= 32767;
}

}  // namespace

bool IsIntegerTarget(const Pass1Value& target) {
  std::string_view name(target.text);
  const size_t open = name.find('(');
  if (open != std::string_view::npos) name = name.substr(0, open);
  return IsIntegerName(name);
}

void CheckIntegerRange(const Pass1Value& target, const Pass1Value& value) {
  if (target.type != ValueType::Numeric || !IsIntegerTarget(target) || HoldsAnInteger(value)) return;
  WriteFormat("IF %s <= -32768.5 THEN\n", value.text);
  WriteRunError("Overflow");
  WriteText("ENDIF\n");
  WriteFormat("IF %s >= 32767.5 THEN\n", value.text);
  WriteRunError("Overflow");
  WriteText("ENDIF\n");
}

}  // namespace pass1
