// The generated program's data segment as the compiler builds it: the image
// from data address 0100h up with its fixed cells, the allocation pointer,
// the low constant area of EXE and OBJ programs, arrays and DATA items.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavoc {

struct CompileState;

// Fixed cells of every program (data addresses).
inline constexpr uint16_t kDataStart = 0x0100;           // COM entry jump (E9 and displacement)
inline constexpr uint16_t kIntTextFieldCell = 0x0103;    // 7 bytes
inline constexpr uint16_t kKeyboardSizeCell = 0x010A;    // 80: size byte for DOS buffered input
inline constexpr uint16_t kKeyboardBufferCell = 0x010B;  // 81-byte scratch area
inline constexpr uint16_t kScreenWidthCell = 0x015C;     // 80
inline constexpr uint16_t kTextAttrCell = 0x015D;        // 7
inline constexpr uint16_t kCursorCell = 0x015F;          // cursor saved by the prologue
inline constexpr uint16_t kFileTableCell = 0x0161;       // 9 bytes
inline constexpr uint16_t kErrorCell = 0x016A;           // ERROR
inline constexpr uint16_t kExtendedCell = 0x0180;        // EXTENDED
inline constexpr uint16_t kRandomMultiplierCell = 0x0186;  // 1103515245
inline constexpr uint16_t kLongResultCell = 0x018A;      // two words
inline constexpr uint16_t kDefsegCell = 0x018E;          // DEFSEG, FFFFh
inline constexpr uint16_t kDataFirstCell = 0x0190;       // address of the first DATA item
inline constexpr uint16_t kDataReadCell = 0x0192;        // DATA read pointer
inline constexpr uint16_t kDataEndCell = 0x0194;         // address after the last DATA item
inline constexpr uint16_t kFirstFreeData = 0x0196;       // DataTop at start
inline constexpr uint16_t kDecimalSlotBytes = 30;        // decimal routine cells 0196h-01B3h

// Limits of the data segment.
inline constexpr uint16_t kDataCapacity = 65000;   // DataTop above kDataCapacity - 80: E031
inline constexpr uint16_t kDataExhausted = kDataCapacity - 80;
inline constexpr uint16_t kDataSoftLimit = 63000;  // DataTop above it: E023
inline constexpr uint16_t kLowAreaIntLimit = 254;  // INT-CON go to the low area below this
inline constexpr uint16_t kLowAreaStringLimit = 173;  // STR-CON go to the low area below this
inline constexpr int kMaxArrays = 25;
inline constexpr int kMaxSubscripts = 15;

struct ArrayEntry {
  uint16_t symbol = 0;       // position of the array variable
  uint16_t lastOffset = 0;   // byte offset of the last element (bound x element size)
  uint16_t elementSize = 0;  // 2, 4, 8 or 81
};

// One array operand of the current line.
struct SubscriptEntry {
  uint16_t array = 0;      // ArrayTable number, 1-based
  uint16_t subscript = 0;  // symbol position of the subscript; 0 until bound
  uint16_t slot = 0;       // token slot of the array operand (after the label step)
};

struct DataSegment {
  // DataBuffer[address - 0x100] for data addresses 0100h to FFFFh.
  std::vector<uint8_t> DataBuffer = std::vector<uint8_t>(0x10000 - kDataStart);
  uint16_t DataTop = kFirstFreeData;
  // Data addresses 0000h-00FFh of EXE and OBJ programs; 0 is never used.
  std::array<uint8_t, 256> LowArea{};
  uint16_t LowAreaTop = 2;
  // ArrayTable[k - 1] is array k; ArrayCount counts DIMs, also those past the limit.
  std::vector<ArrayEntry> ArrayTable;
  uint16_t ArrayCount = 0;
  // Rebuilt for every line.
  std::vector<SubscriptEntry> SubscriptTable;
  // A DATA item has been stored (cells 0190h and 0192h are set by the first).
  bool DataItemSeen = false;

  // Byte and little-endian word access by data address: addresses below
  // 0100h are the low area, the others the DataBuffer.
  uint8_t Byte(uint16_t address) const;
  uint16_t Word(uint16_t address) const;
  void SetByte(uint16_t address, uint8_t value);
  void SetWord(uint16_t address, uint16_t value);
};

// Clears the image and sets the fixed cells; DataTop back to 0196h (plus the
// decimal routine cells with DecimalMath), LowAreaTop to 2.
void InitializeDataSegment(CompileState& state);

// Creates the symbol for token slot `slot` and its storage (E016, E023, E031).
void AllocateSymbol(CompileState& state, int slot);

// The DIM path of AllocateSymbol (E004, E013, E024, E031).
void CheckDim(CompileState& state, int slot);
void AllocateArray(CompileState& state);

// Turns array operands and their subscripts into single tokens with
// SubscriptTable entries (E026).
void BindArrayReferences(CompileState& state);

// The ArrayTable number (1-25) of the symbol at `position`, or 0.
uint16_t FindArray(const CompileState& state, uint16_t position);

// The DATA statement (E034, E013, E031).
void CompileData(CompileState& state);

// Converts a DECIMAL-CON text into the 8-byte decimal (value x 100000,
// two's complement, low byte first) at data address `address`; E048.
void ConvertDecimalConstant(CompileState& state, std::string_view text, uint16_t address);

}  // namespace tavoc
