// Layout: the DATA lines collected while the program is parsed go in front
// of it (after the DIM lines), the DEF FN subroutines, the CLEAR
// subroutine and the helpers used after it; arrays get names of their own.
#include <string>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"

namespace pass1 {

void CollectDataLine(std::string_view line) {
  Extend().dataLines.append(line);
  NoteDataItem(line);
}

// PAINT's store of seeds: 400, the most paint.tav keeps.
constexpr const char* kPaintStoreLines = "DIM TAVO_QX(400)\nDIM TAVO_QY(400)\n";

std::string PrologueText(const std::string& dimLines) {
  Extend().dimLines = dimLines;
  std::string paintStore = Extend().helperUsed[static_cast<size_t>(Helper::Paint)] ? kPaintStoreLines : "";
  return dimLines + RecordBufferDimLines() + paintStore + Extend().dataLines + DataCountLines() + RecordBufferStartLines() +
         CommonReaderText();
}

std::string EpilogueText() {
  std::string traps = ErrorTrapRoutineText();  // marks the helpers it calls
  std::string helpers = traps + EventRoutineText() + UsedHelpersText();
  std::string clear = ClearRoutineText() + CommonArraysRoutineText() + RestoreRoutineText();
  if (Extend().functions.empty() && helpers.empty() && clear.empty()) return "";
  // The program ends before the subroutines, as it ended at its last line.
  std::string text = "END\n";
  for (const DefinedFunction& function : Extend().functions) text += function.code;
  return text + clear + helpers;
}

std::string ExtendedArrayName(std::string_view mappedName) {
  char type = TypeCharacterOf(mappedName);
  std::string name = WithoutTypeCharacter(mappedName) + "_";
  if (type != ' ') name += type;
  return name;
}

}  // namespace pass1
