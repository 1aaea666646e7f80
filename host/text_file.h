// DOS-convention text files: lines may end in LF or CR LF when read (the CR
// is dropped, so a line end is one character) and a Ctrl-Z ends the file;
// lines are written with CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/output_file.h"

namespace host {

// Opens `path` for reading ("rb") when it is a regular file; nullptr for
// anything else, without waiting on it: a FIFO would block for ever and a
// device such as /dev/zero never ends.
std::FILE* OpenRegularFile(const std::string& path);

// The whole of a regular file as DOS text, as TextReader reads it: CR LF
// folded into LF (a lone CR stays), nothing from the first Ctrl-Z on. False
// when it cannot be opened or is not a regular file.
bool ReadWholeText(const std::string& path, std::string& text);
// The same with the line ends as they are in the file (CR LF stays).
bool ReadTextBytes(const std::string& path, std::string& text);

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader() { Close(); }

  // False when `path` cannot be opened or is not a regular file.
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

  // Creates the file through OutputFile: kFree when it is open; otherwise
  // nothing was written and what is in its place stays.
  OutputPlace Create(const std::string& path, const InputFiles& inputs = {});
  bool IsOpen() const { return file_.IsOpen(); }
  // The input a kIsInput refusal named.
  const std::string& ClashingInput() const { return file_.ClashingInput(); }
  // Writes text, turning every '\n' into CR LF.
  void Write(std::string_view text);
  // From now on the text collects in memory and goes to the file in large
  // blocks and at Close: many short writes cost little. Only for a program
  // that never exits with this file open (what is collected would be lost).
  void CollectWrites() { collecting_ = true; }
  // Closes the file; false when any write failed.
  bool Close() {
    WriteCollected();
    return file_.Close();
  }
  // Closes and removes the file: one cut short must not pass for whole.
  void Discard() {
    collectedSize_ = 0;
    file_.Discard();
  }

 private:
  void WriteCollected();

  OutputFile file_;
  std::string converted_;  // the text of the last Write with CR LF line ends
  bool collecting_ = false;
  std::string collected_;  // written text not yet handed to the file (CollectWrites) ...
  size_t collectedSize_ = 0;  // ... in its first collectedSize_ bytes
};

}  // namespace host
