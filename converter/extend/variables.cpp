// SWAP, ERASE and CLEAR: statements on variables and arrays.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"

namespace pass1 {

namespace {

constexpr const char* kClearLabel = "TAVO_CLEAR:";

// A variable's or an element's name without its subscript ("A_@" of
// "A_@(TAVO3@)").
std::string NameOf(const char* text) {
  const char* open = std::strchr(text, '(');
  return open == nullptr ? std::string(text) : std::string(text, static_cast<size_t>(open - text));
}

// The value a variable of this name starts with.
const char* EmptyValueFor(std::string_view name) { return TypeCharacterOf(name) == '$' ? "\"\"" : "0"; }

// Lines that set elements 0 to `last` of an array back.
std::string ElementLoop(const std::string& arrayName, long long last, bool strings) {
  std::string text = "TAVO_K = 0\n";
  text += "WHILE TAVO_K <= " + std::to_string(last) + "\n";
  text += arrayName + "(TAVO_K) = " + (strings ? "\"\"" : "0") + "\n";
  text += "TAVO_K = TAVO_K + 1\nWEND\n";
  return text;
}

// An element's subscript read once into `index` (pass 2 folds a
// temporary into the one place that reads it, and SWAP reads an element
// twice): the element with that subscript; a variable stays as it is.
std::string ElementOnce(const char* text, const char* index) {
  std::string operand(text);
  size_t open = operand.find('(');
  if (open == std::string::npos || operand.back() != ')') return operand;
  std::string subscript = operand.substr(open + 1, operand.size() - open - 2);
  WriteFormat("%s = %s\n", index, subscript.c_str());
  return operand.substr(0, open + 1) + index + ")";
}

}  // namespace

// GW-BASIC swaps only values of one type: a string and a number, or two
// kinds of number, are its "Type mismatch" (here a syntax error line).
bool WriteSwap(const Pass1Value& a, const Pass1Value& b) {
  if (!Extend().on) return false;
  char type = TypeCharacterOf(NameOf(a.text));
  if (type != TypeCharacterOf(NameOf(b.text))) return false;
  std::string held = "TAVO_V";
  if (type != ' ') held += type;
  std::string first = ElementOnce(a.text, "TAVO_VA");
  std::string second = ElementOnce(b.text, "TAVO_VB");
  WriteFormat("%s = %s\n", held.c_str(), first.c_str());
  WriteFormat("%s = %s\n", first.c_str(), second.c_str());
  WriteFormat("%s = %s\n", second.c_str(), held.c_str());
  return true;
}

void EraseElements(const std::string& arrayName, long long last, bool strings) {
  WriteText(ElementLoop(arrayName, last, strings));
}

void ClearVariables() {
  if (!Extend().clearUsed) EnterName(kClearLabel);
  Extend().clearUsed = true;
  WriteFormat("GOSUB %s\n", kClearLabel);
}

// Every variable the program names (the symbol list holds labels, with
// their colon, and element targets, with their subscript, too; the names
// beginning with TAVO are the translation's own), then every element of
// every array, by the DIM lines "DIM NAME ( last )".
std::vector<DimmedArray> DimmedArrays() {
  std::vector<DimmedArray> arrays;
  const std::string& lines = Extend().dimLines;
  for (size_t at = 0; (at = lines.find("DIM ", at)) != std::string::npos;) {
    size_t open = lines.find('(', at);
    size_t close = lines.find(')', at);
    if (open == std::string::npos || close == std::string::npos || close < open) break;
    std::string name = lines.substr(at + 4, open - at - 4);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    arrays.push_back({name, std::atoll(lines.substr(open + 1, close - open - 1).c_str())});
    at = close;
  }
  return arrays;
}

std::string ClearRoutineText() {
  if (!Extend().clearUsed) return "";
  // CLEAR restores the DATA too.
  std::string text = std::string(kClearLabel) + "\n" + DataRestartLines();
  for (const SymbolEntry* entry = FirstSymbol(); entry != nullptr; entry = entry->next) {
    std::string_view name(entry->name);
    if (name.empty() || name.back() == ':' || name.find('(') != std::string_view::npos ||
        name.substr(0, 4) == "TAVO")
      continue;
    text += std::string(name) + " = " + EmptyValueFor(name) + "\n";
  }
  for (const DimmedArray& array : DimmedArrays()) {
    text += ElementLoop(array.name, array.last, TypeCharacterOf(array.name) == '$');
  }
  return text + "RETURN\n";
}

}  // namespace pass1
