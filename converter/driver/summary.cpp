#include "converter/driver/summary.h"

#include <cstdio>
#include <string_view>

#include "host/text_file.h"

namespace gwtrans {

namespace {

// pass 2 copies a GW-BASIC line into REM lines of at most this many
// characters; with EXTEND into shorter ones that tavoc accepts.
constexpr size_t kSourceCopyPiece = 127;
constexpr size_t kExtendedSourceCopyPiece = 70;

// Calls `line` for every text line of the file (DOS text: CR LF or LF, up to
// a Ctrl-Z), without its line end. False when the file cannot be read.
template <typename LineFunction>
bool ForEachLine(const std::string& name, LineFunction line) {
  std::string text;
  if (!host::ReadTextBytes(name, text)) return false;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      line(rest);
      break;
    }
    // A CR right before the LF is part of the line end; a lone CR is text.
    line(rest.substr(0, end > 0 && rest[end - 1] == '\r' ? end - 1 : end));
    rest.remove_prefix(end + 1);
  }
  return true;
}

bool IsSyntaxErrorLine(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > 0 && digits + 1 < line.size() && line[digits] == ':' && line[digits + 1] == ' ';
}

bool IsErrorMark(std::string_view line) { return line.size() >= 3 && line[0] == '*' && line[1] == '*' && line[2] == '*'; }

bool IsErrorLine(std::string_view line) { return IsErrorMark(line) || IsSyntaxErrorLine(line); }

// Counts the lines of NAME.TAV. The copies of the GW-BASIC source are REM
// lines that pass 2 writes after an empty line (a long source line goes on
// in further REM lines after a full piece); they are not TAVO lines.
void CountTav(const std::string& name, size_t copyPiece, ConversionSummary& summary) {
  bool afterEmpty = false, inSourceCopy = false;
  size_t copiedLength = 0;
  ForEachLine(name, [&](std::string_view line) {
    size_t start = line.find_first_not_of('\t');
    std::string_view body = start == std::string_view::npos ? std::string_view() : line.substr(start);
    if (body.find_first_not_of(' ') == std::string::npos) {
      afterEmpty = true;
      return;
    }
    bool isRem = body.size() >= 4 && body[0] == 'R' && body[1] == 'E' && body[2] == 'M' &&
                 (body[3] == ' ' || body[3] == '\t');
    bool continuation = inSourceCopy && copiedLength == copyPiece && isRem;
    inSourceCopy = (afterEmpty && isRem) || continuation;
    afterEmpty = false;
    if (inSourceCopy) {
      copiedLength = body.size() - 4;
      return;
    }
    if (IsErrorLine(body)) return;
    if (body[0] == '*')
      ++summary.warningLines;
    else
      ++summary.tavoLines;
  });
}

void CountTmpErrors(const std::string& name, ConversionSummary& summary) {
  ForEachLine(name, [&](std::string_view line) {
    if (IsSyntaxErrorLine(line)) ++summary.syntaxErrors;
    else if (IsErrorMark(line)) ++summary.unsupportedLines;
  });
}

std::string Format(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

ConversionSummary CountConversion(const ConverterFileSet& files, bool extend) {
  ConversionSummary summary;
  ForEachLine(files.input, [&](std::string_view) { ++summary.sourceLines; });
  CountTav(files.output, extend ? kExtendedSourceCopyPiece : kSourceCopyPiece, summary);
  CountTmpErrors(files.intermediate, summary);
  return summary;
}

std::string SummaryText(const ConversionSummary& summary, const ConverterFileSet& files,
                        const OptionState& options, const std::string& shownOutput) {
  const long errors = summary.syntaxErrors + summary.unsupportedLines;
  std::string text = "Conversion of " + files.input + " finished:\n";
  text += Format("  GW-BASIC lines read    %6ld\n", summary.sourceLines);
  text += Format("  TAVO lines written     %6ld\n", summary.tavoLines);
  if (options.warnings == "NOWARNINGS")
    text += "  warning lines          not written (NOWARNINGS)\n";
  else
    text += Format("  warning lines          %6ld\n", summary.warningLines);
  text += Format("  error lines            %6ld", errors);
  text += Format("  (syntax errors: %ld, ", summary.syntaxErrors);
  text += Format("unsupported: %ld)", summary.unsupportedLines);
  if (options.errors == "NOERRORS") text += ", not written (NOERRORS)";
  text += "\n";
  text += "Output: " + shownOutput + "\n";
  return text;
}

}  // namespace gwtrans
