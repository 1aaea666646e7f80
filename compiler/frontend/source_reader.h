// The source text, read line by line as fgets reads a DOS text file: from a
// file, or from text held in memory (tests compile without touching disk).
#pragma once

#include <string>

#include "host/text_file.h"

namespace tavoc {

class SourceReader {
 public:
  bool OpenFile(const std::string& path);
  // Reads `text` instead of a file; CR LF and a Ctrl-Z end as in a file.
  void OpenText(std::string text);
  bool IsOpen() const { return fromText_ || file_.IsOpen(); }

  // The next piece of a line: at most `maxChars` characters, stopping after
  // a line end, which is kept as '\n'. False at end of the source.
  bool ReadLine(std::string& line, size_t maxChars);
  void Close();

 private:
  host::TextReader file_;
  bool fromText_ = false;
  std::string text_;
  size_t next_ = 0;
};

}  // namespace tavoc
