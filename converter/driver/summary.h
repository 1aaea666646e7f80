// The summary gwtrans prints after a successful conversion: what of it
// needs the user's attention, counted in the files of the conversion.
#pragma once

#include <string>

#include "converter/driver/file_set.h"
#include "converter/driver/options.h"

namespace gwtrans {

struct ConversionSummary {
  long sourceLines = 0;   // the text lines of NAME.BAS
  long tavoLines = 0;     // lines of NAME.TAV that are TAVO source: statements, labels, comments
  long warningLines = 0;  // "*" lines of NAME.TAV
  // The error lines of NAME.TMP, which pass 2 writes into NAME.TAV unless
  // NOERRORS drops them: "n: Syntax error" lines of the parser and "***"
  // lines for what TAVO cannot take (statements and functions it lacks,
  // string constants it cannot hold).
  long syntaxErrors = 0;
  long unsupportedLines = 0;
};

// Counts NAME.BAS, NAME.TMP and NAME.TAV (in the current directory) after
// both passes succeeded and before the temporary files are deleted.
// `extend`: NAME.TAV was written with EXTEND, whose copies of long GW-BASIC
// lines come in shorter REM pieces.
ConversionSummary CountConversion(const ConverterFileSet& files, bool extend = false);

// The summary as plain lines; `shownOutput` is the output's name as the user
// finds it (with the directory the input was given with).
std::string SummaryText(const ConversionSummary& summary, const ConverterFileSet& files,
                        const OptionState& options, const std::string& shownOutput);

}  // namespace gwtrans
