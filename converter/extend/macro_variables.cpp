// DRAW's and PLAY's variables: VARPTR$(v) in their strings ("X" +
// VARPTR$(A$), "U=" + VARPTR$(D)) and DRAW's P. GW-BASIC's VARPTR$ is a
// pointer to the variable; a TAVO string holds no address the helpers
// could follow, so the value goes into the string itself, between the
// characters 1 and 2 (varptr.tav), where the two interpreters read it:
// after X a string's commands, run where they stand; after "=" a number,
// rounded. The value is the one the variable has when VARPTR$ is
// evaluated, which for a VARPTR$ in the DRAW or PLAY statement itself is
// the value GW-BASIC reads.
#include <cctype>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

void NoteMacroStatement() { Extend().macroStatement = true; }

bool WriteMacroVariable(Pass1Value& result, const ArgumentSlot& argument) {
  if (argument.hashMark) return false;
  if (!Extend().macroStatement)
    WriteText("* VARPTR$ gives the variable's value for the strings of DRAW and PLAY, not its address\n");
  if (IsStringType(argument.type)) {
    WriteFormat("TAVO_S$ = %s\n", argument.name);
    CallHelperEntry(Helper::MacroVariable, "TAVO_VARPTR_TEXT:");
  } else {
    WriteFormat("TAVO_X@ = %s\n", argument.name);
    CallHelperEntry(Helper::MacroVariable, "TAVO_VARPTR_NUMBER:");
  }
  ReleaseResult(argument);
  const char* text = AllocateStringTemporary();
  WriteFormat("%s = TAVO_S$ + \"\"\n", text);
  MakeResult(result, text, ValueType::String);
  return true;
}

// A P in a string constant or a DATA line (any letter case): DRAW may be
// given the paint command, so its P paints (PAINT's routines follow the
// program); in a program without one DRAW passes P's numbers over.
void NoteDrawPaint(std::string_view text) {
  bool quoted = false, data = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      quoted = data = false;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (quoted || data) {
      if (c == 'P' || c == 'p') {
        Extend().drawPaint = true;
        return;
      }
    } else if (i + 4 <= text.size()) {
      std::string_view word = text.substr(i, 4);
      bool isData = true;
      for (size_t k = 0; k < 4; ++k)
        if (std::toupper(static_cast<unsigned char>(word[k])) != "DATA"[k]) isData = false;
      if (isData) data = true;
    }
  }
}

void UseDrawPaint() { UseHelper(Extend().drawPaint ? Helper::DrawPaint : Helper::DrawNoPaint); }

}  // namespace pass1
