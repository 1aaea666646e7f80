// The data segment: fixed cells, the storage of every new symbol, and the
// limits of the segment.
#include "compiler/frontend/data_segment.h"

#include <algorithm>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/number_text.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

namespace {

// The initial contents of the fixed cells that are not zero.
struct FixedCell {
  uint16_t address;
  uint8_t value;
};
constexpr FixedCell kFixedCells[] = {
    {kDataStart, 0xE9},             // JMP over the data (displacement set with the image)
    {kKeyboardSizeCell, 80},        // DOS buffered input: at most 80 characters
    {kScreenWidthCell, 80},
    {kTextAttrCell, 7},
    {kRandomMultiplierCell, 0x6D},  // 1103515245 = 41C64E6Dh
    {kRandomMultiplierCell + 1, 0x4E},
    {kRandomMultiplierCell + 2, 0xC6},
    {kRandomMultiplierCell + 3, 0x41},
    {kDefsegCell, 0xFF},            // DEFSEG = FFFFh
    {kDefsegCell + 1, 0xFF},
};

// An integer constant text outside -32767..32767, compared as text as the
// scanner leaves it (at most five digits and a sign).
bool IntegerOutOfRange(std::string_view text) {
  // Comparing text works because both sides have equal length: "40000" > "32767", and "-32768" >
  // "-32767", so -32768 is out of range too. Shorter texts always fit, and a five-character
  // "-9999" passes because '-' sorts before the digits.
  return (text.size() == 5 && text > "32767") || (text.size() == 6 && text > "-32767");
}

// Bytes a symbol of this type takes when DataTop must step back after E023.
uint16_t StepBackSize(uint8_t type) {
  if (type == kIntCon || type == kIntVar) return 2;
  if (type == kLongIntCon || type == kLongIntVar) return 4;
  return 81;
}

// Puts a string constant's characters (between the quotes) and a 0 byte at `address`.
void StoreStringConstant(DataSegment& data, std::string_view text, uint16_t address) {
  // Writes text.size() - 1 bytes: "AB" with its quotes is four characters and becomes A, B, 0. An
  // empty string stores just the 0 byte.
  std::string_view inner = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    data.SetByte(static_cast<uint16_t>(address + i), static_cast<uint8_t>(inner[i]));
  }
  data.SetByte(static_cast<uint16_t>(address + inner.size()), 0);
}

}  // namespace

uint8_t DataSegment::Byte(uint16_t address) const {
  return address < kDataStart ? LowArea[address] : DataBuffer[address - kDataStart];
}

uint16_t DataSegment::Word(uint16_t address) const {
  // The cast wraps FFFFh + 1 to 0000h, so the index stays inside one of the two arrays. A word at
  // 00FFh takes its high byte from DataBuffer.
  return static_cast<uint16_t>(Byte(address) | Byte(static_cast<uint16_t>(address + 1)) << 8);
}

void DataSegment::SetByte(uint16_t address, uint8_t value) {
  if (address < kDataStart) {
    LowArea[address] = value;
  } else {
    DataBuffer[address - kDataStart] = value;
  }
}

// Low byte first: 1234h puts 34h at `address` and 12h after it.
void DataSegment::SetWord(uint16_t address, uint16_t value) {
  SetByte(address, static_cast<uint8_t>(value & 0xFF));
  SetByte(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value >> 8));
}

void InitializeDataSegment(CompileState& state) {
  DataSegment& data = state.data;
  std::fill(data.DataBuffer.begin(), data.DataBuffer.end(), 0);
  for (const FixedCell& cell : kFixedCells) data.SetByte(cell.address, cell.value);
  data.DataTop = kFirstFreeData;
  // With decimal math the first free address moves from 0196h to 01B4h.
  if (state.options.DecimalMath) data.DataTop += kDecimalSlotBytes;
  data.LowArea.fill(0);
  data.LowAreaTop = 2;
  data.ArrayTable.clear();
  data.ArrayCount = 0;
  data.SubscriptTable.clear();
  data.DataItemSeen = false;
}

// Constants are written into the image at once, while variables only reserve space. Every case
// must take the address from the current top before advancing it, since entry.value is where the
// generated program finds the symbol.
void AllocateSymbol(CompileState& state, int slot) {
  DataSegment& data = state.data;
  const std::string& text = state.tokens.Text[slot];
  uint8_t type = state.tokens.Code[slot];
  NewSymbol(state, text.size());
  SymbolEntry& entry = state.symbols.Current();
  entry.name = text;
  entry.type = type;
  // Only integer and string constants use the low area; long and decimal constants go to the
  // DataBuffer for every output kind.
  bool lowArea = state.options.OutputKind > kOutputCom;

  switch (type) {
    case kIntCon: {
      // Decided once, before the top moves, so the address and the pointer advanced below belong
      // to the same area. The last accepted top is 253, which fills 253 and 254 and stays below
      // 0100h.
      bool low = lowArea && data.LowAreaTop < kLowAreaIntLimit;
      entry.value = low ? data.LowAreaTop : data.DataTop;
      if (IntegerOutOfRange(text)) {
        // The value is not stored, but the two bytes are still taken and compilation goes on.
        ReportError(state, "      ** E016 ** Integer Constant Not in Range +32767 to -32767");
      } else {
        data.SetWord(entry.value, static_cast<uint16_t>(DecimalTextValue(text)));
      }
      if (low) {
        data.LowAreaTop += 2;
      } else {
        data.DataTop += 2;
      }
      break;
    }
    case kLongIntCon: {
      entry.value = data.DataTop;
      data.DataTop += 4;
      // Split into words, low one first: 70000 is 00011170h, stored as 1170h and then 0001h.
      uint32_t value = static_cast<uint32_t>(DecimalTextValue(text));
      data.SetWord(entry.value, static_cast<uint16_t>(value & 0xFFFF));
      data.SetWord(static_cast<uint16_t>(entry.value + 2), static_cast<uint16_t>(value >> 16));
      break;
    }
    case kStrCon: {
      // Two quotes less, one terminating 0 more: "HELLO" is seven characters with quotes and takes
      // six bytes.
      uint16_t size = static_cast<uint16_t>(text.size() - 1);
      // The limit is lower than for integers because strings need more room: from 172, 80
      // characters and the 0 byte end at 252.
      bool low = lowArea && data.LowAreaTop < kLowAreaStringLimit;
      entry.value = low ? data.LowAreaTop : data.DataTop;
      StoreStringConstant(data, text, entry.value);
      if (low) {
        data.LowAreaTop += size;
      } else {
        data.DataTop += size;
      }
      break;
    }
    case kDecimalCon: {
      entry.value = data.DataTop;
      data.DataTop += 8;
      ConvertDecimalConstant(state, text, entry.value);
      break;
    }
    case kLabel:
      entry.value = 0;
      // Only a label in the first slot is a definition; elsewhere it is a reference and gets no
      // address here.
      if (slot == 1) DefineLabel(state, true);
      break;
    case kIntVar:
    case kLongIntVar:
    case kStrVar:
    case kDecimalVar: {
      uint16_t size = type == kIntVar ? 2 : type == kLongIntVar ? 4 : type == kStrVar ? 81 : 8;
      entry.value = data.DataTop;
      data.DataTop += size;
      // Must follow the DataTop step, because AllocateArray adds only the elements after the
      // first. DIM of an integer array with bound 10 has 11 elements: 2 bytes here and 20 there.
      CheckDim(state, slot);
      break;
    }
    default:
      break;
  }

  // The higher limit is tested first, since a top above 64920 is also above 63000 and would
  // otherwise be reported as E023.
  if (data.DataTop > kDataExhausted) {
    MessageOut(state, "** E031 ** Data Segment Memory Exhausted ", true);
    Terminate(state, kExitDataMemory);
  }
  if (data.DataTop > kDataSoftLimit) {
    MessageOut(state, "** E023 ** More than 63000 bytes in Data Segment", true);
    CountError(state);
    data.DataTop -= StepBackSize(type);
  }
}

uint16_t FindArray(const CompileState& state, uint16_t position) {
  const std::vector<ArrayEntry>& arrays = state.data.ArrayTable;
  for (size_t k = 0; k < arrays.size(); ++k) {
    // Numbers are 1-based so that 0 can tell BindArrayReferences that the symbol is no array.
    if (arrays[k].symbol == position) return static_cast<uint16_t>(k + 1);
  }
  return 0;
}

}  // namespace tavoc
