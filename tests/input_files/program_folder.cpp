/*
 * Reads and writes a text notation for drive contents, and gathers each test program with the
 * companion files beside it. ReadFolder splits a source into its programs and sends the .setup and
 * .files texts through ParseDriveFiles, which leaves each item to ParseItem. PutDriveFiles and
 * DriveFilesOf carry the same name-to-file map to and from a real directory. CompareDriveFiles
 * reports differences in the notation itself, so control bytes stay readable in a test failure.
 */
#include "tests/input_files/program_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/support/golden_folder.h"

namespace tavoc::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNextProgram = "REM ---- next program ----";

// The cast matters: the <cctype> functions are undefined for negative values, which bytes above
// 127 become where char is signed.
bool HexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Expects a character that HexDigit accepted. 'F' is lowered to 'f', and 'f' - 'a' + 10 gives 15.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// One item of a file line at `at`: a quoted text or a hex byte, then an
// optional *N. False on anything else.
bool ParseItem(const std::string& line, size_t& at, std::string& out) {
  // Collected apart from `out` so that *N repeats this item alone and a failed item adds nothing.
  // On failure `at` stays where reading stopped, which the caller turns into a column.
  std::string item;
  if (line[at] == '"') {
    ++at;
    for (;;) {
      if (at >= line.size()) return false;
      char c = line[at++];
      if (c == '"') break;
      if (c != '\\') {
        item.push_back(c);
        continue;
      }
      if (at >= line.size()) return false;
      char escape = line[at++];
      switch (escape) {
        case 'r': item.push_back('\r'); break;
        case 'n': item.push_back('\n'); break;
        case 't': item.push_back('\t'); break;
        case '0': item.push_back('\0'); break;
        case '\\': item.push_back('\\'); break;
        case '"': item.push_back('"'); break;
        case 'x':
          // Both digits must be present before either is read. \x41 gives 4 * 16 + 1 = 65, the
          // letter A.
          if (at + 1 >= line.size() || !HexDigit(line[at]) || !HexDigit(line[at + 1])) return false;
          item.push_back(static_cast<char>(HexValue(line[at]) * 16 + HexValue(line[at + 1])));
          at += 2;
          break;
        default: return false;
      }
    }
  } else if (at + 1 < line.size() && HexDigit(line[at]) && HexDigit(line[at + 1])) {
    item.push_back(static_cast<char>(HexValue(line[at]) * 16 + HexValue(line[at + 1])));
    at += 2;
  } else {
    return false;
  }
  int copies = 1;
  // The '*' has to touch the item, since a space ends it. 00*3 appends three zero bytes, *0
  // appends nothing, and a '*' without digits is an error.
  if (at < line.size() && line[at] == '*') {
    ++at;
    size_t digits = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (digits == at) return false;
    copies = std::stoi(line.substr(digits, at - digits));
  }
  for (int i = 0; i < copies; ++i) out += item;
  return true;
}

// A final newline adds no empty line, but empty lines inside the text are kept: "a\n\nb\n" gives
// "a", "" and "b". ReadFolder relies on this to pair the n-th key line with the n-th program.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

}  // namespace

// One malformed line discards the whole result. `error` is written only on failure, so the caller
// must pass a string that starts empty to tell success from failure.
DriveFiles ParseDriveFiles(const std::string& text, std::string* error) {
  DriveFiles files;
  int number = 0;
  for (const std::string& line : Lines(text)) {
    // Counted before comments and empty lines are skipped, so messages give the line's real
    // position in the text.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // The first " = " splits the line, so the same characters inside a quoted text do no harm. An
    // empty file is written as NAME = "".
    size_t equal = line.find(" = ");
    if (equal == std::string::npos) {
      *error = "line " + std::to_string(number) + ": no \" = \"";
      return {};
    }
    std::istringstream head(line.substr(0, equal));
    std::string name, flag;
    head >> name >> flag;
    DriveFile file;
    file.readOnly = flag == "readonly";
    if (!flag.empty() && !file.readOnly) {
      *error = "line " + std::to_string(number) + ": unknown flag " + flag;
      return {};
    }
    size_t at = equal + 3;
    while (at < line.size()) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      if (!ParseItem(line, at, file.contents)) {
        *error = "line " + std::to_string(number) + ": bad item at column " + std::to_string(at + 1);
        return {};
      }
    }
    // A later line with the same name replaces the earlier one.
    files[name] = file;
  }
  return files;
}

// Puts the whole contents into one quoted text, one line per file in name order. The bytes 41 0D
// 1A become "A\r\x1A"; a tab has no case of its own and comes out as \x09, which ParseItem reads
// back as the same byte.
std::string FormatDriveFiles(const DriveFiles& files) {
  std::string text;
  for (const auto& [name, file] : files) {
    text += name + (file.readOnly ? " readonly" : "") + " = \"";
    for (char c : file.contents) {
      // Without the cast, F0 would be negative where char is signed, and %02X would print
      // FFFFFFF0.
      auto byte = static_cast<unsigned char>(c);
      switch (c) {
        case '\r': text += "\\r"; break;
        case '\n': text += "\\n"; break;
        case '\0': text += "\\0"; break;
        case '\\': text += "\\\\"; break;
        case '"': text += "\\\""; break;
        default:
          if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(c);
          } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
          }
      }
    }
    text += "\"\n";
  }
  return text;
}

void PutDriveFiles(const fs::path& directory, const DriveFiles& files) {
  for (const auto& [name, file] : files) {
    fs::path path = directory / name;
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the contents are written before
    // chmod takes the write permission away.
    std::ofstream(path, std::ios::binary) << file.contents;
    if (file.readOnly) chmod(path.c_str(), 0444);
  }
}

DriveFiles DriveFilesOf(const fs::path& directory, const std::vector<std::string>& skip) {
  DriveFiles files;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    // Names are relative to `directory`, so they match the keys that PutDriveFiles started from,
    // and `skip` must use the same form.
    std::string name = fs::relative(entry.path(), directory).string();
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    DriveFile file;
    file.contents = ReadFileText(entry.path());
    struct stat info;
    // Tests the owner's write bit, which the mode 0444 set by PutDriveFiles clears.
    file.readOnly = stat(entry.path().c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
    files[name] = file;
  }
  return files;
}

std::string ProgramSourceName(size_t index) {
  return index == 0 ? "PROG.TAV" : "PROG" + std::to_string(index + 1) + ".TAV";
}

std::string CompareDriveFiles(const DriveFiles& expected, const DriveFiles& actual) {
  std::string report;
  // This pass finds missing and differing files; the second only has to look for names that
  // `expected` lacks.
  for (const auto& [name, file] : expected) {
    auto found = actual.find(name);
    if (found == actual.end()) {
      report += name + ": missing\n";
    } else if (found->second.contents != file.contents || found->second.readOnly != file.readOnly) {
      report += name + ": expected " + FormatDriveFiles({{name, file}}) + "   actual   " +
                FormatDriveFiles({{name, found->second}});
    }
  }
  for (const auto& [name, file] : actual) {
    if (expected.find(name) == expected.end()) report += name + ": not expected: " + FormatDriveFiles({{name, file}});
  }
  return report;
}

std::vector<FolderProgram> ReadFolder(const fs::path& folder) {
  std::vector<FolderProgram> programs;
  for (const fs::path& path : SourcesIn({folder})) {
    FolderProgram program;
    program.path = path;
    program.name = path.stem().string();
    std::string source;
    for (const std::string& line : Lines(ReadFileText(path))) {
      // The separator goes into neither program, and k separators give k + 1 sources. Options and
      // the DOSBox mark belong to the file as a whole, whichever program holds the remark.
      if (line == kNextProgram) {
        program.sources.push_back(source);
        source.clear();
        continue;
      }
      source += line + "\n";
      if (line.rfind("REM OPTIONS:", 0) == 0) {
        // 12 is the length of "REM OPTIONS:". Words add up over several such lines, each kept
        // once.
        std::istringstream words(line.substr(12));
        std::string word;
        while (words >> word) {
          if (std::find(program.options.begin(), program.options.end(), word) == program.options.end())
            program.options.push_back(word);
        }
      }
      if (line == "REM DOSBOX") program.dosbox = true;
    }
    program.sources.push_back(source);
    fs::path keys = fs::path(path).replace_extension(".keys");
    if (fs::exists(keys)) program.keys = Lines(ReadFileText(keys));
    // Programs without a key line get "", and lines beyond the last program are dropped.
    program.keys.resize(program.sources.size());
    program.expect = ReadFileText(fs::path(path).replace_extension(".expect"));
    std::string error;
    fs::path setup = fs::path(path).replace_extension(".setup");
    // Both parses share `error`. As success leaves it alone, a good .files text does not hide a
    // bad .setup line; if both are bad, the .files message remains.
    if (fs::exists(setup)) program.setup = ParseDriveFiles(ReadFileText(setup), &error);
    fs::path files = fs::path(path).replace_extension(".files");
    program.files = fs::exists(files) ? ParseDriveFiles(ReadFileText(files), &error) : program.setup;
    program.error = error;
    programs.push_back(program);
  }
  return programs;
}

}  // namespace tavoc::testing
