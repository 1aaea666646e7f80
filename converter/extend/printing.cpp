// PRINT, LPRINT and PRINT# items as GW-BASIC prints them: numbers with
// their sign position and a blank behind, print zones of 14 columns for
// ",", TAB(n) and SPC(n), on the screen a new line for an item that does
// not fit the rest of the line and for a line feed in it, and on the
// printer and in a file the zero byte of CHR$(0).
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

bool MakeZoneMark(Pass1Value& result) {
  if (!Extend().on) return false;
  MakeResult(result, "", ValueType::String);
  result.keyword = kZoneMarker;
  return true;
}

void MarkCharacterResult(Pass1Value& result) {
  if (Extend().on) result.keyword = kCharacterMarker;
}

namespace {

// A CHR$ item on the printer or in a file: CHR$(0) is the empty string in
// TAVO, so the zero byte GW-BASIC writes is written by itself (through DOS
// for the printer; PRINT # without NONULL writes an empty text's zero byte).
void PrintCharacterItem(PrintKind kind, const Pass1Value& item, const std::string& prefix) {
  WriteFormat("TAVO_S$ = %s\n", item.text);
  if (kind == PrintKind::Printer) {
    CallHelper(Helper::PrinterCharacter);
    return;
  }
  WriteText("TAVO_K = LEN(TAVO_S$)\n");
  WriteText("IF TAVO_K = 0 THEN\n");
  WriteFormat("%sTAVO_S$\n", prefix.c_str());
  WriteText("ELSE\n");
  WriteFormat("%sTAVO_S$ NONULL\n", prefix.c_str());
  WriteText("ENDIF\n");
}

}  // namespace

void PrintExtendedItem(PrintKind kind, const Pass1Value& item, bool afterComma, char fileCharacter) {
  if (afterComma) PrintZoneComma(kind, fileCharacter);
  if (item.keyword == kZoneMarker) {
    PrintZoneComma(kind, fileCharacter);
    return;
  }
  const char* statement = kind == PrintKind::Printer ? "LPRINT" : "PRINT";
  std::string prefix = kind == PrintKind::File ? std::string("PRINT# ") + fileCharacter + "," : "";
  if (item.keyword == kTabMarker || item.keyword == kSpaceMarker) {
    if (kind == PrintKind::Screen && item.keyword == kTabMarker) {
      WriteFormat("TAVO_K = %s\n", item.text);
      CallHelper(Helper::Tab);
      return;
    }
    // SPC(n), and TAB(n) where no column can be read: blanks.
    WriteFormat("TAVO_K = %s\n", item.text);
    WriteText("TAVO_S$ = SPACE$(TAVO_K)\n");
    if (kind == PrintKind::File)
      WriteFormat("%sTAVO_S$ NONULL\n", prefix.c_str());
    else
      WriteFormat("%s TAVO_S$;\n", statement);
    return;
  }
  if (item.keyword == kCharacterMarker && kind != PrintKind::Screen) {
    PrintCharacterItem(kind, item, prefix);
    return;
  }
  const char* text = item.text;
  if (item.keyword == kTruthMarker) NegateInPlace(item.text);
  if (!IsStringType(item.type) || item.keyword == kTruthMarker) {
    WriteFormat("TAVO_N@ = %s\n", item.text);
    // GW-BASIC prints a single-precision value with 7 digits, a double one
    // with its digits.
    CallHelper(item.isDouble ? Helper::NumberText : Helper::Single);
    text = "TAVO_S$";
  }
  // On the screen the helper prints the item: one that does not fit the
  // rest of the line starts a new one, and a line feed in it moves on.
  if (kind == PrintKind::Screen) {
    if (text != std::string("TAVO_S$")) WriteFormat("TAVO_S$ = %s\n", text);
    CallHelper(PrintItemHelper());
    return;
  }
  // In a file an item is its text alone (without the zero byte of a TAVO
  // string), as GW-BASIC writes it.
  if (kind == PrintKind::File)
    WriteFormat("%s%s NONULL\n", prefix.c_str(), text);
  else
    WriteFormat("%s %s;\n", statement, text);
}

void PrintZoneComma(PrintKind kind, char fileCharacter) {
  if (kind == PrintKind::Screen) {
    CallHelper(Helper::Zone);
    return;
  }
  // A printer or a file has no cursor to read: a zone's worth of blanks.
  WriteText("TAVO_S$ = SPACE$(14)\n");
  if (kind == PrintKind::File)
    WriteFormat("PRINT# %c,TAVO_S$ NONULL\n", fileCharacter);
  else
    WriteText("LPRINT TAVO_S$;\n");
}

}  // namespace pass1
