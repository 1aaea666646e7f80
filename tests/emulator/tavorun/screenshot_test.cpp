// Screenshots of the emulated PC's screen: the PNG file is decoded again
// with libpng and its size and a few pixels are checked, text modes against
// the glyphs of the console font, graphics modes against the standard
// palettes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/pc/console_font.h"
#include "emulator/tavorun/screenshot.h"
#include "tests/emulator/support/machine_fixture.h"
#include "tests/emulator/support/png_decode.h"

namespace emulator_test {
namespace {

class ScreenshotTest : public MachineTest {
 protected:
  // Runs `body`, writes the screenshot and decodes it again.
  DecodedPng Shoot(const std::string& body) {
    emulator::RunResult result = RunProgram(body);
    EXPECT_EQ(result.reason, emulator::StopReason::Exited) << result.message;
    std::string path = root + "/SHOT.PNG";
    std::string error;
    EXPECT_TRUE(emulator::WriteScreenshot(machine, path, &error)) << error;
    return DecodePng(path);
  }
};

// A text cell is its character's glyph in the attribute's colours.
TEST_F(ScreenshotTest, TextScreenIsDrawnWithTheConsoleFont) {
  emulator::ConsoleFont font;
  std::string error;
  ASSERT_TRUE(font.Load(emulator::DefaultConsoleFonts(), &error)) << error;
  // 'A' yellow on blue at the top left, a full block (DBh) light red and
  // the PC's smiling face (01h) white on red in row 1.
  DecodedPng image = Shoot(
      "mov ax,0B800h\nmov es,ax\nmov word [es:0],1E41h\nmov word [es:160],0CDBh\nmov word [es:162],4F01h\nEXIT 0");
  ASSERT_TRUE(image.ok) << image.message;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool set = font.Row('A', y) & (0x80 >> x);
      EXPECT_EQ(image.At(x, y), set ? 0xFFFF55u : 0x0000AAu) << "A at " << x << "," << y;
      bool face = font.Row(0x01, y) & (0x80 >> x);
      EXPECT_EQ(image.At(8 + x, 16 + y), face ? 0xFFFFFFu : 0xAA0000u) << "face at " << x << "," << y;
    }
  }
  EXPECT_EQ(image.At(3, 24), 0xFF5555u);   // inside the block
  EXPECT_EQ(image.At(639, 399), 0x000000u);
}

TEST_F(ScreenshotTest, FortyColumnTextScreenIsHalfAsWide) {
  DecodedPng image = Shoot("mov ax,1\nint 10h\nEXIT 0");
  ASSERT_TRUE(image.ok) << image.message;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 400);
}

// Every code page 437 character has a glyph of its own: only the three
// blanks (00h, 20h, FFh) look alike. Single and double box-drawing lines,
// arrows and triangles, shades and letters all differ.
TEST(ConsoleFont, EveryCodePage437CharacterHasItsOwnGlyph) {
  emulator::ConsoleFont font;
  std::string error;
  ASSERT_TRUE(font.Load(emulator::DefaultConsoleFonts(), &error)) << error;
  auto glyph = [&font](int c) {
    std::string rows;
    for (int row = 0; row < 16; ++row) rows.push_back(static_cast<char>(font.Row(static_cast<uint8_t>(c), row)));
    return rows;
  };
  auto blank = [](int c) { return c == 0x00 || c == 0x20 || c == 0xFF; };
  EXPECT_EQ(glyph(0x00), std::string(16, '\0'));
  EXPECT_EQ(glyph(0xFF), std::string(16, '\0'));
  EXPECT_EQ(glyph(0xDB), std::string(16, '\xFF'));  // the full block
  for (int a = 0; a < 256; ++a) {
    if (blank(a)) continue;
    EXPECT_NE(glyph(a), glyph(' ')) << a;
    for (int b = a + 1; b < 256; ++b) {
      if (blank(b)) continue;
      EXPECT_NE(glyph(a), glyph(b)) << a << " and " << b;
    }
  }
}

TEST(ConsoleFont, AFileThatIsNoFontIsReported) {
  char pattern[] = "/tmp/tavo-font-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern;
  std::string error;
  emulator::ConsoleFont font;
  EXPECT_FALSE(font.Load({dir + "/missing.psf"}, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  {
    std::ofstream(dir + "/text.psf") << "not a font at all";
  }
  EXPECT_FALSE(font.Load({dir + "/text.psf"}, &error));
  EXPECT_NE(error.find("not a PSF font"), std::string::npos) << error;
  {
    // A PSF1 header that promises 512 glyphs and ends after four bytes.
    std::ofstream(dir + "/short.psf", std::ios::binary) << std::string("\x36\x04\x03\x10", 4);
  }
  EXPECT_FALSE(font.Load({dir + "/short.psf"}, &error));
  EXPECT_NE(error.find("cut off"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

struct GraphicsShot {
  const char* name;
  int mode;
  int width, height;
  int colour;        // drawn at (10, 10)
  uint32_t rgb;      // as it shows
};

const GraphicsShot kGraphicsShots[] = {
    {"Cga320", 0x04, 320, 200, 1, 0x55FFFF}, {"Cga640", 0x06, 640, 200, 1, 0xFFFFFF},
    {"Ega320", 0x0D, 320, 200, 12, 0xFF5555}, {"Ega640", 0x10, 640, 350, 14, 0xFFFF55},
    {"Vga256", 0x13, 320, 200, 40, 0xFF0000}, {"Vga256Grey", 0x13, 320, 200, 31, 0xFFFFFF},
    {"Vga256Hue", 0x13, 320, 200, 104, 0x000071},
};

void PrintTo(const GraphicsShot& shot, std::ostream* out) { *out << shot.name; }

class GraphicsScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<GraphicsShot> {};

TEST_P(GraphicsScreenshotTest, PixelsInTheStandardPalette) {
  const GraphicsShot& shot = GetParam();
  DecodedPng image = Shoot("mov ax," + std::to_string(shot.mode) + "\nint 10h\nmov ax,0C00h+" +
                        std::to_string(shot.colour) + "\nxor bx,bx\nmov cx,10\nmov dx,10\nint 10h\nEXIT 0");
  ASSERT_TRUE(image.ok) << image.message;
  EXPECT_EQ(image.width, shot.width);
  EXPECT_EQ(image.height, shot.height);
  EXPECT_EQ(image.At(10, 10), shot.rgb);
  EXPECT_EQ(image.At(11, 10), 0x000000u);
  EXPECT_EQ(image.At(shot.width - 1, shot.height - 1), 0x000000u);
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicsScreenshotTest, ::testing::ValuesIn(kGraphicsShots),
                         [](const auto& info) { return std::string(info.param.name); });

// The colours INT 10h functions 0Bh (the CGA colour-select register) and
// 10h (the EGA's palette registers) give a pixel or a text cell: the mode,
// the service calls, the colour drawn at (10, 10) (in text an attribute
// at the top left cell), and the pixel (10, 10) and the background (0, 0)
// as they show.
struct PaletteShot {
  const char* name;
  int mode;
  const char* calls;
  int colour;
  uint32_t rgb, background;
};

const PaletteShot kPaletteShots[] = {
    {"CgaBackground", 0x04, "mov ax,0B00h\nmov bx,0011h\nint 10h", 1, 0x55FFFF, 0x0000AA},
    {"CgaPaletteZero", 0x04, "mov ax,0B00h\nmov bx,0100h\nint 10h\nmov bx,0000h\nint 10h", 2, 0xAA0000,
     0x000000},
    {"CgaPaletteZeroBright", 0x04, "mov ax,0B00h\nmov bx,0100h\nint 10h", 3, 0xFFFF55, 0x000000},
    {"EgaRegister", 0x0D, "mov ax,1000h\nmov bx,2401h\nint 10h", 1, 0xFF0000, 0x000000},
    {"EgaBackgroundRegister", 0x10, "mov ax,1000h\nmov bx,0100h\nint 10h", 14, 0xFFFF55, 0x0000AA},
    {"EgaAllRegisters", 0x0D,
     "push cs\npop es\nmov dx,table\nmov ax,1002h\nint 10h\njmp done\n"
     "table: db 7,6,5,4,3,2,1,0,8,9,10,11,12,13,14,15,0\ndone:",
     1, 0xAAAA00, 0xAAAAAA},
    {"TextRegister", 0x03, "mov ax,1000h\nmov bx,3F01h\nint 10h", 0x71, 0xFFFFFF, 0x000000},
};

void PrintTo(const PaletteShot& shot, std::ostream* out) { *out << shot.name; }

class PaletteScreenshotTest : public ScreenshotTest, public ::testing::WithParamInterface<PaletteShot> {};

TEST_P(PaletteScreenshotTest, ColoursOfTheRegisters) {
  const PaletteShot& shot = GetParam();
  std::string draw = shot.mode == 0x03
                         ? "mov ax,0B800h\nmov es,ax\nmov word [es:0]," + std::to_string(shot.colour * 256 + 0xDB)
                         : "mov ax,0C00h+" + std::to_string(shot.colour) + "\nxor bx,bx\nmov cx,10\nmov dx,10\nint 10h";
  DecodedPng image = Shoot("mov ax," + std::to_string(shot.mode) + "\nint 10h\n" + shot.calls + "\n" + draw +
                           "\nEXIT 0");
  ASSERT_TRUE(image.ok) << image.message;
  EXPECT_EQ(image.At(shot.mode == 0x03 ? 2 : 10, shot.mode == 0x03 ? 2 : 10), shot.rgb);
  if (shot.mode == 0x03)
    EXPECT_EQ(image.At(12, 2), 0x000000u);  // the next cell: a blank on black
  else
    EXPECT_EQ(image.At(0, 0), shot.background);
}

INSTANTIATE_TEST_SUITE_P(Services, PaletteScreenshotTest, ::testing::ValuesIn(kPaletteShots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, AnUnwritablePathIsReported) {
  RunProgram("EXIT 0");
  std::string error;
  EXPECT_FALSE(emulator::WriteScreenshot(machine, root + "/no/such/dir/SHOT.PNG", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace emulator_test
