#include "host/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "host/signals.h"

namespace host {

namespace {

// Code page 437, all 256 characters; the control range shows as the PC's glyphs.
const char* const kCp437[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

// PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 grey) to the ANSI colour number.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Default colours, full scrolling region, cursor shown, attributes off. Setting
// the scrolling region homes the cursor, so the cursor is saved around it.
constexpr char kRestoreSequence[] = "\x1b[0m" "\x1b" "7" "\x1b[r" "\x1b" "8" "\x1b[?25h";

void RestoreScreen() {
  ssize_t ignored = ::write(STDOUT_FILENO, kRestoreSequence, sizeof kRestoreSequence - 1);
  (void)ignored;
}

}  // namespace

const char* Cp437ToUtf8(uint8_t c) { return kCp437[c]; }

bool StdoutIsScreen() {
  if (!::isatty(STDOUT_FILENO)) return false;
  struct winsize ws = {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return false;
  return ws.ws_col >= 80 && ws.ws_row >= 25;
}

void Terminal::Begin() {
  if (active_) return;
  active_ = true;
  attribute_ = -1;
  AddRestoreAction(RestoreScreen);
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(RunRestoreActions);
  }
}

void Terminal::End() {
  if (!active_) return;
  Flush();
  RemoveRestoreAction(RestoreScreen);
  RestoreScreen();
  active_ = false;
}

void Terminal::Clear() {
  out_ += "\x1b[2J\x1b[H";
}

void Terminal::MoveTo(int row, int column) {
  out_ += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

void Terminal::SetAttribute(uint8_t attribute) {
  if (attribute == attribute_) return;
  attribute_ = attribute;
  int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x0F;
  out_ += "\x1b[0;";
  out_ += std::to_string(fg >= 8 ? 90 + kAnsiColour[fg - 8] : 30 + kAnsiColour[fg]);
  out_ += ";";
  out_ += std::to_string(bg >= 8 ? 100 + kAnsiColour[bg - 8] : 40 + kAnsiColour[bg]);
  out_ += "m";
}

void Terminal::PutChar(uint8_t cp437) {
  if (cp437 == '\n' || cp437 == '\r' || cp437 == '\b' || cp437 == 7) {
    out_ += static_cast<char>(cp437);  // control characters keep their terminal meaning
    return;
  }
  out_ += kCp437[cp437];
}

void Terminal::PutText(std::string_view cp437) {
  for (char c : cp437) PutChar(static_cast<uint8_t>(c));
}

void Terminal::SetScrollRegion(int top, int bottom) {
  out_ += "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
}

void Terminal::ResetScrollRegion() { out_ += "\x1b[r"; }

void Terminal::ShowCursor(bool visible) { out_ += visible ? "\x1b[?25h" : "\x1b[?25l"; }

void Terminal::Flush() {
  size_t done = 0;
  while (done < out_.size()) {
    ssize_t n = ::write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  out_.clear();
}

}  // namespace host
