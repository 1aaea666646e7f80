// INT 10h, the BIOS video services. Text modes keep the screen in video
// memory (B800:0000, B000:0000 in mode 7), which programs may also write
// directly; the BIOS data area holds the mode, the columns and the cursors.
// In graphics modes the characters the BIOS writes are kept in a text grid
// beside the pixels, so the screen text stays readable.
#include <algorithm>
#include <cstring>

#include "emulator/pc/machine_core.h"

namespace emulator {
namespace {

constexpr int kRows = 25;

struct VideoModeInfo {
  uint8_t mode;
  bool graphics;
  uint8_t columns;
  uint16_t pageSize;
  int width, height;  // pixels (graphics modes)
};

// Scan lines per character row of a graphics mode (all its cells are 8
// pixels wide).
int CharacterHeight(const VideoModeInfo& info) { return info.height == 350 ? 14 : 8; }

// The modes this BIOS can set.
constexpr VideoModeInfo kVideoModes[] = {
    {0x00, false, 40, 0x0800, 0, 0},   {0x01, false, 40, 0x0800, 0, 0},
    {0x02, false, 80, 0x1000, 0, 0},   {0x03, false, 80, 0x1000, 0, 0},
    {0x04, true, 40, 0x4000, 320, 200}, {0x05, true, 40, 0x4000, 320, 200},
    {0x06, true, 80, 0x4000, 640, 200}, {0x07, false, 80, 0x1000, 0, 0},
    {0x0D, true, 40, 0x2000, 320, 200}, {0x10, true, 80, 0x8000, 640, 350},
    {0x13, true, 40, 0x0000, 320, 200},
};

const VideoModeInfo* FindMode(uint8_t mode) {
  for (const VideoModeInfo& info : kVideoModes)
    if (info.mode == mode) return &info;
  return nullptr;
}

}  // namespace

bool MachineCore::GraphicsMode() const {
  const VideoModeInfo* info = FindMode(Mode());
  return info != nullptr && info->graphics;
}

void MachineCore::CursorOf(int page, int& row, int& column) const {
  uint16_t position = memory.Word(kBiosDataSegment, static_cast<uint16_t>(kBdaCursor + (page & 7) * 2));
  row = position >> 8;
  column = position & 0xFF;
}

void MachineCore::SetCursorOf(int page, int row, int column) {
  memory.SetWord(kBiosDataSegment, static_cast<uint16_t>(kBdaCursor + (page & 7) * 2),
                 static_cast<uint16_t>((row & 0xFF) << 8 | (column & 0xFF)));
}

// Cell address of a text page: the video segment and the offset of the cell.
static uint32_t TextCellAddress(const Memory& memory, int page, int row, int column) {
  uint8_t mode = memory.Byte(kBiosDataSegment, kBdaVideoMode);
  uint16_t segment = mode == 7 ? 0xB000 : 0xB800;
  uint16_t pageSize = memory.Word(kBiosDataSegment, kBdaPageSize);
  int columns = TextColumns(memory);
  return Linear(segment, static_cast<uint16_t>(page * pageSize + (row * columns + column) * 2));
}

uint16_t MachineCore::ReadCell(int page, int row, int column) const {
  if (row < 0 || row >= kRows || column < 0 || column >= Columns()) return 0x0720;
  if (GraphicsMode()) return graphicsText[static_cast<size_t>(row * 80 + column)];
  return memory.Read16(TextCellAddress(memory, page, row, column));
}

void MachineCore::WriteCell(int page, int row, int column, uint8_t c, uint8_t attribute,
                            bool withAttribute) {
  if (row < 0 || row >= kRows || column < 0 || column >= Columns()) return;
  if (GraphicsMode()) {
    graphicsText[static_cast<size_t>(row * 80 + column)] = static_cast<uint16_t>(attribute << 8 | c);
    return;
  }
  uint32_t address = TextCellAddress(memory, page, row, column);
  memory.Write8(address, c);
  if (withAttribute) memory.Write8(address + 1, attribute);
}

void MachineCore::ScrollWindow(int page, int lines, uint8_t attribute, int top, int left, int bottom,
                               int right, bool up) {
  int columns = Columns();
  bottom = std::min(bottom, kRows - 1);
  right = std::min(right, columns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = height;
  // One instruction per cell, as the BIOS's string moves take.
  Charge(static_cast<uint64_t>(height) * static_cast<uint64_t>(right - left + 1));
  // The mode and the page layout are looked up once: a program can make
  // one DOS call scroll the screen 65535 times.
  bool graphics = GraphicsMode();
  int width = right - left + 1;
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int source = up ? row + lines : row - lines;
    bool inside = up ? source <= bottom : source >= top;
    if (!graphics && inside) {
      // A row of text cells is one piece of video memory unless the page
      // wraps round its segment.
      uint32_t from = TextCellAddress(memory, page, source, left);
      uint32_t to = TextCellAddress(memory, page, row, left);
      uint32_t bytes = static_cast<uint32_t>(width) * 2;
      if (TextCellAddress(memory, page, source, right) == from + bytes - 2 &&
          TextCellAddress(memory, page, row, right) == to + bytes - 2) {
        std::memmove(memory.Data() + to, memory.Data() + from, bytes);
        continue;
      }
    }
    for (int column = left; column <= right; ++column) {
      uint16_t blank = static_cast<uint16_t>(attribute << 8 | ' ');
      if (graphics) {
        uint16_t cell = inside ? graphicsText[static_cast<size_t>(source * 80 + column)] : blank;
        graphicsText[static_cast<size_t>(row * 80 + column)] = cell;
        ScrollCellPixels(page, row, column, inside ? source : -1, attribute);
      } else {
        uint16_t cell = inside ? memory.Read16(TextCellAddress(memory, page, source, column)) : blank;
        memory.Write16(TextCellAddress(memory, page, row, column), cell);
      }
    }
  }
}

// The pixels of one character cell in a graphics mode: copied from the
// cell in row `source` of the same column, or (source < 0) blanked as the
// BIOS blanks them. The CGA modes store `fill` in every byte of the cell's
// scan lines (so 55h paints mode 4 in colour 1); the EGA and VGA modes paint
// the cell in colour `fill`.
void MachineCore::ScrollCellPixels(int page, int row, int column, int source, uint8_t fill) {
  const VideoModeInfo* info = FindMode(Mode());
  int height = CharacterHeight(*info);
  Charge(static_cast<uint64_t>(height));
  for (int line = 0; line < height; ++line) {
    int y = row * height + line;
    int from = source * height + line;
    if (info->mode == 0x04 || info->mode == 0x05 || info->mode == 0x06) {
      int bytes = info->mode == 0x06 ? 1 : 2;  // bytes per 8 pixels
      for (int b = 0; b < bytes; ++b) {
        auto to = static_cast<uint16_t>((y & 1) * 0x2000 + (y >> 1) * 80 + column * bytes + b);
        auto at = static_cast<uint16_t>((from & 1) * 0x2000 + (from >> 1) * 80 + column * bytes + b);
        memory.SetByte(0xB800, to, source < 0 ? fill : memory.Byte(0xB800, at));
      }
      continue;
    }
    for (int x = column * 8; x < column * 8 + 8; ++x) {
      uint8_t colour = source < 0 ? fill : static_cast<uint8_t>(GetPixel(page, x, from));
      SetPixel(page, x, y, info->mode == 0x13 ? colour : static_cast<uint8_t>(colour & 0x0F));
    }
  }
}

uint32_t MachineCore::SetVideoMode(uint8_t requested) {
  bool keep = requested & 0x80;
  uint8_t mode = requested & 0x7F;
  const VideoModeInfo* info = FindMode(mode);
  memory.SetByte(kBiosDataSegment, kBdaVideoMode, mode);
  memory.SetWord(kBiosDataSegment, kBdaColumns, info->columns);
  memory.SetWord(kBiosDataSegment, kBdaPageSize, info->pageSize);
  memory.SetWord(kBiosDataSegment, kBdaPageOffset, 0);
  memory.SetByte(kBiosDataSegment, kBdaActivePage, 0);
  memory.SetByte(kBiosDataSegment, kBdaRows, kRows - 1);
  memory.SetWord(kBiosDataSegment, kBdaCursorShape, mode == 7 ? 0x0B0C : 0x0607);
  static constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  std::copy(std::begin(kDefaultPalette), std::end(kDefaultPalette), paletteRegisters);
  // 320 x 200: palette 1 (cyan, magenta, white), bright, on black.
  memory.SetByte(kBiosDataSegment, kBdaColourSelect, mode == 6 ? 0x3F : 0x30);
  for (int page = 0; page < 8; ++page) SetCursorOf(page, 0, 0);
  graphicsText.assign(static_cast<size_t>(kRows * 80), 0x0720);
  if (keep) return 0;
  if (!info->graphics) {
    uint16_t segment = mode == 7 ? 0xB000 : 0xB800;
    for (uint16_t offset = 0; offset < 0x8000; offset += 2) memory.SetWord(segment, offset, 0x0720);
    return 0x8000 / 2;
  }
  if (mode == 0x13 || mode == 0x0D || mode == 0x10) {
    for (uint32_t i = 0; i < 0x10000; ++i) memory.Write8(0xA0000 + i, 0);
    planarPixels.assign(planarPixels.size(), 0);
    return static_cast<uint32_t>((0x10000 + planarPixels.size()) / 2);
  }
  for (uint16_t offset = 0; offset < 0x4000; ++offset) memory.SetByte(0xB800, offset, 0);
  return 0x4000 / 2;
}

// Pixels: CGA modes 4/5 (2 bits) and 6 (1 bit) in interleaved B800 memory,
// mode 13h one byte per pixel at A000, modes 0Dh and 10h in our own plane
// buffer (the EGA's planar memory is not emulated), with their display
// pages: 8 in mode 0Dh, 2 in mode 10h, as the page size allows in 64 KB.
static int DisplayPages(const VideoModeInfo& info) {
  bool planar = info.mode == 0x0D || info.mode == 0x10;
  return planar ? 0x10000 / info.pageSize : 1;
}

static size_t PlanarIndex(const VideoModeInfo& info, int page, int x, int y) {
  auto pageIndex = static_cast<size_t>(page % DisplayPages(info));
  return pageIndex * kPlanarPageBytes + static_cast<size_t>(y * 640 + x);
}

void MachineCore::SetPixel(int page, int x, int y, uint8_t color) {
  const VideoModeInfo* info = FindMode(Mode());
  if (!info || !info->graphics || x < 0 || y < 0 || x >= info->width || y >= info->height) return;
  bool xorMode = (color & 0x80) && Mode() != 0x13;
  switch (Mode()) {
    case 0x04: case 0x05: case 0x06: {
      int bits = Mode() == 0x06 ? 1 : 2;
      int perByte = 8 / bits;
      auto offset = static_cast<uint16_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / perByte);
      int shift = (perByte - 1 - x % perByte) * bits;
      uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
      uint8_t value = static_cast<uint8_t>(((color & ((1 << bits) - 1)) << shift) & mask);
      uint8_t old = memory.Byte(0xB800, offset);
      memory.SetByte(0xB800, offset, xorMode ? old ^ value : static_cast<uint8_t>((old & ~mask) | value));
      break;
    }
    case 0x13: memory.Write8(static_cast<uint32_t>(0xA0000 + y * 320 + x), color); break;
    default: {
      uint8_t& pixel = planarPixels[PlanarIndex(*info, page, x, y)];
      pixel = xorMode ? static_cast<uint8_t>((pixel ^ color) & 0x0F) : static_cast<uint8_t>(color & 0x0F);
      break;
    }
  }
}

int MachineCore::GetPixel(int page, int x, int y) const {
  const VideoModeInfo* info = FindMode(Mode());
  if (!info || !info->graphics || x < 0 || y < 0 || x >= info->width || y >= info->height) return 0;
  switch (Mode()) {
    case 0x04: case 0x05: case 0x06: {
      int bits = Mode() == 0x06 ? 1 : 2;
      int perByte = 8 / bits;
      auto offset = static_cast<uint16_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / perByte);
      int shift = (perByte - 1 - x % perByte) * bits;
      return (memory.Byte(0xB800, offset) >> shift) & ((1 << bits) - 1);
    }
    case 0x13: return memory.Read8(static_cast<uint32_t>(0xA0000 + y * 320 + x));
    default: return planarPixels[PlanarIndex(*info, page, x, y)];
  }
}

// Teletype output: CR, LF, BS and BEL act; other characters are written at
// the cursor (in text modes keeping the cell's attribute), wrapping at the
// end of the row and scrolling the page up at the bottom.
void MachineCore::Teletype(uint8_t c, uint8_t page, uint8_t color) {
  int row = 0, column = 0;
  CursorOf(page, row, column);
  switch (c) {
    case 0x07: RecordTone(true); return;
    case 0x08: if (column > 0) --column; break;
    case 0x0A: ++row; break;
    case 0x0D: column = 0; break;
    default:
      WriteCell(page, row, column, c, color, GraphicsMode());
      if (++column >= Columns()) {
        column = 0;
        ++row;
      }
      break;
  }
  if (row >= kRows) {
    row = kRows - 1;
    uint8_t attribute = GraphicsMode() ? 0 : static_cast<uint8_t>(ReadCell(page, row, column) >> 8);
    ScrollWindow(page, 1, attribute, 0, 0, kRows - 1, Columns() - 1, true);
  }
  SetCursorOf(page, row, column);
}

void MachineCore::VideoService() {
  uint8_t function = AH();
  switch (function) {
    case 0x00:
      if (!FindMode(AL() & 0x7F)) {
        StopRun(StopReason::Unsupported, "unsupported video mode " + std::to_string(AL() & 0x7F) + ": " +
                                             ServiceText(0x10, 0));
        return;
      }
      // Clearing the video memory costs one instruction per word.
      Charge(SetVideoMode(AL()));
      break;
    case 0x01: memory.SetWord(kBiosDataSegment, kBdaCursorShape, Get(Register::CX)); break;
    case 0x02: SetCursorOf(BH(), DH(), DL()); break;
    case 0x03: {
      int row = 0, column = 0;
      CursorOf(BH(), row, column);
      Set(Register::DX, static_cast<uint16_t>(row << 8 | column));
      Set(Register::CX, memory.Word(kBiosDataSegment, kBdaCursorShape));
      break;
    }
    case 0x05: {
      const VideoModeInfo* info = FindMode(Mode());
      int pages = info->graphics ? DisplayPages(*info) : Mode() == 7 ? 1 : 8;
      if (AL() < pages) {
        memory.SetByte(kBiosDataSegment, kBdaActivePage, AL());
        memory.SetWord(kBiosDataSegment, kBdaPageOffset, static_cast<uint16_t>(AL() * info->pageSize));
      }
      break;
    }
    case 0x06:
    case 0x07:
      ScrollWindow(ActivePage(), AL(), BH(), CH(), CL(), DH(), DL(), function == 0x06);
      break;
    case 0x08: {
      int row = 0, column = 0;
      CursorOf(BH(), row, column);
      Set(Register::AX, ReadCell(BH(), row, column));
      break;
    }
    case 0x09:
    case 0x0A: {
      int row = 0, column = 0;
      CursorOf(BH(), row, column);
      bool graphics = GraphicsMode();
      NoteOutput();
      for (uint16_t i = 0; i < Get(Register::CX); ++i) {
        transcript.push_back(static_cast<char>(AL()));
        int at = column + i;
        int cellRow = row + at / Columns();
        if (cellRow >= kRows) break;
        WriteCell(BH(), cellRow, at % Columns(), AL(), BL(), function == 0x09 || graphics);
      }
      break;
    }
    case 0x0B: {
      // The CGA colour-select register: BH 0 sets the background (border
      // in text modes) colour and the intensity from BL's low five bits,
      // BH 1 the palette from BL's low bit.
      uint8_t select = memory.Byte(kBiosDataSegment, kBdaColourSelect);
      if (BH() == 0)
        select = static_cast<uint8_t>((select & 0xE0) | (BL() & 0x1F));
      else if (BH() == 1)
        select = static_cast<uint8_t>((select & 0xDF) | ((BL() & 1) << 5));
      memory.SetByte(kBiosDataSegment, kBdaColourSelect, select);
      break;
    }
    case 0x10:
      // The palette registers: AL 00h sets register BL to BH, 02h all
      // sixteen from ES:DX (the 17th byte, the border, is not shown).
      if (AL() == 0x00) {
        paletteRegisters[BL() & 15] = static_cast<uint8_t>(BH() & 0x3F);
      } else if (AL() == 0x02) {
        for (int i = 0; i < 16; ++i)
          paletteRegisters[i] = static_cast<uint8_t>(
              memory.Byte(Get(Register::ES), static_cast<uint16_t>(Get(Register::DX) + i)) & 0x3F);
      } else if (AL() != 0x01) {
        Unsupported(0x10, function);
      }
      break;
    case 0x0C: SetPixel(BH(), Get(Register::CX), Get(Register::DX), AL()); break;
    case 0x0D: SetAL(static_cast<uint8_t>(GetPixel(BH(), Get(Register::CX), Get(Register::DX)))); break;
    case 0x0E:
      transcript.push_back(static_cast<char>(AL()));
      NoteOutput();
      Teletype(AL(), static_cast<uint8_t>(ActivePage()), BL());
      break;
    case 0x0F:
      SetAL(Mode());
      SetAH(static_cast<uint8_t>(Columns()));
      Set(Register::BX, static_cast<uint16_t>((Get(Register::BX) & 0x00FF) | ActivePage() << 8));
      break;
    default: Unsupported(0x10, function); break;
  }
}

}  // namespace emulator
