// Keyboard input: INPUT of one variable through DOS buffered input, and
// T$ = INKEY$, a poll of the BIOS keyboard that never waits.
//
// INPUT reads a line into the KeyboardBuffer (0x10A: the size byte DOS
// reads, 0x10B: the count DOS fills in, 0x10C on: the characters and the
// carriage return) and converts it to the variable's type: an INT in line, a
// LONG through TextToLong, a DECIMAL through TextToDecimal, a string by
// copying. The plain form prompts with "?" and asks again until the text is
// valid; the form with a trailing ';' shows no prompt, asks once and reports
// a rejected text in ERROR (1; 0 after a valid one).
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

// INPUT V | INPUT V ;
constexpr int kVariable = 2;
// T$ = INKEY$
constexpr int kInkeyTarget = 1;

constexpr uint16_t kKeyboardCountCell = kKeyboardBufferCell;  // characters typed
constexpr uint16_t kKeyboardTextCell = kKeyboardBufferCell + 1;
constexpr uint16_t kStringBytes = 81;

constexpr uint16_t kTeletypeQuestionMark = 0x0E3F;  // BIOS teletype (AH 0Eh) of "?"
constexpr uint16_t kTeletypeLineFeed = 0x0E0A;
constexpr uint8_t kDosFlushThenInput = 0x0C;
constexpr uint8_t kDosBufferedInput = 0x0A;
constexpr uint8_t kBiosReadCursor = 3;
constexpr uint8_t kMinus = '-';
constexpr uint8_t kDigitZero = '0';
constexpr uint8_t kAfterDigitNine = '9' + 1;
// The longest integer text: a minus sign and five digits.
constexpr uint8_t kLongestIntText = 6;

bool IsInputVariable(uint8_t code) {
  return code == kStrVar || code == kIntVar || code == kLongIntVar || code == kDecimalVar;
}

// "?" (plain form only), then DOS empties the type-ahead and reads a line
// into the KeyboardBuffer; the plain form ends the typed line with a line feed.
void EmitPrompt(Assembler& a, bool plain) {
  if (plain) {
    a(Op("xor bx,bx"));
    a(Op("mov ax,i16"), kTeletypeQuestionMark);
    a(Op("int 0x10"));
  }
  a(Op("mov dx,i16"), kKeyboardSizeCell);
  a(Op("mov ah,i8"), kDosFlushThenInput);
  a(Op("mov al,i8"), kDosBufferedInput);
  a(Op("int 0x21"));
  a(Op("cld"));
  if (plain) {
    a(Op("xor bx,bx"));
    a(Op("mov ax,i16"), kTeletypeLineFeed);
    a(Op("int 0x10"));
  }
}

// The carriage return after the typed text becomes its zero byte; SI = the text.
void EmitTerminate(Assembler& a) {
  a(Op("mov di,i16"), kKeyboardCountCell);
  a(Op("xor ax,ax"));
  a(Op("mov al,[di]"));
  a(Op("add ax,i16"), kKeyboardTextCell);
  a(Op("xchg di,ax"));
  a(Op("mov byte [di],i8"), 0);
  a(Op("mov si,i16"), kKeyboardTextCell);
}

// The cursor the BIOS moved while the line was typed becomes CursorCell.
void EmitEpilogue(Assembler& a) {
  a(Op("xor bx,bx"));
  a(Op("mov ah,i8"), kBiosReadCursor);
  a(Op("int 0x10"));
  a(Op("mov [a16],dx"), kCursorCell);
}

void EmitErrorValue(Assembler& a, uint16_t value) {
  if (value == 0) {
    a(Op("xor ax,ax"));
  } else {
    a(Op("mov ax,i16"), value);
  }
  a(Op("mov [a16],ax"), kErrorCell);
}

// INPUT S$: the typed text and its zero byte; 81 bytes are copied.
void EmitStringInput(Assembler& a) {
  CompileState& state = a.state();
  EmitPrompt(a, TokenCount(state) == 2);
  a(Op("xor ax,ax"));
  a(Op("mov di,i16"), kKeyboardCountCell);
  a(Op("mov al,[di]"));
  a(Op("add di,ax"));
  a(Op("inc di"));
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
  a(Op("mov cx,i16"), kStringBytes);
  a(Op("mov si,i16"), kKeyboardTextCell);
  AddressToDI(state, kVariable);
  a(Op("rep"));
  a(Op("movsb"));
}

// INPUT L&: TextToLong gives DX:AX and DI = 2 for a rejected text. A
// rejected text in the ';' form stores 0 (the result TextToLong gives it)
// with ERROR = 1; setting ERROR must not leave its 1 in AX.
void EmitLongInput(Assembler& a) {
  CompileState& state = a.state();
  bool plain = TokenCount(state) == 2;
  Label ask = a.NewLabel();
  Label accepted = a.NewLabel();
  a.Bind(ask);
  a(Op("xor cx,cx"));
  EmitPrompt(a, plain);
  if (!plain) EmitErrorValue(a, 0);
  EmitTerminate(a);
  CallSlot(state, kSlotTextToLong);
  a(Op("cmp di,i16"), 2);
  if (plain) {
    a.Jump(Op("jae r8"), ask);
  } else {
    a.Jump(Op("jb r8"), accepted);
    EmitErrorValue(a, 1);
    a(Op("xor ax,ax"));
    a.Bind(accepted);
  }
  StoreOperand(state, 1, kVariable);
}

// INPUT D@: TextToDecimal converts the text at SI into the decimal at DI
// and sets ERROR (1 when rejected). The variable's address is kept on the
// stack across the prompt; a retry computes it again.
void EmitDecimalInput(Assembler& a) {
  CompileState& state = a.state();
  bool plain = TokenCount(state) == 2;
  Label ask = a.NewLabel();
  Label accepted = a.NewLabel();
  a.Bind(ask);
  AddressToDI(state, kVariable);
  a(Op("push di"));
  EmitPrompt(a, plain);
  if (!plain) EmitErrorValue(a, 0);
  EmitTerminate(a);
  a(Op("pop di"));
  CallSlot(state, kSlotTextToDecimal);
  a(Op("mov al,[a16]"), kErrorCell);
  a(Op("cmp al,i8"), 0);
  if (plain) {
    a.Jump(Op("jne r8"), ask);
  } else {
    a.Jump(Op("je r8"), accepted);
    EmitErrorValue(a, 1);
    a.Bind(accepted);
  }
}

// INPUT A: the text converted in line. DX = the number of characters, BP =
// the position counted from the right end (1 = last character), BX = the
// place value, SI = the magnitude so far, DI walks from the last character
// to the first, CX = 1 once a leading minus sign was seen. At most five
// digits with an optional leading minus sign; a digit times its place value
// or the sum leaving 16 signed bits rejects the text, so the accepted range
// is -32767 to 32767. A rejected text asks again after "?" (plain form) or
// stores 1 with ERROR = 1 (';' form).
void EmitIntInput(Assembler& a) {
  CompileState& state = a.state();
  bool plain = TokenCount(state) == 2;
  Label prompt = a.NewLabel();
  Label lengthChecked = a.NewLabel();
  Label character = a.NewLabel();
  Label notSign = a.NewLabel();
  Label bad = a.NewLabel();
  Label next = a.NewLabel();
  Label done = a.NewLabel();
  Label store = a.NewLabel();

  a(Op("xor cx,cx"));
  a.Bind(prompt);
  EmitPrompt(a, plain);
  if (!plain) EmitErrorValue(a, 0);
  a(Op("mov bp,i16"), 1);
  a(Op("xor dx,dx"));
  a(Op("xor si,si"));
  a(Op("mov bx,i16"), 1);
  a(Op("mov di,i16"), kKeyboardCountCell);
  a(Op("mov dl,[di]"));

  // Length: 1 to 6 characters, and with 6 the first must be the sign.
  a(Op("cmp dx,i8"), 1);
  a.Jump(Op("jb r8"), bad);
  a(Op("cmp dx,i8"), kLongestIntText + 1);
  a.Jump(Op("jae r8"), bad);
  a(Op("cmp dx,i8"), kLongestIntText);
  a.Jump(Op("jb r8"), lengthChecked);
  a(Op("mov di,i16"), kKeyboardTextCell);
  a(Op("mov al,[di]"));
  a(Op("cmp al,i8"), kMinus);
  a.Jump(Op("jne r8"), bad);
  a.Bind(lengthChecked);
  a(Op("mov di,i16"), kKeyboardCountCell);
  a(Op("add di,dx"));

  // The characters from the last to the first; a minus sign only as the first.
  a(Op("xor ax,ax"));
  a.Bind(character);
  a(Op("mov al,[di]"));
  a(Op("cmp bp,dx"));
  a.Jump(Op("jne r8"), notSign);
  a(Op("cmp cx,i8"), 1);
  a.Jump(Op("je r8"), notSign);
  a(Op("cmp al,i8"), kMinus);
  a.Jump(Op("jne r8"), notSign);
  a(Op("mov cx,i16"), 1);
  a.Jump(Op("jmp r8"), next);
  a.Bind(notSign);
  a(Op("cmp dx,bp"));
  a.Jump(Op("jb r8"), done);
  a(Op("cmp al,i8"), kDigitZero);
  a.Jump(Op("jb r8"), bad);
  a(Op("cmp al,i8"), kAfterDigitNine);
  a.Jump(Op("jae r8"), bad);
  a(Op("sub al,i8"), kDigitZero);
  a(Op("push dx"));
  a(Op("imul bx"));
  a(Op("pop dx"));
  a.Jump(Op("jo r8"), bad);
  a(Op("adc si,ax"));
  a.Jump(Op("jno r8"), next);

  a.Bind(bad);
  if (plain) {
    a(Op("mov ax,i16"), kTeletypeQuestionMark);
    a.Jump(Op("jmp r8"), prompt);
  } else {
    EmitErrorValue(a, 1);
    a.Jump(Op("jmp r8"), store);
  }

  // The place value times ten, and on to the character before.
  a.Bind(next);
  a(Op("dec di"));
  a(Op("inc bp"));
  a(Op("mov ax,bx"));
  a(Op("push dx"));
  a(Op("mov bx,i16"), 10);
  a(Op("mul bx"));
  a(Op("mov bx,ax"));
  a(Op("xor ax,ax"));
  a(Op("pop dx"));
  a.Jump(Op("jmp r8"), character);

  a.Bind(done);
  a(Op("mov ax,si"));
  a(Op("cmp cx,i8"), 1);
  a.Jump(Op("jne r8"), store);
  a(Op("xor ax,i16"), 0xFFFF);
  a(Op("add ax,i16"), 1);
  a.Bind(store);
  StoreOperand(state, 1, kVariable);
}

}  // namespace

// INPUT V | INPUT V ;   (V a STR, INT, LONG or DECIMAL variable or element)
void GenerateInput(CompileState& state) {
  int count = TokenCount(state);
  bool form = count == 2 || (count == 3 && CodeAt(state, 3) == kKeywordSemicolon);
  if (state.tokens.KeyToken != 1 || CodeAt(state, 1) != kKeywordInput || !form ||
      !IsInputVariable(CodeAt(state, kVariable))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  switch (CodeAt(state, kVariable)) {
    case kStrVar: EmitStringInput(a); break;
    case kLongIntVar: EmitLongInput(a); break;
    case kDecimalVar: EmitDecimalInput(a); break;
    default: EmitIntInput(a); break;
  }
  EmitEpilogue(a);
}

// T$ = INKEY$: the empty text when no key is waiting, else the one
// character typed; an extended key (character 0) gives its scan code as the
// character with EXTENDED = 1 (its low byte; 0 otherwise).
void GenerateInkey(CompileState& state) {
  if (TokenCount(state) != 3 || CodeAt(state, kInkeyTarget) != kStrVar ||
      CodeAt(state, 2) != kKeywordEqual || CodeAt(state, 3) != kKeywordInkey) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label plainKey = a.NewLabel();
  Label terminate = a.NewLabel();
  AddressToDI(state, kInkeyTarget);
  a(Op("mov ax,i16"), 0x0100);  // AH 01h: is a key waiting? AL 0 for EXTENDED
  a(Op("mov [a16],al"), kExtendedCell);
  a(Op("int 0x16"));
  a.Jump(Op("je r8"), terminate);
  a(Op("xor ax,ax"));  // AH 00h: read the key, AL character, AH scan code
  a(Op("int 0x16"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("jne r8"), plainKey);
  a(Op("mov [di],ah"));
  a(Op("inc di"));
  a(Op("mov ax,i16"), 1);
  a(Op("mov [a16],al"), kExtendedCell);
  Label stored = a.NewLabel();
  a.Jump(Op("jmp r8"), stored);
  a.Bind(plainKey);
  a(Op("mov [di],al"));
  a(Op("inc di"));
  a.Bind(stored);
  a.Bind(terminate);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
}

}  // namespace tavoc
