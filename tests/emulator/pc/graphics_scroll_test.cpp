// BIOS window scrolling (INT 10h 06h up, 07h down, 0 lines clears) in the
// graphics modes: the pixels move by character rows (8 scan lines, 14 in
// mode 10h) and the blank rows are filled from BH. The CGA modes store BH in
// every byte of the blank rows, so its bit pairs (mode 4) or bits (mode 6)
// become the pixels; the EGA modes paint colour BH mod 16, mode 13h colour BH.
#include <gtest/gtest.h>

#include "tests/emulator/support/machine_fixture.h"

namespace emulator_test {
namespace {

using emulator::StopReason;

struct GraphicsScrollCase {
  const char* name;
  int mode;
  int function;  // 06h up, 07h down
  int lines;     // 0 clears the window
  int fill;      // BH
  int top, left, bottom, right;
};

const GraphicsScrollCase kGraphicsScrollCases[] = {
    {"Cga320UpTwo", 0x04, 0x06, 2, 0xFF, 1, 1, 5, 4},
    {"Cga320DownOneMixedFill", 0x04, 0x07, 1, 0x1B, 2, 2, 6, 6},
    {"Cga320ClearWholeScreen", 0x04, 0x06, 0, 0x07, 0, 0, 24, 39},
    {"Cga320GreyDownThree", 0x05, 0x07, 3, 0x55, 0, 0, 7, 3},
    {"Cga640UpOneMixedFill", 0x06, 0x06, 1, 0xF0, 1, 1, 4, 5},
    {"Cga640Clear", 0x06, 0x07, 0, 0x00, 2, 3, 3, 7},
    {"Ega320UpOne", 0x0D, 0x06, 1, 0x0A, 1, 1, 6, 4},
    {"Ega320DownTwoHighFill", 0x0D, 0x07, 2, 0x1B, 0, 2, 5, 7},
    {"Ega640UpTwo", 0x10, 0x06, 2, 0x0C, 1, 0, 6, 5},
    {"Ega640MoreLinesThanRowsClears", 0x10, 0x07, 9, 0x03, 2, 1, 4, 3},
    {"Vga256UpOne", 0x13, 0x06, 1, 0xC7, 1, 1, 5, 4},
    {"Vga256DownTwo", 0x13, 0x07, 2, 0x2A, 0, 0, 6, 7},
    {"Vga256Clear", 0x13, 0x06, 0, 0x07, 3, 2, 4, 4},
};

void PrintTo(const GraphicsScrollCase& c, std::ostream* out) { *out << c.name; }

int CharacterHeight(int mode) { return mode == 0x10 ? 14 : 8; }
int Colours(int mode) { return mode == 0x06 ? 2 : mode <= 0x05 ? 4 : mode == 0x13 ? 256 : 16; }

// The pattern drawn before the scroll: rows 0-7 and columns 0-8 of cells,
// a colour that changes along both axes and from cell row to cell row.
constexpr int kDrawnRows = 8, kDrawnColumns = 9;
int Drawn(int mode, int x, int y) {
  if (x >= kDrawnColumns * 8 || y >= kDrawnRows * CharacterHeight(mode)) return 0;
  return (x / 3 + y + y / CharacterHeight(mode)) % Colours(mode);
}

// The colour of a blank pixel: the CGA modes show the fill byte's bits.
int Blank(int mode, int fill, int x) {
  switch (mode) {
    case 0x04: case 0x05: return (fill >> (6 - 2 * (x % 4))) & 3;
    case 0x06: return (fill >> (7 - x % 8)) & 1;
    case 0x13: return fill;
    default: return fill & 0x0F;
  }
}

int Expected(const GraphicsScrollCase& c, int x, int y) {
  int height = CharacterHeight(c.mode);
  int row = y / height, column = x / 8;
  if (row < c.top || row > c.bottom || column < c.left || column > c.right) return Drawn(c.mode, x, y);
  int rows = c.bottom - c.top + 1;
  int lines = c.lines == 0 || c.lines > rows ? rows : c.lines;
  int source = c.function == 0x06 ? row + lines : row - lines;
  if (source < c.top || source > c.bottom) return Blank(c.mode, c.fill, x);
  return Drawn(c.mode, x, y + (source - row) * height);
}

class GraphicsScrollTest : public MachineTest, public ::testing::WithParamInterface<GraphicsScrollCase> {};

TEST_P(GraphicsScrollTest, PixelsMoveByCharacterRows) {
  const GraphicsScrollCase& c = GetParam();
  int height = CharacterHeight(c.mode);
  std::string program = "%define MODE " + std::to_string(c.mode) + "\n%define HEIGHT " + std::to_string(height) +
                        "\n%define COLOURS " + std::to_string(Colours(c.mode)) + "\n%define WIDTH " +
                        std::to_string(kDrawnColumns * 8) + "\n%define LINES " +
                        std::to_string(kDrawnRows * height) + "\n%define SCROLL " +
                        std::to_string(c.function << 8 | c.lines) + "\n%define FILL " + std::to_string(c.fill) +
                        "\n%define CORNER " + std::to_string(c.top << 8 | c.left) + "\n%define FAR " +
                        std::to_string(c.bottom << 8 | c.right) + R"(
  mov ax, MODE
  int 10h
  xor dx, dx
row:
  xor cx, cx
pixel:
  mov ax, dx           ; colour (x / 3 + y + y / HEIGHT) mod COLOURS
  mov bl, HEIGHT
  div bl
  mov bh, al
  mov ax, cx
  mov bl, 3
  div bl
  mov ah, 0
  add ax, dx
  add al, bh
  adc ah, 0
  mov bx, COLOURS
  push dx
  xor dx, dx
  div bx
  mov al, dl
  pop dx
  mov ah, 0Ch
  mov bh, 0
  int 10h
  inc cx
  cmp cx, WIDTH
  jb pixel
  inc dx
  cmp dx, LINES
  jb row
  mov ax, SCROLL
  mov bh, FILL
  mov cx, CORNER
  mov dx, FAR
  int 10h
  EXIT 0
)";
  emulator::RunResult result = RunProgram(program);
  ASSERT_EQ(result.reason, StopReason::Exited) << result.message;
  int wrong = 0;
  for (int y = 0; y < 25 * height && wrong < 5; ++y)
    for (int x = 0; x < (kDrawnColumns + 2) * 8 && wrong < 5; ++x)
      if (machine.PixelAt(x, y) != Expected(c, x, y)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << machine.PixelAt(x, y) << ", expected "
                      << Expected(c, x, y);
        ++wrong;
      }
  // The far end of the screen, when the window reaches it.
  int lastX = (c.mode == 0x06 || c.mode == 0x10 ? 640 : 320) - 1, lastY = 25 * height - 1;
  if (c.right * 8 + 7 == lastX && c.bottom == 24) {
    EXPECT_EQ(machine.PixelAt(lastX, lastY), Expected(c, lastX, lastY));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicsScrollTest, ::testing::ValuesIn(kGraphicsScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The characters written in a graphics mode scroll with their pixels.
TEST_F(MachineTest, GraphicsScrollMovesTheText) {
  emulator::RunResult result = RunProgram(R"(
  mov ax, 4
  int 10h
  PUTS text
  mov ax, 0601h
  mov bh, 0
  xor cx, cx
  mov dx, 184Fh
  int 10h
  EXIT 0
text db 'one', 13, 10, 'two$'
)");
  ASSERT_EQ(result.reason, StopReason::Exited) << result.message;
  EXPECT_EQ(machine.ScreenText(), "two");
}

}  // namespace
}  // namespace emulator_test
