/*
 * Splits the typed argument into the parts the driver checks and enters, and derives the other
 * three file names once the input has been found.
 */
#include "converter/driver/file_set.h"

#include "host/file_names.h"

namespace gwtrans {

SplitName SplitArgument(const std::string& argument) {
  SplitName split;
  size_t slash = argument.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  split.directory = argument.substr(0, start);
  std::string last = argument.substr(start);
  // Only the part after the last slash is searched, so "a.b/test" gives "a.b/", "test" and an
  // empty extension, which the driver refuses.
  size_t dot = last.rfind('.');
  if (dot == std::string::npos) {
    split.name = last;
  } else {
    split.name = last.substr(0, dot);
    split.extension = last.substr(dot);
  }
  return split;
}

std::string DirectoryToEnter(const std::string& directory) {
  std::string path = directory;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

ConverterFileSet FileSetFor(const std::string& input) {
  ConverterFileSet files;
  files.input = input;
  files.labels = host::DerivedName(input, "LBL");
  files.intermediate = host::DerivedName(input, "TMP");
  files.output = host::DerivedName(input, "TAV");
  return files;
}

}  // namespace gwtrans
