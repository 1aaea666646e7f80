#include "converter/pass2/progress_screen.h"

#include <cstdio>
#include <string>

namespace gwt2 {

namespace {

// The box: rows 12 to 14 from column 20, 38 characters wide, black on green.
// Screen positions are counted from 1, as pass 1's box counts them.
constexpr int kBoxTop = 12;
constexpr int kBoxLeft = 20;
constexpr int kBoxWidth = 38;
constexpr int kCountColumn = 48;
constexpr uint8_t kBoxColours = 0x20;
constexpr uint8_t kBannerColours = 0x0F;
constexpr char kBoxText[] = "       Optimizing Line #   1        ";
static_assert(sizeof kBoxText - 1 == kBoxWidth - 2, "the box text fills the box");

// Code-page-437 single-line frame characters.
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3;

}  // namespace

void ProgressScreen::Begin(std::string_view banner) {
  if (!host::StdoutIsScreen()) {
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return;
  }
  terminal_.Begin();
  terminal_.SetAttribute(0x07);
  terminal_.Clear();
  terminal_.MoveTo(0, 0);
  terminal_.SetAttribute(kBannerColours);
  terminal_.PutText(banner);
  terminal_.SetAttribute(kBoxColours);
  const std::string line(kBoxWidth - 2, static_cast<char>(kHorizontal));
  terminal_.MoveTo(kBoxTop - 1, kBoxLeft - 1);
  terminal_.PutChar(kTopLeft);
  terminal_.PutText(line);
  terminal_.PutChar(kTopRight);
  terminal_.MoveTo(kBoxTop, kBoxLeft - 1);
  terminal_.PutChar(kVertical);
  terminal_.PutText(kBoxText);
  terminal_.PutChar(kVertical);
  terminal_.MoveTo(kBoxTop + 1, kBoxLeft - 1);
  terminal_.PutChar(kBottomLeft);
  terminal_.PutText(line);
  terminal_.PutChar(kBottomRight);
  terminal_.ShowCursor(false);
  terminal_.Flush();
}

void ProgressScreen::ShowCount(long count) {
  if (!terminal_.Active()) return;
  terminal_.MoveTo(kBoxTop, kCountColumn - 1);
  terminal_.SetAttribute(kBoxColours);
  terminal_.PutText(std::to_string(count));
  terminal_.Flush();
}

void ProgressScreen::End() {
  if (!terminal_.Active()) return;
  terminal_.MoveTo(kBoxTop + 2, 0);  // the row below the box
  terminal_.End();
}

}  // namespace gwt2
