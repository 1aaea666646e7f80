// The file names of one conversion.
#pragma once

#include <string>

namespace gwtrans {

// The argument split into its directory (with its trailing "/"), name and
// extension (with its dot): "src/test.bas" gives "src/", "test", ".bas".
struct SplitName {
  std::string directory;
  std::string name;
  std::string extension;
};

SplitName SplitArgument(const std::string& argument);

// The directory to change to for a directory part: without its trailing
// "/", except that the root stays "/".
std::string DirectoryToEnter(const std::string& directory);

// The four files of a conversion, without directory: they are used after
// the driver has changed into the input file's directory. The derived
// names keep the letter case of the input's extension.
struct ConverterFileSet {
  std::string input;         // NAME.BAS, as found
  std::string labels;        // NAME.LBL
  std::string intermediate;  // NAME.TMP
  std::string output;        // NAME.TAV
};

ConverterFileSet FileSetFor(const std::string& input);

}  // namespace gwtrans
