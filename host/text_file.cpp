#include "host/text_file.h"

namespace host {

bool TextReader::Open(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "rb");
  ended_ = false;
  pending_ = -1;
  return file_ != nullptr;
}

void TextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// The next character of the text, with CR LF folded into LF and Ctrl-Z as end.
int TextReader::NextChar() {
  if (ended_ || file_ == nullptr) return EOF;
  int c;
  if (pending_ >= 0) {
    c = pending_;
    pending_ = -1;
  } else {
    c = std::getc(file_);
  }
  if (c == 0x1A || c == EOF) {
    ended_ = true;
    return EOF;
  }
  if (c == '\r') {
    int next = std::getc(file_);
    if (next == '\n') return '\n';
    if (next != EOF) pending_ = next;
  }
  return c;
}

bool TextReader::ReadLine(std::string& line, size_t maxChars) {
  line.clear();
  while (line.size() < maxChars) {
    int c = NextChar();
    if (c == EOF) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

bool TextWriter::Create(const std::string& path) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  failed_ = false;
  return file_ != nullptr;
}

void TextWriter::Write(std::string_view text) {
  if (file_ == nullptr) return;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    if (i > start && std::fwrite(text.data() + start, 1, i - start, file_) != i - start) failed_ = true;
    if (std::fwrite("\r\n", 1, 2, file_) != 2) failed_ = true;
    start = i + 1;
  }
  if (start < text.size() &&
      std::fwrite(text.data() + start, 1, text.size() - start, file_) != text.size() - start)
    failed_ = true;
}

bool TextWriter::Close() {
  if (file_ == nullptr) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace host
