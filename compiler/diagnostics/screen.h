// The status screen: a fixed box with the file, output type, options and
// live counters, and a scrolling message window below it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavoc {

struct CompileState;

inline constexpr int kBoxRows = 12;
inline constexpr int kScreenRows = 25;
inline constexpr int kWindowTop = 12;     // 0-based rows of the message window
inline constexpr int kWindowBottom = 24;
inline constexpr uint8_t kBoxAttribute = 0x70;     // black on light grey
inline constexpr uint8_t kWindowAttribute = 0x07;  // light grey on black

// The 12 box lines in code page 437, 80 characters each.
const std::array<std::string, kBoxRows>& StatusBoxLines();

// Where the fields of the box are (0-based row and column).
struct BoxField {
  int row;
  int column;
};
inline constexpr BoxField kSourceNameField{7, 18};
inline constexpr BoxField kOutputTypeField{7, 66};
inline constexpr BoxField kLineNumberField{8, 18};
inline constexpr BoxField kErrorCountField{8, 40};
inline constexpr BoxField kWarningCountField{8, 58};
inline constexpr int kOptionMarkRow = 10;
// Room for the source name before "Output File Type:".
inline constexpr size_t kSourceNameWidth = 29;

bool ScreenDrawn(const CompileState& state);

// The window line of a message: a numbered message's prefix and first 72
// characters, an unnumbered one's first 78; a longer one is cut to 71.
std::string ScreenLine(std::string_view prefix, std::string_view text, bool numbered);
// One line into the message window, which scrolls.
void WriteWindowLine(CompileState& state, std::string_view line);

}  // namespace tavoc
