#include "host/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace host {

std::FILE* OpenRegularFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

bool OutputPlaceIsFree(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return true;
  if (S_ISDIR(info.st_mode)) return false;
  return !S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

void RemoveStaleOutput(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !OutputPlaceIsFree(path)) return;
  ::unlink(path.c_str());
}

bool TextReader::Open(const std::string& path) {
  Close();
  file_ = OpenRegularFile(path);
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
  file_ = OutputPlaceIsFree(path) ? std::fopen(path.c_str(), "wb") : nullptr;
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
