// The golden folder of keyboard and file programs. Each NN_name.tav is
// compiled by tavoc and run by tavorun in a fresh drive C:, as a user runs
// them; beside it:
//   NN_name.expect  the screen tavorun prints at the end (required)
//   NN_name.keys    the key script, in tavorun's --keys notation
//   NN_name.setup   files put on drive C: before the run
//   NN_name.files   every file on drive C: after the run (without it: the
//                   setup files, unchanged, and nothing else)
// A source may hold several programs, each after a line
// "REM ---- next program ----": they run one after the other on the same
// drive C:, the n-th with the n-th line of the .keys file, and their screens
// follow each other in the .expect file, each ended by a line "----".
// Lines of the source may say more:
//   REM OPTIONS: E DEC   compile options
//   REM DOSBOX           the program is also run in DOSBox (label dosbox)
//
// Files are written one a line, "NAME = item item ..." or
// "NAME readonly = ...", where an item is a hex byte (0D), a quoted text
// with the escapes \r \n \t \0 \\ \" \xHH, or either followed by *N for N
// copies. Lines starting with '#' are comments.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tavoc::testing {

struct DriveFile {
  std::string contents;
  bool readOnly = false;
};
using DriveFiles = std::map<std::string, DriveFile>;

struct FolderProgram {
  std::string name;                  // NN_name
  std::vector<std::string> sources;  // the programs, in running order
  std::vector<std::string> options;  // tavoc options
  std::vector<std::string> keys;     // one key script per program ("" none)
  std::string expect;
  DriveFiles setup;
  DriveFiles files;                  // expected after the run
  bool dosbox = false;
  std::string error;                 // a malformed .setup or .files line
  std::filesystem::path path;        // of the .tav file
};

// Test parameters print as their name.
inline void PrintTo(const FolderProgram& program, std::ostream* out) { *out << program.name; }

// Every NN_name.tav of `folder`, sorted by name.
std::vector<FolderProgram> ReadFolder(const std::filesystem::path& folder);

// The file notation, both ways. A malformed line gives `error`.
DriveFiles ParseDriveFiles(const std::string& text, std::string* error);
std::string FormatDriveFiles(const DriveFiles& files);

// Writes the files into `directory` (read-only ones without write permission).
void PutDriveFiles(const std::filesystem::path& directory, const DriveFiles& files);
// The files of `directory`, without the names in `skip`.
DriveFiles DriveFilesOf(const std::filesystem::path& directory, const std::vector<std::string>& skip);

// The file name of the n-th program (0-based): PROG.TAV, PROG2.TAV, ...
std::string ProgramSourceName(size_t index);

// Mismatches of two sets of files, one line each ("" when equal).
std::string CompareDriveFiles(const DriveFiles& expected, const DriveFiles& actual);

}  // namespace tavoc::testing
