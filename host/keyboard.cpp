#include "host/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "host/signals.h"

namespace host {

namespace {

struct termios g_savedMode;
int g_rawFd = -1;

void RestoreKeyboardMode() {
  if (g_rawFd >= 0) ::tcsetattr(g_rawFd, TCSANOW, &g_savedMode);
}

// Scan codes of the extended keys, by the final part of their escape sequence.
struct EscapeKey {
  const char* sequence;  // after ESC
  int scanCode;
};
constexpr EscapeKey kEscapeKeys[] = {
    {"[A", 72},   {"[B", 80},   {"[C", 77},   {"[D", 75},   {"[H", 71},   {"[F", 79},
    {"OH", 71},   {"OF", 79},   {"[1~", 71},  {"[4~", 79},  {"[5~", 73},  {"[6~", 81},
    {"[2~", 82},  {"[3~", 83},  {"OP", 59},   {"OQ", 60},   {"OR", 61},   {"OS", 62},
    {"[11~", 59}, {"[12~", 60}, {"[13~", 61}, {"[14~", 62}, {"[15~", 63}, {"[17~", 64},
    {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68},
};

}  // namespace

Keyboard::Keyboard(int fd) : fd_(fd) { terminal_ = ::isatty(fd_) != 0; }

Keyboard::~Keyboard() {
  if (raw_) {
    RestoreKeyboardMode();
    RemoveRestoreAction(RestoreKeyboardMode);
    g_rawFd = -1;
  }
}

void Keyboard::EnterRawMode() {
  if (raw_ || !terminal_) return;
  if (::tcgetattr(fd_, &g_savedMode) != 0) {
    terminal_ = false;
    return;
  }
  struct termios mode = g_savedMode;
  mode.c_lflag &= ~(ICANON | ECHO);
  mode.c_iflag &= ~(ICRNL | IXON);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  g_rawFd = fd_;
  AddRestoreAction(RestoreKeyboardMode);
  ::tcsetattr(fd_, TCSANOW, &mode);
  raw_ = true;
}

int Keyboard::ReadByte(int timeoutMs) {
  if (ended_) return -1;
  if (timeoutMs >= 0) {
    struct pollfd p = {fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    if (ready == 0) return -2;
  }
  unsigned char byte;
  ssize_t n = ::read(fd_, &byte, 1);
  if (n != 1) {
    ended_ = true;
    return -1;
  }
  return byte;
}

// Reads one key from a raw terminal into pending_.
void Keyboard::ReadTerminalKey() {
  int c = ReadByte(-1);
  if (c < 0) return;
  if (c == 127) c = 8;  // the Backspace key
  if (c != 27) {
    pending_.push_back(c);
    return;
  }
  // An escape sequence arrives at once; a lone Escape is followed by nothing.
  std::string sequence;
  while (sequence.size() < 6) {
    int next = ReadByte(sequence.empty() ? 30 : 10);
    if (next < 0) break;
    sequence += static_cast<char>(next);
    char last = sequence.back();
    if (sequence.size() >= 2 && (last == '~' || (last >= 'A' && last <= 'Z'))) break;
  }
  if (sequence.empty()) {
    pending_.push_back(27);
    return;
  }
  for (const EscapeKey& key : kEscapeKeys) {
    if (sequence == key.sequence) {
      pending_.push_back(0);
      pending_.push_back(key.scanCode);
      return;
    }
  }
  // Unknown sequence: deliver Escape and the bytes as typed.
  pending_.push_back(27);
  for (char ch : sequence) pending_.push_back(static_cast<unsigned char>(ch));
}

int Keyboard::ReadKey() {
  if (pending_.empty()) {
    if (terminal_) {
      EnterRawMode();
      ReadTerminalKey();
    } else {
      int c = ReadByte(-1);
      if (c >= 0) pending_.push_back(c);
    }
  }
  if (pending_.empty()) return -1;
  int key = pending_.front();
  pending_.pop_front();
  return key;
}

bool Keyboard::KeyWaiting() {
  if (!pending_.empty()) return true;
  if (ended_) return false;
  if (terminal_) EnterRawMode();
  struct pollfd p = {fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

}  // namespace host
