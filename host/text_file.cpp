#include "host/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace host {

namespace {
constexpr size_t kReadBlock = 16384;  // bytes read from the file at a time
}  // namespace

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

bool ReadTextBytes(const std::string& path, std::string& text) {
  text.clear();
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) return false;
  struct stat info;
  size_t expected = ::fstat(::fileno(file), &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // One read of the size the file has, then on until the end in case it grew.
  size_t size = 0;
  for (size_t block = expected + 1;; block = kReadBlock) {
    text.resize(size + block);
    size_t got = std::fread(text.data() + size, 1, block, file);
    size += got;
    if (got < block) break;
  }
  std::fclose(file);
  const char* end = static_cast<const char*>(std::memchr(text.data(), 0x1A, size));
  if (end != nullptr) size = static_cast<size_t>(end - text.data());
  text.resize(size);
  return true;
}

bool ReadWholeText(const std::string& path, std::string& text) {
  if (!ReadTextBytes(path, text)) return false;
  const size_t size = text.size();
  // CR LF into LF, in place: the text between two CRs moves down in one piece.
  char* const data = text.data();
  char* out = data;
  size_t from = 0;
  while (from < size) {
    const char* cr = static_cast<const char*>(std::memchr(data + from, '\r', size - from));
    size_t stop = cr == nullptr ? size : static_cast<size_t>(cr - data);
    // A CR that an LF follows is dropped; a lone one stays.
    size_t keep = cr != nullptr && (stop + 1 >= size || data[stop + 1] != '\n') ? stop + 1 : stop;
    if (out != data + from) std::memmove(out, data + from, keep - from);
    out += keep - from;
    from = stop + (cr == nullptr ? 0 : 1);
  }
  text.resize(static_cast<size_t>(out - data));
  return true;
}

bool TextReader::Open(const std::string& path) {
  Close();
  file_ = OpenRegularFile(path);
  ended_ = false;
  pending_ = -1;
  buffer_.resize(kReadBlock);
  next_ = 0;
  end_ = 0;
  return file_ != nullptr;
}

void TextReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// The next byte of the file, or EOF; the buffer is refilled when it runs out.
int TextReader::NextByte() {
  if (next_ == end_) {
    next_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0) return EOF;
  }
  return static_cast<unsigned char>(buffer_[next_++]);
}

// The next character of the text, with CR LF folded into LF and Ctrl-Z as end.
int TextReader::NextChar() {
  if (ended_ || file_ == nullptr) return EOF;
  int c;
  if (pending_ >= 0) {
    c = pending_;
    pending_ = -1;
  } else {
    c = NextByte();
  }
  if (c == 0x1A || c == EOF) {
    ended_ = true;
    return EOF;
  }
  if (c == '\r') {
    int next = NextByte();
    if (next == '\n') return '\n';
    if (next != EOF) pending_ = next;
  }
  return c;
}

// How many of the buffered bytes, at most `limit`, are plain characters that
// go into a line unchanged: the run ends before the first CR, LF or Ctrl-Z.
size_t TextReader::PlainRun(size_t limit) const {
  if (ended_ || pending_ >= 0) return 0;
  const char* start = buffer_.data() + next_;
  size_t room = std::min(limit, end_ - next_);
  size_t run = 0;
  // Eight bytes at a time while none of them is below 1Bh (LF, CR and
  // Ctrl-Z all are): the word's bytes less 1Bh borrow into their top bit.
  constexpr uint64_t kOnes = 0x0101010101010101u, kTops = 0x8080808080808080u;
  while (run + 8 <= room) {
    uint64_t word;
    std::memcpy(&word, start + run, 8);
    if (((word - kOnes * 0x1B) & ~word & kTops) != 0) break;
    run += 8;
  }
  while (run < room && start[run] != '\n' && start[run] != '\r' && start[run] != '\x1A') ++run;
  return run;
}

bool TextReader::ReadLine(std::string& line, size_t maxChars) {
  line.clear();
  while (line.size() < maxChars) {
    // Plain characters are copied straight from the buffer; the others (and
    // the refill at the end of the buffer) go through NextChar.
    size_t run = PlainRun(maxChars - line.size());
    if (run > 0) {
      line.append(buffer_.data() + next_, run);
      next_ += run;
      continue;
    }
    int c = NextChar();
    if (c == EOF) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

OutputPlace TextWriter::Create(const std::string& path, const InputFiles& inputs) {
  return file_.Create(path, inputs);
}

namespace {
constexpr size_t kCollectedBlock = 1 << 16;  // bytes collected before they go to the file
}  // namespace

void TextWriter::WriteCollected() {
  if (collectedSize_ == 0) return;
  file_.Write(std::string_view(collected_.data(), collectedSize_));
  collectedSize_ = 0;
}

void TextWriter::Write(std::string_view text) {
  if (!file_.IsOpen() || text.empty()) return;
  // A long text is collected piece by piece.
  while (collecting_ && 2 * text.size() > kCollectedBlock) {
    Write(text.substr(0, kCollectedBlock / 2));
    text.remove_prefix(kCollectedBlock / 2);
  }
  // At most two bytes for each one written.
  if (collecting_) {
    if (collected_.size() < kCollectedBlock) collected_.resize(kCollectedBlock);
    if (collectedSize_ + 2 * text.size() > kCollectedBlock) WriteCollected();
    char* out = collected_.data() + collectedSize_;
    // Line by line: the text up to each newline in one piece, then CR LF.
    for (;;) {
      const char* newline = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
      const size_t piece = newline == nullptr ? text.size() : static_cast<size_t>(newline - text.data());
      std::memcpy(out, text.data(), piece);
      out += piece;
      if (newline == nullptr) break;
      *out++ = '\r';
      *out++ = '\n';
      text.remove_prefix(piece + 1);
    }
    collectedSize_ = static_cast<size_t>(out - collected_.data());
    return;
  }
  WriteCollected();
  // One write per call: the text with its line ends turned into CR LF. It
  // goes to the file's own buffer at once, so it is in the file even when
  // the process exits without closing it.
  size_t newline = text.find('\n');
  if (newline != std::string_view::npos) {
    converted_.clear();
    do {
      converted_.append(text.data(), newline);
      converted_.append("\r\n", 2);
      text.remove_prefix(newline + 1);
      newline = text.find('\n');
    } while (newline != std::string_view::npos);
    converted_.append(text.data(), text.size());
    text = converted_;
  }
  file_.Write(text);
}

}  // namespace host
