#include "converter/pass1/progress_box.h"

#include <cstdio>
#include <memory>
#include <string>

#include "host/clock.h"
#include "host/terminal.h"

namespace pass1 {

namespace {

constexpr const char* kBanner = "GWT1 1.0  GW-BASIC to TAVO converter, pass 1: translator";
constexpr const char* kMiddleRow = "       Converting Line #   1        ";
constexpr int kBoxColumn = 20;  // the screen positions are counted from 1
constexpr int kBoxRow = 12;
constexpr int kCountColumn = 48;
constexpr int kInnerWidth = 36;

// Attributes: white on black for the banner, black on cyan for the box.
constexpr unsigned char kBannerAttribute = 0x0F;
constexpr unsigned char kBoxAttribute = 0x30;

// Code-page-437 single-line frame characters.
constexpr unsigned char kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0,
                        kBottomRight = 0xD9, kHorizontal = 0xC4, kVertical = 0xB3;

std::unique_ptr<host::Terminal> g_terminal;

void PutRow(int row, unsigned char left, const std::string& inner, unsigned char right) {
  g_terminal->MoveTo(row - 1, kBoxColumn - 1);
  g_terminal->PutChar(left);
  g_terminal->PutText(inner);
  g_terminal->PutChar(right);
}

}  // namespace

void BeginProgressBox() {
  // Without a screen the banner is one plain line and there is no box.
  if (!host::StdoutIsScreen()) {
    std::printf("%s\n", kBanner);
    std::fflush(stdout);
    return;
  }
  g_terminal = std::make_unique<host::Terminal>();
  g_terminal->Begin();
  g_terminal->Clear();
  g_terminal->SetAttribute(kBannerAttribute);
  g_terminal->MoveTo(0, 0);
  g_terminal->PutText(kBanner);
  g_terminal->Flush();
  host::SleepMilliseconds(10);

  std::string line(kInnerWidth, static_cast<char>(kHorizontal));
  g_terminal->SetAttribute(kBoxAttribute);
  PutRow(kBoxRow, kTopLeft, line, kTopRight);
  PutRow(kBoxRow + 1, kVertical, kMiddleRow, kVertical);
  PutRow(kBoxRow + 2, kBottomLeft, line, kBottomRight);
  g_terminal->Flush();
}

void ShowLineCount(int count) {
  if (!g_terminal) return;
  g_terminal->SetAttribute(kBoxAttribute);
  g_terminal->MoveTo(kBoxRow, kCountColumn - 1);
  g_terminal->PutText(std::to_string(count));
  g_terminal->Flush();
}

void EndProgressBox() {
  if (!g_terminal) return;
  g_terminal->MoveTo(kBoxRow + 2, 0);  // the row below the box
  g_terminal->End();
  g_terminal.reset();
}

}  // namespace pass1
