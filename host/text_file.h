// DOS-convention text files: lines may end in LF or CR LF when read (the CR
// is dropped, so a line end is one character) and a Ctrl-Z ends the file;
// lines are written with CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader() { Close(); }

  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }

  // Reads the next piece of a line as fgets does: at most `maxChars`
  // characters, stopping after a line end, which is kept as '\n'.
  // Returns false at end of file (nothing read).
  bool ReadLine(std::string& line, size_t maxChars);

  void Close();

 private:
  int NextByte();
  int NextChar();
  size_t PlainRun(size_t limit) const;

  std::FILE* file_ = nullptr;
  bool ended_ = false;
  int pending_ = -1;  // a character read ahead after a lone CR
  // The file is read in blocks; buffer_[next_] to buffer_[end_ - 1] are not yet handed out.
  std::vector<char> buffer_;
  size_t next_ = 0;
  size_t end_ = 0;
};

class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter() { Close(); }

  bool Create(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Writes text, turning every '\n' into CR LF.
  void Write(std::string_view text);
  // Closes the file; false when any write failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace host
