// VIEW and WINDOW for graphics, PMAP, POINT(n), POINT(x, y) through them
// and CLS with a viewport: the values go into the variables of
// viewport.tav. A program whose text holds a graphics VIEW or a WINDOW has
// the lines of the drawing helpers marked for a viewport written (the
// mapping and the clipping of every drawing statement); other programs get
// none of that code.
#include <cctype>
#include <string>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/extend/program_text.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// The word (upper case) at `at` in any letter case, not part of a longer
// name on either side.
bool WholeWordAt(std::string_view text, size_t at, std::string_view word) {
  if (!WordStart(text, at) || !WordAt(text, at, word)) return false;
  size_t next = at + word.size();
  return next >= text.size() || !std::isalnum(static_cast<unsigned char>(text[next]));
}

// VIEW that is not VIEW PRINT, or WINDOW, at `at`.
bool GraphicsViewAt(std::string_view text, size_t at) {
  if (WholeWordAt(text, at, "WINDOW")) return true;
  if (!WholeWordAt(text, at, "VIEW")) return false;
  return !WholeWordAt(text, SkipBlanks(text, at + 4), "PRINT");
}

void Release(const Pass1Value* value) {
  if (value != nullptr && value->text[0] != '\0') ReleaseResult(value->text, value->type);
}

bool Absent(const Pass1Value* value) { return value == nullptr || value->text[0] == '\0'; }

bool Numeric(const Pass1Value* value) { return value == nullptr || value->type == ValueType::Numeric; }

// The GW-BASIC line for the helpers' "Illegal function call in N".
void WriteErrorLine() { WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str()); }

// The two corners into TAVO_G1@ to TAVO_G4@.
void WriteCorners(const char* x1, const char* y1, const char* x2, const char* y2) {
  WriteFormat("TAVO_G1@ = %s\n", x1);
  WriteFormat("TAVO_G2@ = %s\n", y1);
  WriteFormat("TAVO_G3@ = %s\n", x2);
  WriteFormat("TAVO_G4@ = %s\n", y2);
}

}  // namespace

void NoteGraphicsView(std::string_view text) {
  ExtendState& state = Extend();
  ScanProgramCode(text, [&](size_t at) {
    if (WholeWordAt(text, at, "SCREEN")) state.screenModes = true;
    if (!state.graphicsViewUsed && GraphicsViewAt(text, at)) {
      state.graphicsViewUsed = true;
      UseHelper(Helper::Viewport);
    }
    return !(state.screenModes && state.graphicsViewUsed);
  });
}

void WriteScreenCls() {
  if (Extend().on && Extend().screenModes)
    CallHelper(Helper::Cls);
  else
    WriteText("CLS\n");
}

bool GraphicsViewUsed() { return Extend().on && Extend().graphicsViewUsed; }

void NoteViewScreen(bool screen) { Extend().viewScreen = screen; }

bool WriteViewReset() {
  WriteErrorLine();
  WriteText("TAVO_VIEWON = 0\n");
  WriteText("TAVO_GC = -1\n");
  WriteText("TAVO_GK = -1\n");
  CallHelperEntry(Helper::Viewport, "TAVO_VIEW:");
  return true;
}

bool WriteView(const Pass1Value* fill, const Pass1Value* border) {
  ExtendState& state = Extend();
  const bool screen = state.viewScreen;
  if (!Numeric(fill) || !Numeric(border) || state.figureFrom[0].empty() || state.figureTo[0].empty() ||
      state.figureFromStep || state.figureToStep) {
    ReleaseFigure();
    return false;
  }
  WriteCorners(state.figureFrom[0].c_str(), state.figureFrom[1].c_str(), state.figureTo[0].c_str(),
               state.figureTo[1].c_str());
  WriteErrorLine();
  WriteText("TAVO_VIEWON = 1\n");
  WriteFormat("TAVO_VIEWS = %d\n", screen ? 1 : 0);
  if (Absent(fill))
    WriteText("TAVO_GC = -1\n");
  else
    WriteFormat("TAVO_GC = %s\n", fill->text);
  if (Absent(border))
    WriteText("TAVO_GK = -1\n");
  else
    WriteFormat("TAVO_GK = %s\n", border->text);
  CallHelperEntry(Helper::Viewport, "TAVO_VIEW:");
  Release(fill);
  Release(border);
  ReleaseFigure();
  return true;
}

bool WriteWindow(bool screen, const Pass1Value* from, const Pass1Value* to) {
  if (from == nullptr || to == nullptr) {
    WriteText("TAVO_WINON = 0\n");
  } else {
    WriteCorners(from->arguments[0].name, from->arguments[1].name, to->arguments[0].name, to->arguments[1].name);
    WriteErrorLine();
    WriteText("TAVO_WINON = 1\n");
    WriteFormat("TAVO_WINS = %d\n", screen ? 1 : 0);
    ReleaseResult(from->arguments[0]);
    ReleaseResult(from->arguments[1]);
    ReleaseResult(to->arguments[0]);
    ReleaseResult(to->arguments[1]);
  }
  CallHelperEntry(Helper::Viewport, "TAVO_WINDOW:");
  return true;
}

bool WriteGraphicsCls(const Pass1Value* mode) {
  if (!ExtendedTranslation() || !Numeric(mode)) return false;
  if (Absent(mode)) {
    WriteText("TAVO_VIEWK = -1\n");
  } else {
    // -1 and below are GW-BASIC's error, not CLS alone.
    WriteFormat("TAVO_VIEWK = %s\n", mode->text);
    WriteText("TAVO_VIEWK = TAVO_VIEWK + 100\n");
    Release(mode);
  }
  WriteErrorLine();
  CallHelperEntry(Helper::Viewport, "TAVO_VIEW_CLEAR:");
  // 0: the whole screen; 2: the text window (VIEW PRINT's, when the
  // program has one).
  WriteText("IF TAVO_T = 0 THEN\n");
  WriteScreenCls();
  WriteText("ENDIF\n");
  WriteText("IF TAVO_T = 2 THEN\n");
  if (ViewPrintUsed())
    WriteViewCls();
  else
    WriteScreenCls();
  WriteText("ENDIF\n");
  return true;
}

bool ReadGraphicsPoint(Pass1Value& result, bool pmap, const Pass1Value* arguments) {
  const int count = arguments != nullptr ? arguments->count : 0;
  if (count != (pmap ? 2 : 1) && (pmap || count != 2)) return false;
  for (int i = 0; i < count; ++i)
    if (arguments->arguments[i].type != ValueType::Numeric || arguments->arguments[i].hashMark) return false;
  const char* first = arguments->arguments[0].name;
  WriteErrorLine();
  if (pmap) {
    WriteFormat("TAVO_VIEWD@ = %s\n", first);
    WriteFormat("TAVO_VIEWN = %s\n", arguments->arguments[1].name);
    CallHelperEntry(Helper::Viewport, "TAVO_PMAP:");
  } else if (count == 1) {
    WriteFormat("TAVO_VIEWN = %s\n", first);
    CallHelperEntry(Helper::Viewport, "TAVO_LAST_POINT:");
  } else {
    WriteFormat("TAVO_VIEWD@ = %s\n", first);
    WriteFormat("TAVO_VIEWE@ = %s\n", arguments->arguments[1].name);
    CallHelperEntry(Helper::Viewport, "TAVO_VIEW_POINT:");
  }
  // An operation, not a copy: a later call changes the helper's result.
  WriteFormat("%s = %s + 0\n", first, !pmap && count == 2 ? "TAVO_K" : "TAVO_Y@");
  for (int i = 1; i < count; ++i) ReleaseResult(arguments->arguments[i]);
  MakeResult(result, first, ValueType::Numeric);
  return true;
}

}  // namespace pass1
