// PALETTE as GW-BASIC sets the EGA's palette registers: PALETTE alone,
// PALETTE attribute, colour and PALETTE USING array(i). The helper
// (palette.tav) reads the mode when the statement runs and checks the
// values against it.
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

// In a program with ON ERROR GOTO: the helper's check of the values
// (`label`, TAVO_J 1 for a bad one) before its call, so that the error
// goes to the trap ("Illegal function call", 5) instead of stopping.
void WriteTrappedCheck(const char* label) {
  if (!RaisesTrappedErrors()) return;
  WriteFormat("GOSUB %s\n", label);
  WriteText("IF TAVO_J = 1 THEN\n");
  RaiseError("5");
  WriteText("ENDIF\n");
}

bool WritePalette(const Pass1Value* attribute, const Pass1Value* colour) {
  if ((attribute != nullptr && attribute->type != ValueType::Numeric) ||
      (colour != nullptr && colour->type != ValueType::Numeric))
    return false;
  if (attribute == nullptr) {
    CallHelperEntry(Helper::Palette, "TAVO_PALETTE_RESET:");
    return true;
  }
  WriteFormat("TAVO_CF = %s\n", attribute->text);
  WriteFormat("TAVO_CB = %s\n", colour->text);
  ReleaseResult(attribute->text, attribute->type);
  ReleaseResult(colour->text, colour->type);
  WriteTrappedCheck("TAVO_PALETTE_CHECK:");
  WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str());
  CallHelper(Helper::Palette);
  return true;
}

bool WritePaletteUsing(const Pass1Value& element) {
  // The element's text is the array's name and its subscript's temporary,
  // "A_@(TAVO0@)": the attributes 0 to 15 take the elements from there on
  // (those beyond the mode's attributes are checked by no one and unused).
  const std::string text = element.text;
  const size_t open = text.find('(');
  if (element.type != ValueType::Numeric || open == std::string::npos || text.back() != ')') return false;
  const std::string array = text.substr(0, open);
  const std::string subscript = text.substr(open + 1, text.size() - open - 2);
  WriteFormat("TAVO_AU = %s\n", subscript.c_str());
  WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str());
  WriteText("TAVO_AW = 0\n");
  WriteText("WHILE TAVO_AW < 16\n");
  WriteFormat("TAVO_CB = %s(TAVO_AU)\n", array.c_str());
  WriteText("TAVO_CF = TAVO_AW\n");
  WriteTrappedCheck("TAVO_PALETTE_CHECK:");
  CallHelper(Helper::Palette);
  WriteText("TAVO_AU = TAVO_AU + 1\n");
  WriteText("TAVO_AW = TAVO_AW + 1\n");
  WriteText("WEND\n");
  return true;
}

}  // namespace pass1
