#include "compiler/driver/command_line.h"

#include "host/file_names.h"
#include "host/text_file.h"

namespace tavoc {

namespace {

constexpr uint16_t kSmallestStack = 17;
constexpr uint16_t kDebugStack = 4000;
constexpr size_t kProjectLineLimit = 79;  // characters per project line, line end included

constexpr const char* kUsageLines[] = {
    "TAVO Version 5.00 -- the TAVO development kit compiler",
    "FORMAT:  TAVOC progname [option1[option2[optionN]]]",
    "Options:",
    "",
    "B/COM  Build COM file--64k total--Default build option",
    "B/EXE  Build EXE file--64k data/64k code)",
    "B/OBJ  Build OBJ file--call DOS LINK cmd to produce EXE",
    "DEC    Allow DECIMAL MATH (+/-999999999999.99999)",
    "C      NO PAUSE after compiler errors  (Default: PAUSE after errors)",
    "D      Send compiler msgs to DISK: progname.LST  (Default: Send msgs to screen)",
    "E      EXTENDED MATH--16/32bit integers (Default: Allow only 16bit integers)",
    "L      LIST ALL source lines during compile  (Default: List only errors)",
    "LIB=x  Libraries to be used when linking with B/OBJ option)",
    "LNK=x  Path of DOS LINK.EXE program (only used with B/OBJ option)",
    "OBJ=x  Additional '.OBJ' files to link (only used with B/OBJ option)",
    "P      Send compiler msgs to PRINTER  (Default: Send msgs to screen)",
    "S      Create SYMBOL TABLE file: progname.SYM  (Default: No SYMBOL TABLE FILE)",
    "STK=n  Stack size in bytes (only valid with B/EXE or B/OBJ options)",
    "X      Create DEBUG information  (Default: No DEBUG information is created)",
    "",
    "For example:  to compile program 'DEMO.TAV' with options 'L' and 'S'",
    "you could enter:  'TAVOC DEMO L S'   <or>  'TAVOC DEMO.TAV L S'",
    "The executable file created will be called 'DEMO.COM'",
};

// The low 16 bits of the number a text starts with (as atoi reads it:
// blanks, a sign, digits; 0 when there are none).
uint16_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint16_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
  }
  return negative ? static_cast<uint16_t>(-value) : value;
}

// An option's text value without double quotes and line-end characters,
// cut to the longest text kept.
std::string OptionText(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (c != '"' && c != '\r' && c != '\n') text += c;
  }
  if (text.size() > kOptionTextLimit) text.resize(kOptionTextLimit);
  return text;
}

// The single-word options and the flag or value each sets.
struct WordOption {
  std::string_view word;
  uint16_t CompileOptions::*field;
  uint16_t value;
};
constexpr WordOption kWordOptions[] = {
    {"C", &CompileOptions::PauseAfterErrors, 0}, {"L", &CompileOptions::ListAll, 1},
    {"S", &CompileOptions::SymbolFile, 1},       {"P", &CompileOptions::PrinterListing, 1},
    {"D", &CompileOptions::DiskListing, 1},      {"X", &CompileOptions::DebugInfo, 1},
    {"E", &CompileOptions::ExtendedMath, 1},     {"B/COM", &CompileOptions::OutputKind, kOutputCom},
    {"B/EXE", &CompileOptions::OutputKind, kOutputExe},
    {"B/OBJ", &CompileOptions::OutputKind, kOutputObj},
};

// The project-file keys that take a number.
struct NumberKey {
  std::string_view key;
  uint16_t CompileOptions::*field;
};
constexpr NumberKey kNumberKeys[] = {
    {"STK=", &CompileOptions::StackRequest}, {"SRC=", &CompileOptions::ListAll},
    {"PRT=", &CompileOptions::PrinterListing}, {"SYM=", &CompileOptions::SymbolFile},
    {"DBG=", &CompileOptions::DebugInfo},    {"MTH=", &CompileOptions::ExtendedMath},
    {"DEC=", &CompileOptions::DecimalMath},
};

// The keys (command line and project file) that take a text.
struct TextKey {
  std::string_view key;
  std::string CompileOptions::*field;
};
constexpr TextKey kTextKeys[] = {
    {"LIB=", &CompileOptions::LinkLibraries},
    {"OBJ=", &CompileOptions::ExtraObjects},
    {"LNK=", &CompileOptions::LinkerPath},
};

}  // namespace

std::string UsageText() {
  std::string text;
  for (const char* line : kUsageLines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string InvalidOptionMessage(std::string_view argument) {
  return "      ** E022 Invalid Option: " + host::ToUpperAscii(argument) + " -- Compile Terminated\n";
}

// Options are tested in a fixed order and the first match wins. Text values
// keep the letter case they were typed in: they are host paths.
bool ApplyOption(CompileOptions& options, std::string_view argument) {
  std::string upper = host::ToUpperAscii(argument);
  for (const WordOption& option : kWordOptions) {
    if (upper == option.word) {
      options.*option.field = option.value;
      return true;
    }
  }
  std::string_view prefix = std::string_view(upper).substr(0, 4);
  if (prefix == "LIB=") {
    options.LinkLibraries = OptionText(argument.substr(4));
    return true;
  }
  if (prefix == "OBJ=") {
    options.ExtraObjects = OptionText(argument.substr(4));
    return true;
  }
  if (prefix == "STK=") {
    uint16_t value = LeadingNumber(argument.substr(4));
    if (static_cast<int16_t>(value) < static_cast<int16_t>(kSmallestStack)) return false;
    options.StackRequest = value;
    return true;
  }
  if (prefix == "LNK=") {
    options.LinkerPath = OptionText(argument.substr(4));
    return true;
  }
  if (upper.compare(0, 3, "DEC") == 0) {
    options.DecimalMath = 1;
    return true;
  }
  return false;
}

void ReadProjectFile(const std::string& path, CompileOptions& options) {
  host::TextReader reader;
  if (!reader.Open(path)) return;
  std::string line;
  if (!reader.ReadLine(line, kProjectLineLimit) || line.empty() || line[0] != '4') return;

  // Each line needs its line end within the characters read; the first that
  // has none ends the reading and is not used.
  while (reader.ReadLine(line, kProjectLineLimit) && line.back() == '\n') {
    line.pop_back();
    std::string_view key = std::string_view(line).substr(0, 4);
    size_t equals = line.find('=');
    std::string_view value =
        equals == std::string::npos ? std::string_view() : std::string_view(line).substr(equals + 1);
    for (const TextKey& text : kTextKeys) {
      if (key == text.key) {
        options.*text.field = std::string(value.substr(0, kOptionTextLimit));
      }
    }
    for (const NumberKey& number : kNumberKeys) {
      if (key == number.key) options.*number.field = LeadingNumber(value);
    }
    // Only the three output kinds there are; another number would lay out
    // the data for one kind and write another.
    if (key == "BLD=") {
      uint16_t kind = LeadingNumber(value);
      if (kind <= kOutputObj) options.OutputKind = kind;
    }
  }
}

void DeriveStackSize(CompileOptions& options) {
  if (options.DebugInfo) {
    options.StackSize = options.StackRequest > kDebugStack ? options.StackRequest : kDebugStack;
  } else if (options.StackRequest > 16) {
    options.StackSize = options.StackRequest;
  }
}

}  // namespace tavoc
