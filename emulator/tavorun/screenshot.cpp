#include "emulator/tavorun/screenshot.h"

#include <png.h>

#include <array>

#include "emulator/pc/console_font.h"
#include "emulator/dos/dos_machine.h"

namespace emulator {

namespace {

constexpr int kTextRows = 25;

// How a graphics mode's colour numbers are shown.
enum class Palette { Cga4, Cga4Alternate, Mono, Ega16, Vga256 };

struct GraphicsMode {
  int mode;
  int width, height;
  Palette palette;
};

constexpr GraphicsMode kGraphicsModes[] = {
    {0x04, 320, 200, Palette::Cga4}, {0x05, 320, 200, Palette::Cga4Alternate},
    {0x06, 640, 200, Palette::Mono}, {0x0D, 320, 200, Palette::Ega16},
    {0x10, 640, 350, Palette::Ega16}, {0x13, 320, 200, Palette::Vga256},
};

const GraphicsMode* FindGraphicsMode(int mode) {
  for (const GraphicsMode& info : kGraphicsModes)
    if (info.mode == mode) return &info;
  return nullptr;
}

bool IsTextMode(int mode) { return mode <= 3 || mode == 7; }

// The sixteen colours of the CGA text modes and the EGA's default palette.
constexpr uint32_t kSixteenColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The BIOS's palettes of mode 4 (cyan, magenta, white) and mode 5 (cyan,
// red, white), bright, on black.
constexpr uint32_t kCgaPalette[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
constexpr uint32_t kCgaAlternatePalette[4] = {0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF};

uint32_t Rgb6(int red, int green, int blue) {
  auto eight = [](int six) { return static_cast<uint32_t>((six * 255 + 31) / 63); };
  return eight(red) << 16 | eight(green) << 8 | eight(blue);
}

// The VGA's default 256 colours (6-bit DAC values): the sixteen colours, a
// grey ramp, then 24 hues at three saturations in each of three
// intensities, and eight black. Each hue step list runs from the least to
// the most of a component.
std::array<uint32_t, 256> BuildVgaPalette() {
  std::array<uint32_t, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = kSixteenColours[i];
  constexpr int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(16 + i)] = Rgb6(kGreys[i], kGreys[i], kGreys[i]);
  constexpr int kSteps[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},  // high intensity
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},  // medium
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},  // low
  };
  size_t index = 32;
  for (const auto& s : kSteps) {
    // From blue through magenta, red, yellow, green and cyan back to blue.
    const int hues[24][3] = {
        {s[0], s[0], s[4]}, {s[1], s[0], s[4]}, {s[2], s[0], s[4]}, {s[3], s[0], s[4]},
        {s[4], s[0], s[4]}, {s[4], s[0], s[3]}, {s[4], s[0], s[2]}, {s[4], s[0], s[1]},
        {s[4], s[0], s[0]}, {s[4], s[1], s[0]}, {s[4], s[2], s[0]}, {s[4], s[3], s[0]},
        {s[4], s[4], s[0]}, {s[3], s[4], s[0]}, {s[2], s[4], s[0]}, {s[1], s[4], s[0]},
        {s[0], s[4], s[0]}, {s[0], s[4], s[1]}, {s[0], s[4], s[2]}, {s[0], s[4], s[3]},
        {s[0], s[4], s[4]}, {s[0], s[3], s[4]}, {s[0], s[2], s[4]}, {s[0], s[1], s[4]},
    };
    for (const auto& hue : hues) palette[index++] = Rgb6(hue[0], hue[1], hue[2]);
  }
  return palette;  // 248 to 255 stay black
}

void PutPixel(ScreenImage& image, int x, int y, uint32_t colour) {
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
  image.rgb[at] = static_cast<uint8_t>(colour >> 16);
  image.rgb[at + 1] = static_cast<uint8_t>(colour >> 8);
  image.rgb[at + 2] = static_cast<uint8_t>(colour);
}

// The foreground and background of a text attribute; bit 7 (blinking) is
// shown as a plain background. Mode 7 is monochrome: grey (bright with bit
// 3) on black, or black on grey for the inverse attributes.
// One of the EGA's 64 colours: bits 0-2 blue, green and red at two
// thirds, bits 3-5 the same at one third.
uint32_t EgaColour(int value) {
  auto level = [value](int high, int low) { return ((value >> high) & 1) * 0xAA + ((value >> low) & 1) * 0x55; };
  return static_cast<uint32_t>(level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3));
}

void TextColours(const DosMachine& machine, int mode, uint8_t attribute, uint32_t& foreground,
                 uint32_t& background) {
  if (mode == 7) {
    bool inverse = (attribute & 0x70) == 0x70 && (attribute & 0x07) == 0;
    uint32_t grey = attribute & 0x08 ? 0xFFFFFF : 0xAAAAAA;
    foreground = inverse ? 0x000000 : (attribute & 0x07) ? grey : 0x000000;
    background = inverse ? 0xAAAAAA : 0x000000;
    return;
  }
  foreground = EgaColour(machine.PaletteRegister(attribute & 0x0F));
  background = EgaColour(machine.PaletteRegister((attribute >> 4) & 0x07));
}

void RenderText(const DosMachine& machine, const ConsoleFont& font, ScreenImage& image) {
  int columns = machine.ScreenColumns();
  image.width = columns * ConsoleFont::kWidth;
  image.height = kTextRows * ConsoleFont::kHeight;
  image.rgb.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3, 0);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < columns; ++column) {
      uint32_t foreground = 0, background = 0;
      TextColours(machine, machine.VideoMode(), machine.AttributeAt(row, column), foreground, background);
      uint8_t c = machine.CharAt(row, column);
      for (int y = 0; y < ConsoleFont::kHeight; ++y) {
        uint8_t bits = font.Row(c, y);
        for (int x = 0; x < ConsoleFont::kWidth; ++x) {
          bool set = bits & (0x80 >> x);
          PutPixel(image, column * ConsoleFont::kWidth + x, row * ConsoleFont::kHeight + y,
                   set ? foreground : background);
        }
      }
    }
  }
}

// Mode 4 through the CGA colour-select register: colour 0 is the
// background (its low four bits), 1 to 3 the palette's (bit 5: cyan,
// magenta, light grey, else green, red, brown), bright with bit 4.
uint32_t CgaColour(int select, int colour) {
  colour &= 3;
  if (colour == 0) return kSixteenColours[select & 15];
  int index = colour * 2 + ((select & 0x20) ? 1 : 0) + ((select & 0x10) ? 8 : 0);
  return kSixteenColours[index];
}

void RenderGraphics(const DosMachine& machine, const GraphicsMode& mode, ScreenImage& image) {
  image.width = mode.width;
  image.height = mode.height;
  image.rgb.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3, 0);
  for (int y = 0; y < mode.height; ++y) {
    for (int x = 0; x < mode.width; ++x) {
      int colour = machine.PixelAt(x, y);
      uint32_t rgb = mode.palette == Palette::Cga4    ? CgaColour(machine.ColourSelect(), colour)
                     : mode.palette == Palette::Ega16 ? EgaColour(machine.PaletteRegister(colour))
                                                      : PaletteColour(mode.mode, colour);
      PutPixel(image, x, y, rgb);
    }
  }
}

}  // namespace

uint32_t PaletteColour(int mode, int colour) {
  static const std::array<uint32_t, 256> kVgaPalette = BuildVgaPalette();
  const GraphicsMode* info = FindGraphicsMode(mode);
  Palette palette = info ? info->palette : Palette::Ega16;
  switch (palette) {
    case Palette::Cga4: return kCgaPalette[colour & 3];
    case Palette::Cga4Alternate: return kCgaAlternatePalette[colour & 3];
    case Palette::Mono: return colour & 1 ? 0xFFFFFF : 0x000000;
    case Palette::Ega16: return kSixteenColours[colour & 15];
    case Palette::Vga256: return kVgaPalette[static_cast<size_t>(colour & 0xFF)];
  }
  return 0;
}

bool RenderScreen(const DosMachine& machine, const ConsoleFont* font, ScreenImage& image, std::string* error) {
  int mode = machine.VideoMode();
  if (IsTextMode(mode)) {
    if (font == nullptr) {
      *error = "a text screen needs a console font";
      return false;
    }
    RenderText(machine, *font, image);
    return true;
  }
  const GraphicsMode* info = FindGraphicsMode(mode);
  if (info == nullptr) {
    *error = "video mode " + std::to_string(mode) + " cannot be drawn";
    return false;
  }
  RenderGraphics(machine, *info, image);
  return true;
}

// libpng's simplified writing interface: no error callbacks, the message
// comes back in the image record.
bool WritePng(const ScreenImage& image, host::OutputFile& file, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  bool written = file.IsOpen() &&
                 png_image_write_to_stdio(&png, file.Stream(), 0, image.rgb.data(), image.width * 3, nullptr) != 0;
  if (!written && file.IsOpen()) *error = "cannot write " + file.Path() + ": " + png.message;
  png_image_free(&png);
  if (!file.Close() && written) {
    *error = "cannot write " + file.Path();
    written = false;
  }
  if (!written) file.Discard();
  return written;
}

bool WritePng(const ScreenImage& image, const std::string& path, std::string* error) {
  host::OutputFile file;
  if (file.Create(path) != host::OutputPlace::kFree) {
    *error = "cannot write " + path;
    return false;
  }
  return WritePng(image, file, error);
}

namespace {

bool RenderWithDefaultFonts(const DosMachine& machine, ScreenImage& image, std::string* error) {
  ConsoleFont font;
  bool text = IsTextMode(machine.VideoMode());
  if (text && !font.Load(DefaultConsoleFonts(), error)) return false;
  return RenderScreen(machine, text ? &font : nullptr, image, error);
}

}  // namespace

bool WriteScreenshot(const DosMachine& machine, const std::string& path, std::string* error) {
  ScreenImage image;
  return RenderWithDefaultFonts(machine, image, error) && WritePng(image, path, error);
}

bool WriteScreenshot(const DosMachine& machine, host::OutputFile& file, std::string* error) {
  ScreenImage image;
  return RenderWithDefaultFonts(machine, image, error) && WritePng(image, file, error);
}

}  // namespace emulator
