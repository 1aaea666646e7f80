// The operand operations and the array element sequences they emit.
#include "compiler/codegen/operands.h"


#include "compiler/codegen/emitter.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/number_text.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/runtime/runtime.h"

namespace tavoc {

namespace {

// An operand as the operations see it: its data address and, for an array
// element, the array's element size and the subscript's data address.
struct OperandPlace {
  uint8_t type = 0;        // token code of the slot
  uint16_t address = 0;    // symbol value word: the variable, or element 0 of an array
  bool element = false;    // an array element addressed at run time
  uint16_t elementSize = 0;
  uint16_t subscript = 0;  // data address of the subscript operand
};

// Looks the token up and, when its symbol is an array with a subscript
// bound on this line, describes the element. A token without a symbol
// (only after an error that stops the output) is taken as address 0.
OperandPlace PlaceOf(CompileState& state, int token) {
  OperandPlace place;
  place.type = state.tokens.Code[token];
  uint16_t position = LookupSymbol(state, token);
  if (position == 0) return place;
  place.address = state.symbols.At(position).value;
  uint16_t array = FindArray(state, position);
  if (array == 0) return place;
  for (const SubscriptEntry& entry : state.data.SubscriptTable) {
    if (entry.slot != token || entry.subscript == 0) continue;
    place.element = true;
    place.elementSize = state.data.ArrayTable[array - 1].elementSize;
    place.subscript = state.symbols.At(entry.subscript).value;
    break;
  }
  return place;
}

bool IsDecimal(uint8_t type) { return type == kDecimalCon || type == kDecimalVar; }
bool IsLong(uint8_t type) { return type == kLongIntCon || type == kLongIntVar; }

// ElementAddressCore, 13 bytes: the element address into AX; BX and DX are
// destroyed. `highWord` addresses the high word of a LONG element (base + 2).
// The product is taken modulo 65536 and the subscript is not range-checked.
void ElementAddressCore(CompileState& state, const OperandPlace& place, bool highWord) {
  Emit(state, Op("mov ax,[a16]"), place.subscript);
  Emit(state, Op("mov bx,i16"), place.elementSize);
  Emit(state, Op("mul bx"));
  Emit(state, Op("mov bx,i16"), static_cast<uint16_t>(place.address + (highWord ? 2 : 0)));
  Emit(state, Op("add ax,bx"));
}

// The element sequences, one per access; each keeps the registers it
// pushes and leaves the result where its name says.
void LoadWordIntoAX(CompileState& state, const OperandPlace& place) {  // 23 bytes
  Emit(state, Op("push bx")); Emit(state, Op("push dx")); Emit(state, Op("push di"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("mov ax,[di]"));
  Emit(state, Op("pop di")); Emit(state, Op("pop dx")); Emit(state, Op("pop bx"));
}

void LoadHighWordIntoDX(CompileState& state, const OperandPlace& place) {  // 23 bytes
  Emit(state, Op("push bx")); Emit(state, Op("push ax")); Emit(state, Op("push di"));
  ElementAddressCore(state, place, true);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("mov dx,[di]"));
  Emit(state, Op("pop di")); Emit(state, Op("pop ax")); Emit(state, Op("pop bx"));
}

void AddWordToAX(CompileState& state, const OperandPlace& place) {  // 25 bytes, DI changed
  Emit(state, Op("push bx")); Emit(state, Op("push dx")); Emit(state, Op("push ax"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("mov ax,[di]"));
  Emit(state, Op("pop bx")); Emit(state, Op("add ax,bx"));
  Emit(state, Op("pop dx")); Emit(state, Op("pop bx"));
}

// The carry of the low-word addition is kept on the stack across the
// address computation, whose mul and add change the flags.
void AddWithCarryHighWordIntoDX(CompileState& state, const OperandPlace& place) {  // 27 bytes
  Emit(state, Op("push bx")); Emit(state, Op("push ax")); Emit(state, Op("pushf"));
  Emit(state, Op("push dx"));
  ElementAddressCore(state, place, true);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("mov ax,[di]"));
  Emit(state, Op("pop dx")); Emit(state, Op("popf")); Emit(state, Op("adc dx,ax"));
  Emit(state, Op("pop ax")); Emit(state, Op("pop bx"));
}

void StoreAXIntoElement(CompileState& state, const OperandPlace& place) {  // 23 bytes, DI changed
  Emit(state, Op("push bx")); Emit(state, Op("push dx")); Emit(state, Op("xchg di,ax"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("mov [di],ax"));
  Emit(state, Op("pop dx")); Emit(state, Op("pop bx"));
}

void StoreDXIntoHighWord(CompileState& state, const OperandPlace& place) {  // 23 bytes, DI changed
  Emit(state, Op("push bx")); Emit(state, Op("push ax")); Emit(state, Op("push dx"));
  ElementAddressCore(state, place, true);
  Emit(state, Op("xchg di,ax")); Emit(state, Op("pop dx")); Emit(state, Op("mov [di],dx"));
  Emit(state, Op("pop ax")); Emit(state, Op("pop bx"));
}

void AddressIntoSIorDI(CompileState& state, const OperandPlace& place, bool intoSI) {  // 21 bytes
  Emit(state, Op("push ax")); Emit(state, Op("push dx")); Emit(state, Op("push bx"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("pop bx")); Emit(state, Op("pop dx"));
  Emit(state, intoSI ? Op("xchg si,ax") : Op("xchg di,ax"));
  Emit(state, Op("pop ax"));
}

void AddressIntoBX(CompileState& state, const OperandPlace& place) {  // 17 bytes
  Emit(state, Op("push dx"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("pop dx")); Emit(state, Op("xchg bx,ax"));
}

void AddressIntoDX(CompileState& state, const OperandPlace& place) {  // 19 bytes
  Emit(state, Op("push bx")); Emit(state, Op("push ax"));
  ElementAddressCore(state, place, false);
  Emit(state, Op("xchg dx,ax")); Emit(state, Op("pop ax")); Emit(state, Op("pop bx"));
}

void CountLoad(CompileState& state, uint16_t bytes) {
  state.code.LoadCodeLength = static_cast<uint16_t>(state.code.LoadCodeLength + bytes);
}

// The decimal at the token's address converted to an integer (DI = 1: long).
void DecimalToInteger(CompileState& state, int token, uint16_t wide) {
  AddressToSI(state, token);
  Emit(state, Op("mov di,i16"), wide);
  CallSlot(state, kSlotDecimalToInt);
}

}  // namespace

void LoadOperand(CompileState& state, int wide, int token) {
  uint8_t type = state.tokens.Code[token];
  if (IsDecimal(type)) {
    DecimalToInteger(state, token, wide ? 1 : 0);
    return;
  }
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    LoadWordIntoAX(state, place);
    CountLoad(state, 23);
  } else {
    Emit(state, Op("mov ax,[a16]"), place.address);
    CountLoad(state, 3);
  }
  if (!wide) return;
  if (IsLong(type)) {
    if (place.element) {
      LoadHighWordIntoDX(state, place);
      CountLoad(state, 23);
    } else {
      Emit(state, Op("mov dx,[a16]"), static_cast<uint16_t>(place.address + 2));
      CountLoad(state, 4);
    }
  } else {
    Emit(state, Op("cwd"));
    CountLoad(state, 1);
  }
}

void AddOperand(CompileState& state, int wide, int token) {
  uint8_t type = state.tokens.Code[token];
  if (IsDecimal(type)) {
    Emit(state, Op("xchg bx,ax"));
    if (wide) Emit(state, Op("xchg dx,cx"));
    DecimalToInteger(state, token, 1);
    Emit(state, Op("add ax,bx"));
    if (wide) Emit(state, Op("adc dx,cx"));
    return;
  }
  if (!IsLong(type) && wide) {
    // A 16-bit operand added to a 32-bit accumulator: sign-extended first.
    Emit(state, Op("xchg bx,ax"));
    Emit(state, Op("xchg dx,cx"));
    LoadOperand(state, 1, token);
    Emit(state, Op("add ax,bx"));
    Emit(state, Op("adc dx,cx"));
    return;
  }
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    AddWordToAX(state, place);
  } else {
    Emit(state, Op("add ax,[a16]"), place.address);
  }
  if (!wide) return;
  if (place.element) {
    AddWithCarryHighWordIntoDX(state, place);
  } else {
    Emit(state, Op("adc dx,[a16]"), static_cast<uint16_t>(place.address + 2));
  }
}

void StoreOperand(CompileState& state, int wide, int token) {
  uint8_t type = state.tokens.Code[token];
  if (IsDecimal(type)) {
    Emit(state, Op("push ax"));
    Emit(state, Op("push dx"));
    AddressToSI(state, token);
    Emit(state, Op("pop dx"));
    Emit(state, Op("pop ax"));
    CallSlot(state, kSlotIntToDecimal);
    return;
  }
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    StoreAXIntoElement(state, place);
  } else {
    Emit(state, Op("mov [a16],ax"), place.address);
  }
  if (!(wide && type == kLongIntVar)) return;
  if (place.element) {
    StoreDXIntoHighWord(state, place);
  } else {
    Emit(state, Op("mov [a16],dx"), static_cast<uint16_t>(place.address + 2));
  }
}

void AddressToSI(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    AddressIntoSIorDI(state, place, true);
    CountLoad(state, 21);
  } else {
    Emit(state, Op("mov si,i16"), place.address);
    CountLoad(state, 3);
  }
}

void AddressToDI(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    AddressIntoSIorDI(state, place, false);
    CountLoad(state, 21);
  } else {
    Emit(state, Op("mov di,i16"), place.address);
    CountLoad(state, 3);
  }
}

void AddressToBX(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    AddressIntoBX(state, place);
  } else {
    Emit(state, Op("mov bx,i16"), place.address);
  }
}

void AddressToDX(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  if (place.element) {
    AddressIntoDX(state, place);
  } else {
    Emit(state, Op("mov dx,i16"), place.address);
  }
}

// The displacement is the label's value word (0 while compiling); the
// reference record the front end made for the token patches it at the end.
void JumpToLabel(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  Emit(state, Op("jmp r16"), place.address);
}

void CallLabel(CompileState& state, int token) {
  OperandPlace place = PlaceOf(state, token);
  Emit(state, Op("call r16"), place.address);
}

void JumpToSymbol(CompileState& state, uint16_t position) {
  uint16_t value = 0;
  if (position >= 1 && position <= state.symbols.Count()) value = state.symbols.At(position).value;
  Emit(state, Op("jmp r16"), value);
}

void CallSlot(CompileState& state, uint16_t slot) {
  Emit(state, Op("call [a16]"), RoutineCell(slot));
}

void LoadLongToCXBX(CompileState& state, uint16_t address, uint8_t type) {
  Emit(state, Op("mov bx,[a16]"), address);
  if (type < kLongIntCon) {
    Assembler a(state);
    Label positive = a.NewLabel();
    Label done = a.NewLabel();
    a(Op("test bx,i16"), 0x8000);
    a.Jump(Op("je r8"), positive);
    a(Op("or cx,i16"), 0xFFFF);
    a.Jump(Op("jmp r8"), done);
    a.Bind(positive);
    a(Op("xor cx,cx ;operand form"));
    a.Bind(done);
  } else {
    Emit(state, Op("mov cx,[a16]"), static_cast<uint16_t>(address + 2));
  }
}

void EmitInterrupt(CompileState& state, int token) {
  uint64_t value = DecimalTextValue(state.tokens.Text[token]);
  Emit(state, Op("int i8"), static_cast<uint16_t>(value & 0xFF));
}

}  // namespace tavoc
