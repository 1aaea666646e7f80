#include "converter/pass1/screen_statements.h"

#include <string>

#include "converter/extend/extend.h"
#include "converter/pass1/expressions.h"
#include "converter/extend/extend.h"
#include "converter/pass1/output.h"
#include "converter/pass1/temporaries.h"

namespace pass1 {

namespace {

bool AllNumeric(std::initializer_list<const Pass1Value*> values) {
  for (const Pass1Value* value : values)
    if (value != nullptr && value->type != ValueType::Numeric) return false;
  return true;
}

void Release(const Pass1Value& value) { ReleaseResult(value.text, value.type); }

// Whole-number constants of up to this many digits are folded by
// MakeScreenCoordinate; longer ones are counted down at run time.
constexpr size_t kFoldedDigits = 9;

// The number of "T = digits\n", when `held` is exactly that load of `result`.
bool LoadsWholeNumber(const std::string& held, const std::string& result, long& number) {
  const std::string start = result + " = ";
  if (held.size() < start.size() + 2 || held.compare(0, start.size(), start) != 0 || held.back() != '\n')
    return false;
  const std::string digits = held.substr(start.size(), held.size() - start.size() - 1);
  if (digits.empty() || digits.size() > kFoldedDigits) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  number = std::stol(digits);
  return true;
}

// The warnings of LOCATE's optional parameters, in their order.
constexpr const char* kLocateWarnings[] = {
    "* LOCATE statement 'cursor' parameter not supported\n",
    "* LOCATE statement 'start' parameter not supported\n",
    "* LOCATE statement 'stop' parameter not supported\n",
};

}  // namespace

void WriteCls() {
  if (GraphicsViewUsed())
    WriteGraphicsCls(nullptr);
  else if (ViewPrintUsed())
    WriteViewCls();
  else
    WriteScreenCls();
}

bool WriteColor(const Pass1Value& foreground, const Pass1Value* background, const Pass1Value* border) {
  if (ExtendedTranslation()) return WriteExtendedColor(foreground, background, border);
  if (!AllNumeric({&foreground, background, border})) return false;
  if (background == nullptr) {
    WriteFormat("COLOR %s,0\n", foreground.text);
  } else {
    WriteFormat("COLOR %s,%s\n", foreground.text, background->text);
    Release(*background);
  }
  if (border != nullptr) {
    WriteText("* COLOR Statement--Background parameter not converted\n");
    Release(*border);
  }
  Release(foreground);
  return true;
}

bool WriteLocate(const Pass1Value& row, const Pass1Value& column) {
  if (!AllNumeric({&row, &column})) return false;
  WriteFormat("LOCATE %s,%s\n", ViewPrintUsed() ? WriteViewLocate(row.text) : row.text, column.text);
  Release(row);
  Release(column);
  return true;
}

// LOCATE with a coordinate left out keeps the cursor's (EXTEND only).
bool WriteLocateRow(const Pass1Value& row) {
  if (!ExtendedTranslation() || row.type != ValueType::Numeric) return false;
  const char* column = AllocateNumericTemporary();
  WriteFormat("%s = POS(%s)\n", column, column);
  WriteFormat("LOCATE %s,%s\n", ViewPrintUsed() ? WriteViewLocate(row.text) : row.text, column);
  Release(row);
  ReleaseNumericTemporary(column);
  return true;
}

bool WriteLocateColumn(const Pass1Value& column) {
  if (!ExtendedTranslation() || column.type != ValueType::Numeric) return false;
  const char* row = AllocateNumericTemporary();
  WriteFormat("%s = CSRLIN\n", row);
  WriteFormat("LOCATE %s,%s\n", row, column.text);
  ReleaseNumericTemporary(row);
  Release(column);
  return true;
}

bool WriteLocateCursorOnly() {
  if (!ExtendedTranslation()) return false;
  WriteText(kLocateWarnings[0]);
  return true;
}

void BeginScreenCoordinate() { BeginHeldOutput(); }

bool MakeScreenCoordinate(Pass1Value& coordinate, const Pass1Value& value) {
  const std::string held = TakeHeldOutput();
  if (value.type != ValueType::Numeric) {
    WriteText(held);
    return false;
  }
  long number = 0;
  if (LoadsWholeNumber(held, value.text, number)) {
    WriteFormat("%s = %ld\n", value.text, number - 1);
  } else {
    WriteText(held);
    WriteFormat("%s = %s - 1\n", value.text, value.text);
  }
  coordinate = value;
  return true;
}

bool DropLocateParameter(Pass1Value& count, const Pass1Value* before, const Pass1Value& parameter) {
  int position = before == nullptr ? 0 : before->count;
  if (position >= 3 || parameter.type != ValueType::Numeric) return false;
  Release(parameter);
  WriteText(kLocateWarnings[position]);
  MakeResult(count, "", ValueType::Numeric);
  count.count = position + 1;
  return true;
}

bool WriteScreen(const Pass1Value& mode) {
  if (mode.type != ValueType::Numeric) return false;
  WriteFormat("SCREEN %s\n", mode.text);
  // EXTEND: a new mode puts the last point of LINE and PSET at its centre.
  if (ExtendedTranslation()) WriteText("TAVO_LV = 0\n");
  WriteText("* See TAVO.DOC for mode information\n");
  Release(mode);
  return true;
}

bool DropScreenParameter(const Pass1Value& parameter) {
  if (parameter.type != ValueType::Numeric) return false;
  Release(parameter);
  WriteText("* The only parameter supported on SCREEN is 'mode'\n");
  return true;
}

bool WriteWidth(const Pass1Value& width) {
  if (ExtendedTranslation()) return WriteExtendedWidth(width);
  if (width.type != ValueType::Numeric) return false;
  WriteFormat("WIDTH %s\n", width.text);
  Release(width);
  return true;
}

void WriteWidthPrinter(const Pass1Value& width) {
  Release(width);
  WriteText("*** This format of the 'WIDTH' statement is not supported\n");
}

bool MakePoint(Pass1Value& point, const Pass1Value& x, const Pass1Value& y) {
  if (!AllNumeric({&x, &y})) return false;
  MakeResult(point, "", ValueType::Numeric);
  StartArguments(point, x);
  AppendArgument(point, point, y);
  return true;
}

bool WritePset(const Pass1Value& point, const Pass1Value* colour) {
  if (ExtendedTranslation()) return WriteFigurePoint(point, colour, false);
  if (!AllNumeric({colour})) return false;
  const char* x = point.arguments[0].name;
  const char* y = point.arguments[1].name;
  if (colour == nullptr) {
    WriteFormat("PSET (%s,%s),1\n", y, x);
    WriteText("* defaulting to color \"1\"\n");
  } else {
    WriteFormat("PSET (%s,%s),%s\n", y, x, colour->text);
    Release(*colour);
  }
  ReleaseResult(point.arguments[0]);
  ReleaseResult(point.arguments[1]);
  return true;
}

void WritePsetStepWarning() {
  if (ExtendedTranslation())
    NoteStepPoint();
  else
    WriteText("* 'STEP' parameter not supported\n");
}

bool WritePreset(const Pass1Value& point, const Pass1Value* colour) {
  if (ExtendedTranslation()) return WriteFigurePoint(point, colour, true);
  if (!AllNumeric({colour})) return false;
  if (colour != nullptr) {
    Release(*colour);
    WriteText("* 'PRESET' statement 'color' parameter not supported\n");
  }
  WriteFormat("PRESET (%s,%s)\n", point.arguments[1].name, point.arguments[0].name);
  ReleaseResult(point.arguments[0]);
  ReleaseResult(point.arguments[1]);
  return true;
}

void WritePresetStepWarning() {
  if (ExtendedTranslation())
    NoteStepPoint();
  else
    WriteText("* 'PRESET' statement 'STEP' parameter not supported\n");
}

}  // namespace pass1
