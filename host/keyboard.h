// Keys from standard input. On a terminal it is put in raw mode and read one
// key at a time, terminal escape sequences becoming the DOS extended keys
// (a 0 code followed by the scan code); otherwise each byte of the stream is
// a key. At the end of input a wait for a key returns at once.
#pragma once

#include <deque>

namespace host {

class Keyboard {
 public:
  // Reads from file descriptor `fd` (standard input by default).
  explicit Keyboard(int fd = 0);
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard();

  // Waits for the next key code (0-255). -1 at end of input (never blocks then).
  int ReadKey();
  // True when a key code can be read without waiting (a second code of an
  // extended key, buffered input, or input ready on the descriptor).
  bool KeyWaiting();
  bool AtEnd() const { return ended_; }

 private:
  void EnterRawMode();
  int ReadByte(int timeoutMs);  // -1 at end of input, -2 on timeout
  void ReadTerminalKey();

  int fd_;
  bool terminal_ = false;
  bool raw_ = false;
  bool ended_ = false;
  std::deque<int> pending_;
};

}  // namespace host
