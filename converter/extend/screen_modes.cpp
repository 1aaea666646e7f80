// WIDTH and COLOR on the screen as GW-BASIC means them in each mode: the
// values go to the helpers (width.tav, color.tav), which read the mode
// from the BIOS data area when the statement runs, since a program may
// reach a statement in any mode.
#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

void WriteLine() { WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str()); }

void WriteColorValue(const char* cell, const Pass1Value* value) {
  if (value == nullptr) {
    WriteFormat("%s = -1\n", cell);
    return;
  }
  WriteFormat("%s = %s\n", cell, value->text);
  ReleaseResult(value->text, value->type);
}

}  // namespace

bool WriteExtendedWidth(const Pass1Value& width) {
  if (width.type != ValueType::Numeric) return false;
  WriteFormat("TAVO_K = %s\n", width.text);
  ReleaseResult(width.text, width.type);
  if (RaisesTrappedErrors()) {
    WriteText("IF TAVO_K <> 40 THEN\nIF TAVO_K <> 80 THEN\n");
    RaiseError("5");
    WriteText("ENDIF\nENDIF\n");
  }
  WriteLine();
  CallHelper(Helper::Width);
  return true;
}

bool WriteExtendedColor(const Pass1Value& first, const Pass1Value* second, const Pass1Value* third) {
  for (const Pass1Value* value : {&first, second, third})
    if (value != nullptr && value->type != ValueType::Numeric) return false;
  WriteColorValue("TAVO_CF", &first);
  WriteColorValue("TAVO_CB", second);
  WriteColorValue("TAVO_CR", third);
  WriteTrappedCheck("TAVO_COLOR_CHECK:");
  WriteLine();
  CallHelper(Helper::Color);
  return true;
}

}  // namespace pass1
