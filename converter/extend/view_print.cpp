// VIEW PRINT [a TO b]: a text window that PRINT's line ends scroll and CLS
// clears (the helper routines of view_print.tav, through the BIOS's
// scroll service). A program that holds VIEW PRINT anywhere has its
// PRINT line ends and CLS go through those routines everywhere, since a
// PRINT may run inside the window wherever it stands in the file; other
// programs keep TAVO's PRINT and CLS.
#include <cctype>
#include <string>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// "VIEW", blanks or tabs, then "PRINT", in any letter case, from `at` on.
bool ViewPrintAt(std::string_view text, size_t at) {
  auto matches = [&text](size_t position, std::string_view word) {
    if (position + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(text[position + i])) != word[i]) return false;
    return true;
  };
  if (!matches(at, "VIEW")) return false;
  size_t next = at + 4;
  if (next >= text.size() || (text[next] != ' ' && text[next] != '\t')) return false;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
  return matches(next, "PRINT");
}

}  // namespace

void NoteProgramText(std::string_view text) {
  NoteDrawPaint(text);
  for (size_t at = 0; at < text.size(); ++at) {
    if ((text[at] | 0x20) != 'v') continue;  // VIEW begins with a V in either case
    if (ViewPrintAt(text, at)) {
      Extend().viewPrintUsed = true;
      return;
    }
  }
}

bool ViewPrintUsed() { return Extend().on && Extend().viewPrintUsed; }

bool WriteViewPrint(const Pass1Value* top, const Pass1Value* bottom) {
  if ((top != nullptr && top->type != ValueType::Numeric) ||
      (bottom != nullptr && bottom->type != ValueType::Numeric))
    return false;
  if (top == nullptr || bottom == nullptr) {
    WriteText("TAVO_WB = 0\n");
  } else {
    WriteFormat("TAVO_WT = %s\n", top->text);
    WriteFormat("TAVO_WB = %s\n", bottom->text);
    ReleaseResult(top->text, top->type);
    ReleaseResult(bottom->text, bottom->type);
  }
  CallHelper(Helper::ViewPrint);
  return true;
}

void WriteViewLineEnd() { CallHelperEntry(Helper::ViewPrint, "TAVO_VIEW_LINE:"); }

void WriteViewCls() { CallHelperEntry(Helper::ViewPrint, "TAVO_VIEW_CLS:"); }

const char* WriteViewLocate(const char* row) {
  WriteFormat("TAVO_K = %s\n", row);
  WriteTrappedCheck("TAVO_VIEW_LOCATE_CHECK:");
  WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str());
  CallHelper(Helper::ViewLocate);
  return "TAVO_K";
}

Helper PrintItemHelper() { return ViewPrintUsed() ? Helper::ViewFit : Helper::Fit; }

}  // namespace pass1
