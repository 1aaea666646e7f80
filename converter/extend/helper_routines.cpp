// The helper subroutines: their TAVO code comes from helpers/*.tav, built
// into the table of helper_sources.h; a call marks the helper as used, so
// that its code follows the program once.
#include <iterator>
#include <string>
#include <string_view>

#include "converter/extend/extend.h"
#include "converter/extend/extend_state.h"
#include "converter/pass1/output.h"
#include "converter/pass1/symbol_list.h"
#include "helper_sources.h"

namespace pass1 {

namespace {

// The source file of each helper, in the order of Helper.
constexpr std::string_view kHelperFiles[] = {
    "number_text",  // NumberText
    "fix",          // Fix
    "int",          // Int
    "sgn",          // Sign
    "sqr",          // Root
    "power",        // Power
    "print_zone",   // Zone
    "tab",          // Tab
    "input_field",  // Field
    "file_number_field",  // NumberField
    "val",          // Val
    "bits",         // Bits
    "stop",         // Stop
    "number_single",  // Single
    "print_fit",    // Fit
    "subscript",    // Subscript
    "using_number",    // UsingNumber
    "using_exponent",  // UsingExponent
    "using_single",    // UsingSingle
    "turns",        // Turns
    "sine",         // Sine
    "sin",          // Sin
    "cos",          // Cos
    "tan",          // Tan
    "atn",          // Atn
    "log",          // Log
    "exp",          // Exp
    "round_millionths",  // Round
    "run_error",    // RunError
    "file_position",  // FilePosition
    "eof",          // EndOfFile
    "lof",          // FileLength
    "loc",          // FileBlocks
    "input_keys",   // Keys
    "file_chars",   // FileChars
    "radix_text",   // Radix
    "rnd",          // Random
    "chain",        // Chain
    "file_field",   // FileItem
    "screen_read",  // ScreenRead
    "drawing",      // Drawing
    "sound",        // Sound
    "view_print",   // ViewPrint
    "play",         // Play
    "draw",         // Draw
    "paint",        // Paint
    "key_trap",        // KeyTrap
    "timer_trap",      // TimerTrap
    "record_put",   // RecordPut
    "record_get",   // RecordGet
    "record_text",  // RecordText
    "record_set",   // RecordSet
    "record_mki",   // RecordMki
    "record_cvi",   // RecordCvi
    "record_mks",   // RecordMks
    "record_cvs",   // RecordCvs
    "record_mkd",   // RecordMkd
    "record_cvd",   // RecordCvd
    "single_bits",  // SingleBits
    "double_bits",  // DoubleBits
    "rnd_seed",     // RandomSeed
    "file_close",   // FileClose
    "file_append",  // FileAppend
    "record_part",  // RecordPart
    "text_set",     // TextSet
    "power_real",   // PowerReal
    "printer_character",  // PrinterCharacter
    "circle_arc",   // CircleArc
    "viewport",     // Viewport
    "paint_tile",   // PaintTile
    "varptr",       // MacroVariable
    "draw_paint",   // DrawPaint
    "draw_no_paint",  // DrawNoPaint
    "view_locate",  // ViewLocate
    "view_fit",     // ViewFit
    "width",        // Width
    "color",        // Color
    "palette",      // Palette
    "division_zero",  // DivisionZero
    "cls",          // Cls
};
static_assert(std::size(kHelperFiles) == kHelperCount, "one source file per helper");

constexpr size_t IndexOf(Helper helper) { return static_cast<size_t>(helper); }

// The position of a file's text in kHelperSources (its size when absent).
constexpr size_t SourceIndexOf(std::string_view file) {
  size_t i = 0;
  while (i < std::size(kHelperSources) && kHelperSources[i].file != file) ++i;
  return i;
}

constexpr bool EveryHelperHasItsSource() {
  for (std::string_view file : kHelperFiles)
    if (SourceIndexOf(file) == std::size(kHelperSources)) return false;
  return true;
}
static_assert(EveryHelperHasItsSource(), "a helper's source is missing from converter/extend/helpers");

std::string_view CodeOf(Helper helper) { return kHelperSources[SourceIndexOf(kHelperFiles[IndexOf(helper)])].code; }

// The label line of a helper's code, without its line end ("TAVO_INT:").
std::string_view LabelOf(Helper helper) {
  std::string_view code = CodeOf(helper);
  return code.substr(0, code.find('\n'));
}

// The helpers a helper calls.
struct HelperCalls {
  Helper helper;
  Helper calls[4];
  size_t count;
};
constexpr HelperCalls kHelperCalls[] = {
    {Helper::Int, {Helper::Fix}, 1},
    {Helper::Bits, {Helper::Fix}, 1},
    {Helper::Single, {Helper::Fix, Helper::NumberText}, 2},
    {Helper::RunError, {Helper::Stop}, 1},
    {Helper::UsingNumber, {Helper::UsingSingle}, 1},
    {Helper::UsingExponent, {Helper::UsingSingle}, 1},
    {Helper::Turns, {Helper::Fix}, 1},
    {Helper::Sine, {Helper::Fix}, 1},
    {Helper::Sin, {Helper::Turns, Helper::Sine, Helper::Round}, 3},
    {Helper::Cos, {Helper::Turns, Helper::Sine, Helper::Round}, 3},
    {Helper::Tan, {Helper::Turns, Helper::Sine, Helper::Round}, 3},
    {Helper::Atn, {Helper::Round}, 1},
    {Helper::Log, {Helper::Round, Helper::RunError}, 2},
    {Helper::EndOfFile, {Helper::FilePosition}, 1},
    {Helper::FileLength, {Helper::FilePosition}, 1},
    {Helper::FileBlocks, {Helper::FilePosition, Helper::Fix}, 2},
    {Helper::Radix, {Helper::Fix, Helper::RunError}, 2},
    {Helper::Random, {Helper::Fix, Helper::SingleBits}, 2},
    {Helper::Chain, {Helper::RunError}, 1},
    {Helper::Draw, {Helper::Drawing}, 1},
    {Helper::Paint, {Helper::Drawing}, 1},
    // MKI$, MKS$ and CVS round and split through FIX; GET and PUT round the
    // record number and stop at a bad one.
    {Helper::RecordMki, {Helper::Fix}, 1},
    {Helper::RecordMks, {Helper::Fix, Helper::SingleBits}, 2},
    {Helper::RecordCvs, {Helper::Fix}, 1},
    {Helper::RecordGet, {Helper::Fix, Helper::Stop}, 2},
    {Helper::RecordPut, {Helper::Fix, Helper::Stop}, 2},
    {Helper::RecordMkd, {Helper::Fix, Helper::DoubleBits}, 2},
    {Helper::RecordCvd, {Helper::Fix}, 1},
    {Helper::SingleBits, {Helper::Fix}, 1},
    {Helper::DoubleBits, {Helper::Fix}, 1},
    {Helper::RandomSeed, {Helper::SingleBits, Helper::DoubleBits, Helper::Bits}, 3},
    {Helper::PowerReal, {Helper::Power, Helper::Log, Helper::Exp, Helper::Fix}, 4},
    {Helper::CircleArc, {Helper::Cos, Helper::Sin, Helper::RunError}, 3},
    {Helper::Viewport, {Helper::Drawing, Helper::RunError}, 2},
    {Helper::PaintTile, {Helper::Paint, Helper::RunError}, 2},
    {Helper::DrawPaint, {Helper::Draw, Helper::Paint}, 2},
    {Helper::DrawNoPaint, {Helper::Draw}, 1},
    {Helper::ViewLocate, {Helper::ViewPrint, Helper::RunError}, 2},
    {Helper::ViewFit, {Helper::ViewPrint, Helper::Fit}, 2},
    {Helper::Width, {Helper::RunError}, 1},
    {Helper::Color, {Helper::RunError}, 1},
    {Helper::Palette, {Helper::RunError}, 1},
    // 0 to a negative power (PowerReal reaches it through Power too).
    {Helper::Power, {Helper::DivisionZero}, 1},
};

// Every label line of a helper's code: its first line, and those of the
// further routines and jump targets a family's file holds.
void EnterLabels(Helper helper) {
  std::string_view code = CodeOf(helper);
  while (!code.empty()) {
    size_t end = code.find('\n');
    std::string_view line = code.substr(0, end);
    if (line.starts_with("TAVO_") && line.ends_with(':')) EnterName(line);
    code = end == std::string_view::npos ? std::string_view() : code.substr(end + 1);
  }
}

// Marks the helper and, once, the helpers it calls (their labels entered
// first, as the label list has always had FIX before INT).
void MarkHelperUsed(Helper helper) {
  bool& used = Extend().helperUsed[IndexOf(helper)];
  if (used) return;
  used = true;
  for (const HelperCalls& row : kHelperCalls)
    if (row.helper == helper)
      for (size_t i = 0; i < row.count; ++i) MarkHelperUsed(row.calls[i]);
  EnterLabels(helper);
}

// The helpers that can stop at a GW-BASIC error and so need the line.
bool ReportsErrors(Helper helper) {
  return helper == Helper::Log || helper == Helper::Radix || helper == Helper::Chain || helper == Helper::PowerReal;
}

// Whether the lines of a helper's text marked with this letter ("~A
// code") are written for this program.
bool FeatureUsed(char feature) {
  const ExtendState& state = Extend();
  switch (feature) {
    case 'A': return state.arcsDrawn;
    case 'V': return state.graphicsViewUsed;
    default: return false;
  }
}

// A helper's code with its feature lines kept (without their mark) or
// dropped.
void AppendCode(std::string& text, std::string_view code) {
  while (!code.empty()) {
    size_t end = code.find('\n');
    std::string_view line = code.substr(0, end == std::string_view::npos ? code.size() : end + 1);
    code.remove_prefix(line.size());
    if (line.size() >= 2 && line[0] == '~') {
      if (!FeatureUsed(line[1])) continue;
      line.remove_prefix(2);
    }
    text += line;
  }
}

}  // namespace

std::string UsedHelpersText() {
  std::string text;
  for (size_t i = 0; i < kHelperCount; ++i)
    if (Extend().helperUsed[i]) AppendCode(text, CodeOf(static_cast<Helper>(i)));
  return text;
}

void UseHelper(Helper helper) { MarkHelperUsed(helper); }

// GW-BASIC names the line by its number: no leading zeros.
void NoteProgramLine(const char* number) {
  std::string_view digits(number);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  Extend().lineNumber = digits;
}

void WriteRunError(const char* message) {
  if (RaisesTrappedErrors()) return RaiseError(std::to_string(ErrorCodeOf(message)));
  WriteFormat("TAVO_E$ = \"%s in %s\"\n", message, Extend().lineNumber.c_str());
  CallHelper(Helper::Stop);
}

void CallHelper(Helper helper) {
  if (ReportsErrors(helper)) WriteFormat("TAVO_R$ = \"%s\"\n", Extend().lineNumber.c_str());
  CheckHelperArgument(helper);
  MarkHelperUsed(helper);
  std::string_view label = LabelOf(helper);
  WriteFormat("GOSUB %.*s\n", static_cast<int>(label.size()), label.data());
}

void CallHelperEntry(Helper helper, std::string_view label) {
  MarkHelperUsed(helper);
  WriteFormat("GOSUB %.*s\n", static_cast<int>(label.size()), label.data());
}

void ApplyHelperFunction(Helper helper, const char* x) {
  WriteFormat("TAVO_X@ = %s\n", x);
  CallHelper(helper);
  // An operation, not a copy: pass 2 must not put TAVO_Y@ in the place of
  // x, since a later call changes TAVO_Y@.
  WriteFormat("%s = TAVO_Y@ + 0\n", x);
}

}  // namespace pass1
