// DATA statements: the items are laid out in order at DataTop, without type
// tags; cells 0190h, 0192h and 0194h tell READ where they are.
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/number_text.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

namespace {

// Bytes an item of this class takes; 0 for a token that is no DATA item.
uint16_t ItemSize(uint8_t code, const std::string& text) {
  switch (code) {
    case kStrCon: return static_cast<uint16_t>(text.size() - 1);
    case kIntCon: return 2;
    case kLongIntCon: return 4;
    case kDecimalCon: return 8;
    default: return 0;
  }
}

}  // namespace

void CompileData(CompileState& state) {
  LineTokens& tokens = state.tokens;
  DataSegment& data = state.data;
  if (!state.DataAllowed) {
    ReportError(state, "      ** E034 ** DATA Statements must precede all except DIMs or REMs");
    return;
  }
  // A DATA line without items would compile to nothing without a word.
  if (tokens.EndIndex <= 2) {
    SyntaxError(state);
    return;
  }

  for (int slot = 2; slot < tokens.EndIndex; ++slot) {
    uint8_t code = tokens.Code[slot];
    const std::string& text = tokens.Text[slot];
    uint16_t size = ItemSize(code, text);
    if (size == 0) {
      SyntaxError(state);
      continue;
    }
    // DATA items are held to the same capacity as every other datum.
    if (data.DataTop + size > kDataExhausted) {
      MessageOut(state, "** E031 ** Data Segment Memory Exhausted ", true);
      Terminate(state, kExitDataMemory);
    }
    if (!data.DataItemSeen) {
      data.DataItemSeen = true;
      data.SetWord(kDataFirstCell, data.DataTop);
      data.SetWord(kDataReadCell, data.DataTop);
    }

    uint16_t at = data.DataTop;
    uint64_t value = DecimalTextValue(text);
    switch (code) {
      case kStrCon:
        for (size_t i = 1; i + 1 < text.size(); ++i) {
          data.SetByte(static_cast<uint16_t>(at + i - 1), static_cast<uint8_t>(text[i]));
        }
        data.SetByte(static_cast<uint16_t>(at + size - 1), 0);
        break;
      case kIntCon:
        data.SetWord(at, static_cast<uint16_t>(value));
        break;
      case kLongIntCon:
        data.SetWord(at, static_cast<uint16_t>(value));
        data.SetWord(static_cast<uint16_t>(at + 2), static_cast<uint16_t>(value >> 16));
        break;
      case kDecimalCon:
        ConvertDecimalConstant(state, text, at);
        break;
      default:
        break;
    }
    data.DataTop += size;
    data.SetWord(kDataEndCell, data.DataTop);
  }
}

}  // namespace tavoc
