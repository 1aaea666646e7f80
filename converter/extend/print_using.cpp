// PRINT USING, LPRINT USING and PRINT# n, USING with a constant format:
// the format is read when the statement is translated, and each item is
// written through its field (numbers by a helper routine, strings in
// place), with the literal text of the format around it. Items beyond the
// last field start the format again; "," and ";" between items only
// separate them.
#include <string>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"

namespace pass1 {

namespace {

constexpr int kMaxUsingDigits = 24;      // GW-BASIC's limit for one field
constexpr int kDecimalPlaces = 5;        // what a TAVO decimal keeps
constexpr int kExponentDigits = 11;      // significant digits the ^^^^ helper can scale
constexpr size_t kLiteralPiece = 60;     // literal text per TAVO string constant

void WriteToDevice(const char* text) {
  const PrintUsingState& u = Extend().printUsing;
  switch (u.kind) {
    case PrintKind::Screen:
      WriteFormat("PRINT %s;\n", text);
      break;
    case PrintKind::Printer:
      WriteFormat("LPRINT %s;\n", text);
      break;
    case PrintKind::File:
      WriteFormat("PRINT# %c,%s NONULL\n", u.fileCharacter, text);
      break;
  }
}

void WriteLiteral(std::string_view text) {
  for (size_t at = 0; at < text.size(); at += kLiteralPiece) {
    std::string piece = "\"" + std::string(text.substr(at, kLiteralPiece)) + "\"";
    WriteToDevice(piece.c_str());
  }
}

// The text of a format constant from the line that loaded it
// ("TAVO0$ = \"##.##\"\n"); false when the format is no constant.
bool ConstantOf(const std::string& lines, std::string& text) {
  size_t equals = lines.find(" = \"");
  if (equals == std::string::npos || lines.find('\n') != lines.size() - 1) return false;
  size_t open = equals + 3;
  size_t close = lines.find('"', open + 1);
  if (close != lines.size() - 2) return false;
  text = lines.substr(open + 1, close - open - 1);
  return true;
}

void Fail(const char* message) {
  PrintUsingState& u = Extend().printUsing;
  if (!u.failed) WriteFormat("*** PRINT USING %s\n", message);
  u.failed = true;
}

void WriteNumberField(const UsingField& field, const char* value) {
  int sign = static_cast<int>(field.sign);
  WriteFormat("TAVO_N@ = %s\n", value);
  WriteFormat("TAVO_UL = %d\n", field.width);
  WriteFormat("TAVO_UD = %d\n", field.decimals);
  WriteFormat("TAVO_UP = %d\n", field.point ? 1 : 0);
  WriteFormat("TAVO_US = %d\n", sign);
  // GW-BASIC's numbers are single precision here: 7 significant digits.
  WriteText("TAVO_U7 = 1\n");
  if (field.exponent) {
    // Without a sign of its own, one position before the point holds the sign.
    int before = field.digitsBefore - (field.sign == UsingSign::Leading && field.digitsBefore > 0 ? 1 : 0);
    WriteFormat("TAVO_UM = %d\n", before);
    CallHelper(Helper::UsingExponent);
  } else {
    WriteFormat("TAVO_UC = %d\n", field.commas ? 1 : 0);
    WriteFormat("TAVO_UF$ = \"%s\"\n", field.starFill ? "*" : " ");
    WriteFormat("TAVO_UY$ = \"%s\"\n", field.dollar ? "$" : "");
    CallHelper(Helper::UsingNumber);
  }
  WriteToDevice("TAVO_S$");
}

// `!` and `\  \`: the string cut or filled with blanks to the field's width.
void WriteFixedStringField(int width, const char* value) {
  WriteFormat("TAVO_S$ = %s\n", value);
  WriteFormat("TAVO_T$ = SPACE$(%d)\n", width);
  WriteText("TAVO_S$ = TAVO_S$ + TAVO_T$\n");
  WriteFormat("TAVO_S$ = LEFT$(TAVO_S$,%d)\n", width);
  WriteToDevice("TAVO_S$");
}

// The warnings and errors a number field gives when the statement is read.
void CheckNumberField(const UsingField& field) {
  if (field.digitsBefore + field.decimals > kMaxUsingDigits) {
    Fail("field of more than 24 digits (\"Illegal function call\")");
    return;
  }
  if (field.exponent && field.digitsBefore + field.decimals > kExponentDigits) {
    Fail("^^^^ field of more digits than a decimal holds");
    return;
  }
  if (field.exponent)
    WriteText("* PRINT USING ^^^^: digits below the fifth decimal place print as 0\n");
  else if (field.decimals > kDecimalPlaces)
    WriteText("* PRINT USING: digits after the fifth decimal place print as 0\n");
}

}  // namespace

bool BeginPrintUsing(PrintKind kind, char fileCharacter, const std::string& formatLines) {
  if (!Extend().on) return false;
  PrintUsingState& u = Extend().printUsing;
  u = PrintUsingState();
  u.active = true;
  u.kind = kind;
  u.fileCharacter = fileCharacter;
  std::string text;
  if (!ConstantOf(formatLines, text)) {
    WriteText(formatLines);
    Fail("with a format that is not a constant");
    return true;
  }
  if (!ReadUsingFormat(text, u.format)) {
    Fail("format without a field (\"Illegal function call\")");
    return true;
  }
  for (const UsingField& field : u.format.fields)
    if (field.kind == UsingFieldKind::Number) CheckNumberField(field);
  return true;
}

bool PrintUsingActive() { return Extend().printUsing.active; }

void PrintUsingItem(const Pass1Value& item) {
  PrintUsingState& u = Extend().printUsing;
  if (item.keyword == kZoneMarker) return;  // PRINT USING F; A,,B: the "," only separates
  if (u.failed) return;
  const std::vector<UsingField>& fields = u.format.fields;
  size_t index = u.items % fields.size();
  const UsingField& field = fields[index];
  bool isNumber = !IsStringType(item.type) || item.keyword == kTruthMarker;
  if (isNumber != (field.kind == UsingFieldKind::Number)) {
    Fail("item that does not fit its field (\"Type mismatch\")");
    return;
  }
  if (index == 0) WriteLiteral(field.textBefore);
  if (item.keyword == kTruthMarker) NegateInPlace(item.text);
  switch (field.kind) {
    case UsingFieldKind::Number:
      WriteNumberField(field, item.text);
      break;
    case UsingFieldKind::FirstCharacter:
      WriteFixedStringField(1, item.text);
      break;
    case UsingFieldKind::FixedString:
      WriteFixedStringField(field.width, item.text);
      break;
    case UsingFieldKind::WholeString:
      WriteToDevice(item.text);
      break;
  }
  // The text up to the next field follows the item.
  WriteLiteral(index + 1 < fields.size() ? fields[index + 1].textBefore : u.format.textAfter);
  ++u.items;
}

void EndPrintUsing(bool endsOpen) {
  PrintUsingState& u = Extend().printUsing;
  if (!endsOpen && !u.failed) {
    switch (u.kind) {
      case PrintKind::Screen:
        WriteText("PRINT \n");
        break;
      case PrintKind::Printer:
        WriteText("LPRINT \"\"\n");
        break;
      case PrintKind::File:
        EndFileLine(u.fileCharacter);
        break;
    }
  }
  u = PrintUsingState();
}

}  // namespace pass1
