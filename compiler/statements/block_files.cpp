// FILEPOS, the seek on a numbered file of the FileTable, and the block
// file statements BLOAD and BSAVE, which move a whole memory block from or
// to a file with one DOS read or write. The low byte of ERROR receives 0
// on success and the DOS error code, or a code of the FileTable's, on
// failure; the program never stops.
#include <string_view>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/file_table.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kDosCreate = 0x3C;
constexpr uint8_t kDosOpen = 0x3D;
constexpr uint8_t kDosClose = 0x3E;
constexpr uint8_t kDosRead = 0x3F;
constexpr uint8_t kDosWrite = 0x40;
constexpr uint8_t kDosSeek = 0x42;
constexpr uint8_t kSeekFromStart = 0;
constexpr uint8_t kSeekFromHere = 1;
constexpr uint8_t kSeekFromEnd = 2;
constexpr uint8_t kOpenForReading = 0;

constexpr uint16_t kNoDefseg = 0xFFFF;

// N = FILEPOS n position
constexpr int kTarget = 1;
constexpr int kNumber = 4;
constexpr int kPosition = 5;
// BLOAD name offset length | BSAVE name offset length
constexpr int kName = 2;
constexpr int kOffset = 3;
constexpr int kLength = 4;

// DS = DEFSEG when DEFSEG is not -1 (the old DS pushed); SI keeps DEFSEG
// for the restore. AX and the flags are changed.
void EmitUseDefseg(Assembler& a) {
  Label keep = a.NewLabel();
  a(Op("mov ax,[a16]"), kDefsegCell);
  a(Op("cmp ax,i16"), kNoDefseg);
  a(Op("mov si,ax"));
  a.Jump(Op("je r8"), keep);
  a(Op("push ds"));
  a(Op("mov ds,ax"));
  a.Bind(keep);
}

void EmitRestoreSegment(Assembler& a) {
  Label kept = a.NewLabel();
  a(Op("mov ax,si"));
  a(Op("cmp ax,i16"), kNoDefseg);
  a.Jump(Op("je r8"), kept);
  a(Op("pop ds"));
  a.Bind(kept);
}

// The close of the handle in BX, keeping AL (the statement's result code),
// and AL into ERROR at `store`.
void EmitCloseAndStore(Assembler& a, Label store) {
  a(Op("push ax"));
  a(Op("mov ah,i8"), kDosClose);
  a(Op("int 0x21"));
  a(Op("pop ax"));
  a.Bind(store);
  a(Op("mov [a16],al"), kErrorCell);
}

}  // namespace

// N = FILEPOS n EOF | N = FILEPOS n CURRENT | N = FILEPOS n position:
// file n moved to its end, left where it is, or moved to the position from
// its start; N is the new position. A file not open "R" or "A" gives
// ERROR 98 and N = 0, a failed seek its DOS code and N = 0.
//
// A numeric position is loaded before the mode test: its load (an array
// element's address arithmetic, or DecimalToInt) changes the flags.
void GenerateFilepos(CompileState& state) {
  int number = CodeAt(state, kNumber) == kIntCon ? FileNumberOf(state.tokens.Text[kNumber]) : 0;
  std::string_view position;
  if (TokenCount(state) >= kPosition) position = state.tokens.Text[kPosition];
  bool toEnd = position == "EOF";
  bool here = position == "CURRENT";
  if (TokenCount(state) != kPosition || !IsIvar(CodeAt(state, kTarget)) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordFilepos || number == 0 || !(toEnd || here || IsNum(CodeAt(state, kPosition)))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label fail = a.NewLabel();
  Label wrongMode = a.NewLabel();
  Label store = a.NewLabel();
  a(Op("mov ax,i16"), 0);
  a(Op("mov [a16],al"), kErrorCell);
  if (!toEnd && !here) {
    // CX:DX = the position.
    LoadOperand(state, 1, kPosition);
    a(Op("xchg dx,cx"));
    a(Op("xchg dx,ax"));
  }
  a(Op("mov al,[a16]"), FileModeCell(number));
  a(Op("cmp al,i8"), kFileRandom);
  a.Jump(Op("jb r8"), wrongMode);
  a(Op("mov bx,[a16]"), FileHandleCell(number));
  a(Op("mov ah,i8"), kDosSeek);
  if (toEnd || here) {
    a(Op("mov al,i8"), toEnd ? kSeekFromEnd : kSeekFromHere);
    a(Op("xor cx,cx"));
    a(Op("xor dx,dx"));
  } else {
    a(Op("mov al,i8"), kSeekFromStart);
  }
  a(Op("int 0x21"));
  a.Jump(Op("jae r8"), store);
  a.Bind(fail);
  a(Op("mov [a16],al"), kErrorCell);
  a(Op("xor ax,ax"));
  a(Op("xor dx,dx"));
  a.Jump(Op("jmp r8"), store);
  a.Bind(wrongMode);
  a(Op("mov al,i8"), kFileNotReadable);
  a.Jump(Op("jmp r8"), fail);
  a.Bind(store);
  StoreOperand(state, 1, kTarget);
}

namespace {

bool BlockPattern(const CompileState& state) {
  return TokenCount(state) == kLength && state.tokens.KeyToken == 1 && IsStr(CodeAt(state, kName)) &&
         IsNum(CodeAt(state, kOffset)) && IsNum(CodeAt(state, kLength));
}

// The length and the offset onto the stack (the length below).
void EmitPushBlock(CompileState& state) {
  LoadOperand(state, 0, kLength);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, kOffset);
  Emit(state, Op("push ax"));
}

// The transfer after the open or create: DX = the offset and CX = the
// length from the stack, then with the handle in BX the DOS read or write
// (`service`) in the DEFSEG segment. A failed open goes to `store` with its
// code in AL. The result (the count, or the error code) is kept in DX and
// the flags in the register `popFlags` and `pushFlags` name across the
// segment restore; a failed transfer jumps to `failed` with its code in AL.
void EmitBlockTransfer(Assembler& a, uint8_t service, InstructionForm popFlags, InstructionForm pushFlags,
                       Label store, Label failed) {
  a(Op("pop dx"));
  a(Op("pop cx"));
  a.Jump(Op("jb r8"), store);
  a(Op("xchg bx,ax"));
  EmitUseDefseg(a);
  a(Op("mov ah,i8"), service);
  a(Op("int 0x21"));
  a(Op("xchg dx,ax"));
  a(Op("pushf"));
  a(popFlags);
  EmitRestoreSegment(a);
  a(Op("xchg dx,ax"));
  a(pushFlags);
  a(Op("popf"));
  a.Jump(Op("jb r8"), failed);
}

}  // namespace

// BLOAD name offset length: the file's first `length` bytes to `offset` in
// the DEFSEG segment (the data segment while DEFSEG is -1). A failed open or
// read leaves its DOS code in ERROR; the read's carry is kept across the
// segment restore, and the handle is closed either way.
void GenerateBload(CompileState& state) {
  if (!BlockPattern(state)) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label failed = a.NewLabel();
  Label store = a.NewLabel();
  EmitPushBlock(state);
  AddressToDI(state, kName);
  a(Op("push di"));
  a(Op("pop dx"));
  a(Op("mov ah,i8"), kDosOpen);
  a(Op("mov al,i8"), kOpenForReading);
  a(Op("int 0x21"));
  EmitBlockTransfer(a, kDosRead, Op("pop cx"), Op("push cx"), store, failed);
  a(Op("xor ax,ax"));
  a.Bind(failed);
  EmitCloseAndStore(a, store);
}

// BSAVE name offset length: `length` bytes from `offset` in the DEFSEG
// segment (the data segment while DEFSEG is -1) into a new file. A failed
// create or write leaves its DOS code in ERROR, a short write (a full disk)
// the code PRINT# gives it; the handle is closed either way.
void GenerateBsave(CompileState& state) {
  if (!BlockPattern(state)) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label failed = a.NewLabel();
  Label store = a.NewLabel();
  EmitPushBlock(state);
  AddressToSI(state, kName);
  a(Op("mov dx,si"));
  a(Op("xor cx,cx"));
  a(Op("mov ah,i8"), kDosCreate);
  a(Op("int 0x21"));
  // The flags in DI across the restore: CX keeps the length for the
  // short-write test.
  EmitBlockTransfer(a, kDosWrite, Op("pop di"), Op("push di"), store, failed);
  a(Op("cmp ax,cx"));
  a(Op("mov al,i8"), kFileShortWrite);
  a.Jump(Op("jne r8"), failed);
  a(Op("xor ax,ax"));
  a.Bind(failed);
  EmitCloseAndStore(a, store);
}

}  // namespace tavoc
