// SCREEN(r, c[, z]), LINE, CIRCLE, PSET, PRESET, DRAW and PAINT: the
// values go into the variables of the helper routines (screen_read.tav,
// drawing.tav, draw.tav, paint.tav), which read the screen and draw the
// pixels as GW-BASIC does.
#include <string>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

// How LINE's first point is given, in TAVO_GF: left out (the last point),
// given, or given with STEP; the second point's TAVO_GT takes the last two.
enum PointKind { kLastPoint = 0, kGivenPoint = 1, kStepPoint = 2 };

// LINE's box option: none, B or BF, in TAVO_GB.
enum BoxKind { kPlainLine = 0, kBox = 1, kFilledBox = 2 };

bool Numeric(const Pass1Value* value) { return value == nullptr || value->type == ValueType::Numeric; }

bool Absent(const Pass1Value* value) { return value == nullptr || value->text[0] == '\0'; }

void Release(const Pass1Value* value) {
  if (!Absent(value)) ReleaseResult(value->text, value->type);
}

// B or BF, read as the variable the scanner made of it ("B@", "BF%").
bool ReadBox(const Pass1Value* box, int& kind) {
  kind = kPlainLine;
  if (Absent(box)) return true;
  std::string word = WithoutTypeCharacter(box->text);
  for (char& c : word)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (word == "B") kind = kBox;
  else if (word == "BF") kind = kFilledBox;
  else return false;
  return true;
}

}  // namespace

void ForgetFigure() {
  ExtendState& state = Extend();
  for (std::string& name : state.figureFrom) name.clear();
  for (std::string& name : state.figureTo) name.clear();
  state.figureFromStep = state.figureToStep = false;
}

void ReleaseFigure() {
  ExtendState& state = Extend();
  for (const std::string& name : state.figureFrom)
    if (!name.empty()) ReleaseResult(name, ValueType::Numeric);
  for (const std::string& name : state.figureTo)
    if (!name.empty()) ReleaseResult(name, ValueType::Numeric);
  ForgetFigure();
}

bool ReadScreenCell(Pass1Value& result, const Pass1Value* arguments) {
  if (arguments == nullptr || arguments->count < 2 || arguments->count > 3) return false;
  for (int i = 0; i < arguments->count; ++i)
    if (arguments->arguments[i].type != ValueType::Numeric || arguments->arguments[i].hashMark) return false;
  const char* row = arguments->arguments[0].name;
  WriteFormat("TAVO_R = %s\n", row);
  WriteFormat("TAVO_C = %s\n", arguments->arguments[1].name);
  if (arguments->count == 3)
    WriteFormat("TAVO_Z = %s\n", arguments->arguments[2].name);
  else
    WriteText("TAVO_Z = 0\n");
  CallHelper(Helper::ScreenRead);
  // An operation, not a copy: a later call changes TAVO_K.
  WriteFormat("%s = TAVO_K + 0\n", row);
  for (int i = 1; i < arguments->count; ++i) ReleaseResult(arguments->arguments[i]);
  MakeResult(result, row, ValueType::Numeric);
  return true;
}

void MarkStepPoint(Pass1Value& point) { point.keyword = kStepMarker; }

void MakeAbsentValue(Pass1Value& value) { MakeResult(value, "", ValueType::Numeric); }

void CollectFigureLine(const Pass1Value* from, const Pass1Value& to) {
  ExtendState& state = Extend();
  ForgetFigure();
  if (from != nullptr) {
    state.figureFrom[0] = from->arguments[0].name;
    state.figureFrom[1] = from->arguments[1].name;
    state.figureFromStep = from->keyword == kStepMarker;
  }
  state.figureTo[0] = to.arguments[0].name;
  state.figureTo[1] = to.arguments[1].name;
  state.figureToStep = to.keyword == kStepMarker;
}

bool WriteFigureLine(const Pass1Value* colour, const Pass1Value* box, const Pass1Value* style) {
  ExtendState& state = Extend();
  int boxKind = kPlainLine;
  // A style with BF is GW-BASIC's syntax error.
  if (!Numeric(colour) || !Numeric(style) || !ReadBox(box, boxKind) || state.figureTo[0].empty() ||
      (boxKind == kFilledBox && !Absent(style))) {
    ReleaseFigure();
    return false;
  }
  int fromKind = kLastPoint;
  if (!state.figureFrom[0].empty()) {
    fromKind = state.figureFromStep ? kStepPoint : kGivenPoint;
    WriteFormat("TAVO_G1@ = %s\n", state.figureFrom[0].c_str());
    WriteFormat("TAVO_G2@ = %s\n", state.figureFrom[1].c_str());
  }
  WriteFormat("TAVO_G3@ = %s\n", state.figureTo[0].c_str());
  WriteFormat("TAVO_G4@ = %s\n", state.figureTo[1].c_str());
  WriteFormat("TAVO_GF = %d\n", fromKind);
  WriteFormat("TAVO_GT = %d\n", state.figureToStep ? kStepPoint : kGivenPoint);
  if (Absent(colour))
    WriteText("TAVO_GC = -1\n");
  else
    WriteFormat("TAVO_GC = %s\n", colour->text);
  WriteFormat("TAVO_GB = %d\n", boxKind);
  if (Absent(style))
    WriteText("TAVO_GS = -1\n");
  else
    WriteFormat("TAVO_GS = %s\n", style->text);
  CallHelper(Helper::Drawing);
  Release(colour);
  Release(style);
  ReleaseFigure();
  return true;
}

bool WriteFigureCircle(const Pass1Value& radius, const Pass1Value* colour, const Pass1Value* start,
                       const Pass1Value* end, const Pass1Value* aspect) {
  ExtendState& state = Extend();
  if (radius.type != ValueType::Numeric || !Numeric(colour) || !Numeric(start) || !Numeric(end) ||
      !Numeric(aspect) || state.figureTo[0].empty()) {
    ReleaseFigure();
    return false;
  }
  const bool arc = !Absent(start) || !Absent(end);
  {
    if (arc) {
      // An arc, or with a negative angle a sector's radius line: the
      // angles (0 and 2 pi when left out) for circle_arc.tav, which stops
      // at one beyond 2 pi with the line's number.
      state.arcsDrawn = true;
      UseHelper(Helper::CircleArc);
      WriteFormat("TAVO_R$ = \"%s\"\n", state.lineNumber.c_str());
      WriteFormat("TAVO_ARCS@ = %s\n", Absent(start) ? "0" : start->text);
      WriteFormat("TAVO_ARCE@ = %s\n", Absent(end) ? "6.28318" : end->text);
      WriteText("TAVO_ARCON = 1\n");
    }
    WriteFormat("TAVO_G3@ = %s\n", state.figureTo[0].c_str());
    WriteFormat("TAVO_G4@ = %s\n", state.figureTo[1].c_str());
    WriteFormat("TAVO_GT = %d\n", state.figureToStep ? kStepPoint : kGivenPoint);
    WriteFormat("TAVO_GR@ = %s\n", radius.text);
    if (Absent(colour))
      WriteText("TAVO_GC = -1\n");
    else
      WriteFormat("TAVO_GC = %s\n", colour->text);
    if (Absent(aspect))
      WriteText("TAVO_GA@ = 0\n");
    else
      WriteFormat("TAVO_GA@ = %s\n", aspect->text);
    CallHelperEntry(Helper::Drawing, "TAVO_CIRCLE:");
  }
  ReleaseResult(radius.text, radius.type);
  Release(colour);
  Release(start);
  Release(end);
  Release(aspect);
  ReleaseFigure();
  return true;
}

bool WriteDraw(const Pass1Value& commands) {
  if (commands.type != ValueType::String) return false;
  WriteFormat("TAVO_DS$ = %s\n", commands.text);
  UseDrawPaint();
  CallHelper(Helper::Draw);
  Extend().macroStatement = false;
  ReleaseResult(commands.text, commands.type);
  return true;
}

bool WritePaint(const Pass1Value* paint, const Pass1Value* border, const Pass1Value* background) {
  ExtendState& state = Extend();
  const bool tiled = paint != nullptr && paint->type != ValueType::Numeric;
  if ((!tiled && !Numeric(paint)) || !Numeric(border) || state.figureTo[0].empty() ||
      (background != nullptr && background->type != ValueType::String)) {
    ReleaseFigure();
    return false;
  }
  WriteFormat("TAVO_G3@ = %s\n", state.figureTo[0].c_str());
  WriteFormat("TAVO_G4@ = %s\n", state.figureTo[1].c_str());
  WriteFormat("TAVO_GT = %d\n", state.figureToStep ? kStepPoint : kGivenPoint);
  if (tiled) {
    // A tile pattern (a string of pixel bytes, one a row) and the
    // background slice, for paint_tile.tav, which stops with the line's
    // number at a tile it cannot take.
    WriteFormat("TAVO_TILE$ = %s\n", paint->text);
    if (background != nullptr)
      WriteFormat("TAVO_TILEB$ = %s\n", background->text);
    else
      WriteText("TAVO_TILEB$ = \"\"\n");
    if (Absent(border))
      WriteText("TAVO_GK = -1\n");
    else
      WriteFormat("TAVO_GK = %s\n", border->text);
    WriteFormat("TAVO_R$ = \"%s\"\n", state.lineNumber.c_str());
    CallHelper(Helper::PaintTile);
    // A TAVO string ends at a zero byte, and so would the tile.
    WriteText("* PAINT tile: a row byte CHR$(0) ends the tile (a TAVO string ends there)\n");
  } else {
    if (Absent(paint))
      WriteText("TAVO_GC = -1\n");
    else
      WriteFormat("TAVO_GC = %s\n", paint->text);
    if (Absent(border))
      WriteText("TAVO_GK = -1\n");
    else
      WriteFormat("TAVO_GK = %s\n", border->text);
    CallHelper(Helper::Paint);
  }
  if (paint != nullptr && !Absent(paint)) ReleaseResult(paint->text, paint->type);
  Release(border);
  if (background != nullptr) ReleaseResult(background->text, background->type);
  ReleaseFigure();
  return true;
}

void NoteStepPoint() { Extend().stepPoint = true; }

bool WriteFigurePoint(const Pass1Value& point, const Pass1Value* colour, bool preset) {
  bool step = Extend().stepPoint;
  Extend().stepPoint = false;
  if (!Numeric(colour)) return false;
  WriteFormat("TAVO_G3@ = %s\n", point.arguments[0].name);
  WriteFormat("TAVO_G4@ = %s\n", point.arguments[1].name);
  WriteFormat("TAVO_GT = %d\n", step ? kStepPoint : kGivenPoint);
  if (!Absent(colour))
    WriteFormat("TAVO_GC = %s\n", colour->text);
  else
    WriteText(preset ? "TAVO_GC = 0\n" : "TAVO_GC = -1\n");
  CallHelperEntry(Helper::Drawing, "TAVO_POINT:");
  Release(colour);
  ReleaseResult(point.arguments[0]);
  ReleaseResult(point.arguments[1]);
  return true;
}

}  // namespace pass1
