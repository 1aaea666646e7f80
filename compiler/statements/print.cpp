// PRINT and LPRINT of one item, and the trailing ';' form that leaves the
// cursor (or the printer) after the item.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kItem = 2;

// An item is an operand other than a label.
bool IsPrintable(uint8_t code) { return IsOperand(code) && code != kLabel; }

// N at most 3, and a third token only as ';'.
bool HasItemForm(const CompileState& state) {
  int count = TokenCount(state);
  if (count > 3) return false;
  if (count == 3 && CodeAt(state, 3) != kKeywordSemicolon) return false;
  return IsPrintable(CodeAt(state, kItem));
}

// Sends the text at DI to the printer through DOS function 05h.
void EmitPrinterText(CompileState& state) {
  Assembler a(state);
  Label next = a.NewLabel();
  Label done = a.NewLabel();
  a.Bind(next);
  a(Op("mov dl,[di]"));
  a(Op("cmp dl,i8"), 0);
  a.Jump(Op("je r8"), done);
  a(Op("mov ah,i8"), 5);
  a(Op("int 0x21"));
  a(Op("inc di"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(done);
}

void EmitPrinterCharacter(CompileState& state, uint8_t character) {
  Emit(state, Op("mov dl,i8"), character);
  Emit(state, Op("mov ah,i8"), 5);
  Emit(state, Op("int 0x21"));
}

}  // namespace

// PRINT item ; | LPRINT item ; | INPUT variable ;  (the ';' is the KeyToken)
void GenerateSemicolon(CompileState& state) {
  uint8_t first = CodeAt(state, 1);
  uint8_t item = CodeAt(state, kItem);
  bool statement = first == kKeywordPrint || first == kKeywordLprint || first == kKeywordInput;
  bool constant = IsNumCon(item) || item == kStrCon;
  if (!statement || !IsOperand(item) || (first == kKeywordInput && constant) ||
      TokenCount(state) > 3) {
    SyntaxError(state);
    return;
  }
  state.tokens.KeyToken = 1;
  if (first == kKeywordPrint) return GeneratePrint(state);
  if (first == kKeywordLprint) return GenerateLprint(state);
  GenerateInput(state);
}

// PRINT | PRINT item | PRINT item ;
void GeneratePrint(CompileState& state) {
  if (state.tokens.KeyToken != 1) {
    SyntaxError(state);
    return;
  }
  if (TokenCount(state) == 1) {
    // An empty text first: PrintText loads DX with the cursor NewLine needs.
    Emit(state, Op("mov di,i16"), kEmptyText);
    CallSlot(state, kSlotPrintText);
    CallSlot(state, kSlotNewLine);
    return;
  }
  if (!HasItemForm(state)) {
    SyntaxError(state);
    return;
  }
  uint8_t item = CodeAt(state, kItem);
  if (IsStr(item)) {
    AddressToDI(state, kItem);
  } else if (IsIntType(item)) {
    LoadOperand(state, 0, kItem);
    CallSlot(state, kSlotIntToText);
  } else if (IsLongType(item)) {
    LoadOperand(state, 1, kItem);
    CallSlot(state, kSlotLongToText);
  } else {
    AddressToSI(state, kItem);
    Emit(state, Op("mov di,i16"), kLongTextField);
    CallSlot(state, kSlotDecimalToText);
  }
  CallSlot(state, kSlotPrintText);
  if (TokenCount(state) == 2) CallSlot(state, kSlotNewLine);
}

// LPRINT item | LPRINT item ;
void GenerateLprint(CompileState& state) {
  if (state.tokens.KeyToken != 1 || !HasItemForm(state)) {
    SyntaxError(state);
    return;
  }
  // The item's text address into DI.
  uint8_t item = CodeAt(state, kItem);
  if (IsStr(item)) {
    AddressToDI(state, kItem);
  } else if (IsIntType(item)) {
    LoadOperand(state, 1, kItem);
    EmitIntToTextBody(state);
  } else if (IsLongType(item)) {
    LoadOperand(state, 1, kItem);
    CallSlot(state, kSlotLongToText);
  } else {
    AddressToSI(state, kItem);
    Emit(state, Op("mov di,i16"), kLongTextField);
    Emit(state, Op("push di"));
    CallSlot(state, kSlotDecimalToText);
    Emit(state, Op("pop di"));
  }
  EmitPrinterText(state);
  if (TokenCount(state) == 2) {
    EmitPrinterCharacter(state, 0x0D);
    EmitPrinterCharacter(state, 0x0A);
  }
}

}  // namespace tavoc
