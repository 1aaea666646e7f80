#include "compiler/frontend/source_reader.h"

#include <sys/stat.h>

#include <utility>

namespace tavoc {

// A directory opens for reading on the host but has no text: it is a
// source that cannot be opened, not an empty program.
bool SourceReader::OpenFile(const std::string& path) {
  fromText_ = false;
  struct stat status;
  if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return false;
  return file_.Open(path);
}

void SourceReader::OpenText(std::string text) {
  file_.Close();
  fromText_ = true;
  text_ = std::move(text);
  next_ = 0;
}

// The in-memory form reads as a DOS text file does: a CR before a LF is
// dropped and a Ctrl-Z ends the text.
bool SourceReader::ReadLine(std::string& line, size_t maxChars) {
  if (!fromText_) return file_.ReadLine(line, maxChars);
  line.clear();
  while (line.size() < maxChars && next_ < text_.size()) {
    char c = text_[next_];
    if (c == '\x1A') {
      next_ = text_.size();
      break;
    }
    ++next_;
    if (c == '\r' && next_ < text_.size() && text_[next_] == '\n') continue;
    line += c;
    if (c == '\n') break;
  }
  return !line.empty();
}

void SourceReader::Close() {
  file_.Close();
  fromText_ = false;
  text_.clear();
  next_ = 0;
}

}  // namespace tavoc
