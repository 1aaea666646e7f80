// DIM arrays: their storage and ArrayTable entries, and the binding of array
// operands to their subscripts on every line.
#include <algorithm>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/number_text.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

namespace {

bool IsVariable(uint8_t code) {
  return code == kIntVar || code == kLongIntVar || code == kStrVar || code == kDecimalVar;
}

bool IsIntegerOperand(uint8_t code) {
  return code == kIntCon || code == kIntVar || code == kLongIntCon || code == kLongIntVar;
}

uint16_t ElementSize(uint8_t code) {
  switch (code) {
    case kIntVar: return 2;
    case kLongIntVar: return 4;
    case kDecimalVar: return 8;
    default: return 81;
  }
}

}  // namespace

void CheckDim(CompileState& state, int slot) {
  if (slot != 2 || state.tokens.Code[1] != kKeywordDim) return;
  if (state.DimAllowed) {
    AllocateArray(state);
  } else {
    MessageOut(state, "** E004 ** DIM Statements must precede all except REMs", true);
    CountError(state);
  }
}

// Called right after the array variable's first element was allocated.
// Only "DIM name constant" gives a real element count; any other form counts
// as 65535 elements, which no data segment holds.
void AllocateArray(CompileState& state) {
  LineTokens& tokens = state.tokens;
  DataSegment& data = state.data;
  uint16_t elementSize = ElementSize(tokens.Code[2]);
  uint16_t count = 65535;
  if (tokens.EndIndex == 4 && (tokens.Code[3] == kIntCon || tokens.Code[3] == kLongIntCon)) {
    count = static_cast<uint16_t>(static_cast<uint16_t>(DecimalTextValue(tokens.Text[3])) + 1);
  }
  if (count == 0) {
    SyntaxError(state);
    return;
  }

  uint32_t lastOffset = static_cast<uint32_t>(count - 1) * elementSize;
  uint32_t newTop = data.DataTop + lastOffset;
  if (newTop > kDataExhausted) {
    MessageOut(state, "** E031 ** Data Segment Memory Exhausted", true);
    Terminate(state, kExitDataMemory);
  }
  data.DataTop = static_cast<uint16_t>(newTop);

  ++data.ArrayCount;
  if (data.ArrayCount > kMaxArrays) {
    MessageOut(state, "** E024 ** Too many arrays defined ", true);
    CountError(state);
    return;
  }
  data.ArrayTable.push_back({state.symbols.current, static_cast<uint16_t>(lastOffset), elementSize});
}

void BindArrayReferences(CompileState& state) {
  LineTokens& tokens = state.tokens;
  DataSegment& data = state.data;
  data.SubscriptTable.clear();
  // While the program has no arrays, no token is an array reference.
  if (tokens.Code[1] == kKeywordDim || data.ArrayTable.empty()) return;
  int end = tokens.EndIndex;

  for (int slot = 1; slot < end; ++slot) {
    if (!IsVariable(tokens.Code[slot])) continue;
    uint16_t array = FindArray(state, LookupSymbol(state, slot));
    if (array == 0) continue;
    if (data.SubscriptTable.size() >= static_cast<size_t>(kMaxSubscripts)) break;
    uint16_t operandSlot = static_cast<uint16_t>(tokens.Code[1] == kLabel ? slot - 1 : slot);
    data.SubscriptTable.push_back({array, 0, operandSlot});

    // The next token is the subscript; it leaves the line and lives on in
    // the SubscriptTable entry.
    int next = slot + 1;
    if (next >= end || !IsIntegerOperand(tokens.Code[next])) {
      MessageOut(state, "** E026 ** Invalid Subscript on Array ", true);
      CountError(state);
      break;
    }
    data.SubscriptTable.back().subscript = LookupSymbol(state, next);
    for (int later = next; later + 1 < end; ++later) {
      tokens.Text[later] = std::move(tokens.Text[later + 1]);
      tokens.Code[later] = tokens.Code[later + 1];
    }
    --end;
  }
  tokens.EndIndex = static_cast<int16_t>(end);
}

}  // namespace tavoc
