// The text screen of a terminal, driven with ANSI/VT100 sequences: PC text
// attributes as the 16 standard colours, code-page-437 characters as their
// Unicode equivalents, a scrolling region for message windows. The terminal
// is put back (colours, scrolling region, cursor) on every exit path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// UTF-8 text of a code-page-437 character as a terminal shows it.
const char* Cp437ToUtf8(uint8_t c);

// True when standard output is a terminal of at least 80 columns and 25 rows.
bool StdoutIsScreen();

class Terminal {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() { End(); }

  // Takes over the screen; registers the restore for signals and exit.
  void Begin();
  // Gives the screen back: default colours, full scrolling region, cursor shown.
  void End();
  bool Active() const { return active_; }

  void Clear();
  void MoveTo(int row, int column);  // 0-based
  void SetAttribute(uint8_t attribute);  // low nibble foreground, high nibble background
  void PutChar(uint8_t cp437);
  void PutText(std::string_view cp437);
  void SetScrollRegion(int top, int bottom);  // 0-based rows, inclusive
  void ResetScrollRegion();
  void ShowCursor(bool visible);
  void Flush();

 private:
  std::string out_;
  bool active_ = false;
  int attribute_ = -1;
};

}  // namespace host
