// The file statements: OPEN, CLOSE, PRINT# and INPUT# on the three numbered
// files of the FileTable, generated in line as DOS calls (INT 21h). Numbers
// are written and read as the raw bytes they occupy in memory; strings with
// or without their zero byte, and read back in one of four ways chosen by a
// trailing word (none, NONULL, BYTE, CRLF), which is an ordinary token
// recognised by its text. Every statement first clears the low byte of
// ERROR and stores a failure code there; the program never stops.
#include <string_view>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/file_table.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

// OPEN mode n name
constexpr int kOpenMode = 2;
constexpr int kOpenNumber = 3;
constexpr int kOpenName = 4;
// CLOSE n | PRINT# n V [NONULL] | INPUT# n V [NONULL | BYTE | CRLF]
constexpr int kNumber = 2;
constexpr int kValue = 3;
constexpr int kTrailingWord = 4;

constexpr uint8_t kDosCreate = 0x3C;
constexpr uint8_t kDosOpen = 0x3D;
constexpr uint8_t kDosClose = 0x3E;
constexpr uint8_t kDosRead = 0x3F;
constexpr uint8_t kDosWrite = 0x40;
constexpr uint8_t kDosSeek = 0x42;
constexpr uint8_t kSeekFromEnd = 2;

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint16_t kStringLimit = 80;     // characters a string holds
constexpr uint16_t kPlainReadLimit = 81;  // bytes the plain form reads: 80 and the zero byte

// The trailing words, by their text.
enum class Trailing { None, NoNull, Byte, CrLf, Other };

Trailing TrailingWord(const CompileState& state) {
  if (TokenCount(state) < kTrailingWord) return Trailing::None;
  std::string_view text = state.tokens.Text[kTrailingWord];
  if (text == "NONULL") return Trailing::NoNull;
  if (text == "BYTE") return Trailing::Byte;
  if (text == "CRLF") return Trailing::CrLf;
  return Trailing::Other;
}

// A value's own text may not be one of the trailing words.
bool IsTrailingWordText(std::string_view text) {
  return text == "NONULL" || text == "BYTE" || text == "CRLF";
}

// The mode byte an OPEN mode text selects ("I", "O", "A", "R" in either
// letter case, quotes included), or kFileClosed for any other text.
uint8_t ModeOf(std::string_view text) {
  if (text.size() != 3 || text[0] != '"' || text[2] != '"') return kFileClosed;
  switch (text[1]) {
    case 'I': case 'i': return kFileInput;
    case 'O': case 'o': return kFileOutput;
    case 'A': case 'a': return kFileAppend;
    case 'R': case 'r': return kFileRandom;
    default: return kFileClosed;
  }
}

int NumberAt(const CompileState& state, int slot) {
  return CodeAt(state, slot) == kIntCon ? FileNumberOf(state.tokens.Text[slot]) : 0;
}

// The number of bytes a numeric value occupies.
uint16_t ValueBytes(uint8_t code) {
  if (IsLongType(code)) return 4;
  if (IsDecimalType(code)) return 8;
  return 2;
}

void EmitClearError(Assembler& a) {
  a(Op("mov al,i8"), 0);
  a(Op("mov [a16],al"), kErrorCell);
}

// The DOS call of each mode: open for reading, create (or truncate) with
// the normal attribute, open for writing, open for reading and writing.
void EmitOpenCall(Assembler& a, uint8_t mode) {
  switch (mode) {
    case kFileInput: a(Op("mov ah,i8"), kDosOpen); a(Op("mov al,i8"), 0); break;
    case kFileOutput: a(Op("mov ah,i8"), kDosCreate); a(Op("mov cl,i8"), 0); break;
    case kFileAppend: a(Op("mov ah,i8"), kDosOpen); a(Op("mov al,i8"), 1); break;
    default: a(Op("mov ah,i8"), kDosOpen); a(Op("mov al,i8"), 2); break;
  }
}

}  // namespace

// OPEN mode n name   (mode "I" "O" "A" "R", n 1 to 3, name a STR-CON or STR-VAR)
void GenerateOpen(CompileState& state) {
  uint8_t mode = ModeOf(state.tokens.Text[kOpenMode]);
  int number = NumberAt(state, kOpenNumber);
  if (TokenCount(state) != 4 || CodeAt(state, kOpenMode) != kStrCon || mode == kFileClosed ||
      number == 0 || !IsStr(CodeAt(state, kOpenName))) {
    SyntaxError(state);
    return;
  }
  uint16_t handle = FileHandleCell(number);
  uint16_t modeCell = FileModeCell(number);
  Assembler a(state);
  Label busy = a.NewLabel();
  Label fail = a.NewLabel();
  Label end = a.NewLabel();
  EmitClearError(a);
  AddressToDX(state, kOpenName);
  a(Op("mov al,[a16]"), modeCell);
  a(Op("cmp al,i8"), kFileClosed);
  a.Jump(Op("jne r8"), busy);
  EmitOpenCall(a, mode);
  a(Op("int 0x21"));
  a.Jump(Op("jb r8"), fail);
  a(Op("mov [a16],ax"), handle);
  a(Op("mov al,i8"), mode);
  a(Op("mov [a16],al"), modeCell);
  a.Jump(Op("jmp r8"), end);
  a.Bind(busy);
  a(Op("mov al,i8"), kFileAlreadyOpen);
  a.Bind(fail);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(end);
  if (mode != kFileAppend) return;

  // Append: a file open for writing at random or by appending is moved to
  // its end (a failed open left the mode 0, and the seek is skipped).
  Label statementEnd = a.NewLabel();
  a(Op("mov al,[a16]"), modeCell);
  a(Op("cmp al,i8"), kFileRandom);
  a.Jump(Op("jb r8"), statementEnd);
  a(Op("mov bx,[a16]"), handle);
  a(Op("mov ah,i8"), kDosSeek);
  a(Op("mov al,i8"), kSeekFromEnd);
  a(Op("xor cx,cx"));
  a(Op("xor dx,dx"));
  a(Op("int 0x21"));
  a.Jump(Op("jae r8"), statementEnd);
  a(Op("mov [a16],al"), kErrorCell);
  a(Op("xor ax,ax"));
  a(Op("xor dx,dx"));
  a.Bind(statementEnd);
}

// CLOSE n
void GenerateClose(CompileState& state) {
  int number = NumberAt(state, kNumber);
  if (TokenCount(state) != 2 || number == 0) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label notOpen = a.NewLabel();
  Label fail = a.NewLabel();
  Label end = a.NewLabel();
  EmitClearError(a);
  a(Op("mov al,[a16]"), FileModeCell(number));
  a(Op("cmp al,i8"), kFileClosed);
  a.Jump(Op("je r8"), notOpen);
  a(Op("mov bx,[a16]"), FileHandleCell(number));
  a(Op("mov ah,i8"), kDosClose);
  a(Op("int 0x21"));
  a.Jump(Op("jb r8"), fail);
  a(Op("xor ax,ax"));
  a(Op("mov [a16],al"), FileModeCell(number));
  a.Jump(Op("jmp r8"), end);
  a.Bind(notOpen);
  a(Op("mov al,i8"), kFileNotOpen);
  a.Bind(fail);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(end);
}

// PRINT# n V | PRINT# n S NONULL   (V any constant or variable but a label)
//
// The whole form is checked before any code is emitted.
void GeneratePrintFile(CompileState& state) {
  int number = NumberAt(state, kNumber);
  uint8_t value = CodeAt(state, kValue);
  Trailing trailing = TrailingWord(state);
  bool valueForm = IsOperand(value) && value != kLabel && !IsTrailingWordText(state.tokens.Text[kValue]);
  bool trailingFits = trailing == Trailing::None || (trailing == Trailing::NoNull && IsStr(value));
  if (state.tokens.KeyToken != 1 || number == 0 || !valueForm || !trailingFits ||
      TokenCount(state) > kTrailingWord) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label notWritable = a.NewLabel();
  Label write = a.NewLabel();
  Label store = a.NewLabel();
  Label end = a.NewLabel();
  EmitClearError(a);
  AddressToDX(state, kValue);
  a(Op("mov bx,[a16]"), FileHandleCell(number));
  a(Op("mov al,[a16]"), FileModeCell(number));
  a(Op("mov ah,i8"), kDosWrite);
  a(Op("and al,i8"), kFileWritable);
  a(Op("cmp al,i8"), kFileWritable);
  a.Jump(Op("jne r8"), notWritable);

  if (!IsStr(value)) {
    a(Op("mov cx,i16"), ValueBytes(value));
  } else if (trailing == Trailing::None) {
    // The characters and the zero byte: CX counts up to and including it.
    Label count = a.NewLabel();
    a(Op("xor cx,cx"));
    a(Op("push dx"));
    a(Op("pop di"));
    a.Bind(count);
    a(Op("inc cx"));
    a(Op("mov al,[di]"));
    a(Op("cmp al,i8"), 0);
    a.Jump(Op("je r8"), write);
    a(Op("inc di"));
    a.Jump(Op("jmp r8"), count);
  } else {
    // The characters only. An empty string writes nothing: a DOS write of
    // 0 bytes would cut the file off at its position.
    Label count = a.NewLabel();
    Label counted = a.NewLabel();
    a(Op("xor cx,cx"));
    a(Op("push dx"));
    a(Op("pop di"));
    a.Bind(count);
    a(Op("mov al,[di]"));
    a(Op("cmp al,i8"), 0);
    a.Jump(Op("je r8"), counted);
    a(Op("inc cx"));
    a(Op("inc di"));
    a.Jump(Op("jmp r8"), count);
    a.Bind(counted);
    a(Op("test cx,cx"));
    a.Jump(Op("je r8"), end);
  }

  a.Bind(write);
  a(Op("int 0x21"));
  a.Jump(Op("jb r8"), store);
  a(Op("cmp ax,cx"));
  a.Jump(Op("je r8"), end);
  a(Op("mov al,i8"), kFileShortWrite);
  Label storeShort = a.NewLabel();
  a.Jump(Op("jmp r8"), storeShort);
  a.Bind(notWritable);
  a(Op("mov al,i8"), kFileNotWritable);
  a.Bind(storeShort);
  a.Bind(store);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(end);
}

namespace {

// The common start of INPUT#: ERROR cleared, DX = the destination, and the
// flags say whether file n is open for reading (ZF set).
void EmitInputFileStart(Assembler& a, int number) {
  a(Op("mov ax,i16"), 0);
  a(Op("mov [a16],al"), kErrorCell);
  AddressToDX(a.state(), kValue);
  a(Op("mov al,[a16]"), FileModeCell(number));
  a(Op("and al,i8"), kFileReadable);
  a(Op("cmp al,i8"), kFileReadable);
}

// One DOS read of `bytes` bytes to DX; AL = the failure code at `store`
// (98 not readable, 99 fewer bytes than asked, or the DOS error). A full
// read jumps to `complete`.
void EmitReadCount(Assembler& a, int number, uint16_t bytes, Label store, Label complete) {
  Label notReadable = a.NewLabel();
  a.Jump(Op("jne r8"), notReadable);
  a(Op("mov bx,[a16]"), FileHandleCell(number));
  a(Op("mov cx,i16"), bytes);
  a(Op("mov ah,i8"), kDosRead);
  a(Op("int 0x21"));
  a.Jump(Op("jb r8"), store);
  a(Op("cmp ax,i16"), bytes);
  a.Jump(Op("je r8"), complete);
  a(Op("mov ax,i16"), kFileEnd);
  a.Jump(Op("jmp r8"), store);
  a.Bind(notReadable);
  a(Op("mov ax,i16"), kFileNotReadable);
  a.Bind(store);
  a(Op("mov [a16],al"), kErrorCell);
}

// The labels of the one-byte-at-a-time string reads.
struct CharacterRead {
  Label read;       // R: the next DOS read (BX, CX still the handle and 1)
  Label store;      // S: AL into ERROR, then the zero byte at DX
  Label terminate;  // the zero byte at DX without touching ERROR
  Label end;
};

// Where the byte that ends a string form goes: to the end (a zero byte,
// already stored), or to the zero byte that replaces it (a CR).
enum class StopByte { Kept, Replaced };

// The byte loop of the string forms: DI counts the bytes read, DX points at
// the next character of the string, each byte is read straight into it. A
// failed read ends the string at DX with the failure code in ERROR. A byte
// read is in AL and compared with `stopByte`; the form's own tests follow.
CharacterRead EmitReadCharacters(Assembler& a, int number, uint8_t stopByte, StopByte stop) {
  CharacterRead labels{a.NewLabel(), a.NewLabel(), a.NewLabel(), a.NewLabel()};
  Label notReadable = a.NewLabel();
  Label got = a.NewLabel();
  a.Jump(Op("jne r8"), notReadable);
  a(Op("xor di,di"));
  a(Op("mov bx,[a16]"), FileHandleCell(number));
  a(Op("mov cx,i16"), 1);
  a.Bind(labels.read);
  a(Op("mov ah,i8"), kDosRead);
  a(Op("int 0x21"));
  a(Op("inc di"));
  a.Jump(Op("jb r8"), labels.store);
  a(Op("cmp ax,i16"), 1);
  a.Jump(Op("je r8"), got);
  a(Op("mov ax,i16"), kFileEnd);
  a.Jump(Op("jmp r8"), labels.store);
  a.Bind(notReadable);
  a(Op("mov ax,i16"), kFileNotReadable);
  a.Bind(labels.store);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(labels.terminate);
  a(Op("xor ax,ax"));
  a(Op("mov si,dx"));
  a(Op("mov [si],al"));
  a.Jump(Op("jmp r8"), labels.end);
  a.Bind(got);
  a(Op("mov si,dx"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), stopByte);
  a.Jump(Op("je r8"), stop == StopByte::Replaced ? labels.terminate : labels.end);
  return labels;
}

// The count test of a string form: below `limit` bytes read (DI) DX steps
// to the next character and the next byte is read; at the limit `atLimit`
// goes on to the form's own ending, which follows.
void EmitNextOrLimit(Assembler& a, const CharacterRead& read, uint16_t limit, InstructionForm atLimit) {
  Label full = a.NewLabel();
  a(Op("cmp di,i16"), limit);
  a.Jump(atLimit, full);
  a(Op("inc dx"));
  a.Jump(Op("jmp r8"), read.read);
  a.Bind(full);
}

// INPUT# n S$: up to and including a zero byte; an 81st byte without one
// sets ERROR = 96 and the string keeps the first 80 characters.
void EmitPlainStringRead(Assembler& a, int number) {
  CharacterRead read = EmitReadCharacters(a, number, 0, StopByte::Kept);
  EmitNextOrLimit(a, read, kPlainReadLimit, Op("je r8"));
  a(Op("mov al,i8"), kFileStringTooLong);
  a.Jump(Op("jmp r8"), read.store);
  a.Bind(read.end);
}

// INPUT# n S$ NONULL: until a zero byte or exactly 80 characters, which are
// terminated with ERROR = 0.
void EmitNoNullStringRead(Assembler& a, int number) {
  CharacterRead read = EmitReadCharacters(a, number, 0, StopByte::Kept);
  EmitNextOrLimit(a, read, kStringLimit, Op("je r8"));
  a(Op("inc dx"));
  a(Op("xor ax,ax"));
  a.Jump(Op("jmp r8"), read.store);
  a.Bind(read.end);
}

// INPUT# n S$ CRLF: a text line ended by CR; the CR becomes the zero byte
// and a line feed is dropped without advancing. 80 or more bytes read
// without the CR (line feeds count) end the string after 80 characters
// with ERROR = 96. The limit test is "above or equal": the count also
// advances over dropped line feeds, whose jump back skips the test, so an
// equality test would miss a count that passed 80 on a line feed and let
// the following bytes run past the string.
void EmitCrLfStringRead(Assembler& a, int number) {
  CharacterRead read = EmitReadCharacters(a, number, kCarriageReturn, StopByte::Replaced);
  a(Op("cmp al,i8"), kLineFeed);
  a.Jump(Op("je r8"), read.read);
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), read.end);
  EmitNextOrLimit(a, read, kStringLimit, Op("jae r8"));
  a(Op("inc dx"));
  a(Op("mov ax,i16"), kFileStringTooLong);
  a.Jump(Op("jmp r8"), read.store);
  a.Bind(read.end);
}

}  // namespace

// INPUT# n V | INPUT# n S$ NONULL | INPUT# n S$ BYTE | INPUT# n S$ CRLF
// (V an INT, LONG, DECIMAL or STR variable or element)
//
// The whole form is checked before any code is emitted.
void GenerateInputFile(CompileState& state) {
  int number = NumberAt(state, kNumber);
  uint8_t value = CodeAt(state, kValue);
  Trailing trailing = TrailingWord(state);
  bool variable = value == kIntVar || value == kLongIntVar || value == kDecimalVar || value == kStrVar;
  bool trailingFits = trailing == Trailing::None || (value == kStrVar && trailing != Trailing::Other);
  if (state.tokens.KeyToken != 1 || number == 0 || !variable ||
      IsTrailingWordText(state.tokens.Text[kValue]) || !trailingFits || TokenCount(state) > kTrailingWord) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  EmitInputFileStart(a, number);
  if (value != kStrVar) {
    // The raw bytes straight into the variable.
    Label store = a.NewLabel();
    Label end = a.NewLabel();
    EmitReadCount(a, number, ValueBytes(value), store, end);
    a.Bind(end);
    return;
  }
  switch (trailing) {
    case Trailing::Byte: {
      // One byte as a one-character string; on failure the string is empty.
      Label store = a.NewLabel();
      Label got = a.NewLabel();
      Label end = a.NewLabel();
      EmitReadCount(a, number, 1, store, got);
      a(Op("xor ax,ax"));
      a(Op("mov si,dx"));
      a(Op("mov [si],al"));
      a.Jump(Op("jmp r8"), end);
      a.Bind(got);
      a(Op("inc dx"));
      a(Op("xor ax,ax"));
      a.Jump(Op("jmp r8"), store);
      a.Bind(end);
      break;
    }
    case Trailing::NoNull: EmitNoNullStringRead(a, number); break;
    case Trailing::CrLf: EmitCrLfStringRead(a, number); break;
    default: EmitPlainStringRead(a, number); break;
  }
}

}  // namespace tavoc
