// The directory statements: CHDIR, MKDIR, RMDIR, KILL, NAME ... AS, GETDIR
// and GETDRIVE, each one DOS call (INT 21h) in line. String operands are
// zero-terminated in the data segment and go to DOS as they are. The low
// byte of ERROR is cleared before the call and receives the DOS error code
// when the call fails; the program never stops.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/dos_strings.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kDosMakeDirectory = 0x39;
constexpr uint8_t kDosRemoveDirectory = 0x3A;
constexpr uint8_t kDosChangeDirectory = 0x3B;
constexpr uint8_t kDosDelete = 0x41;
constexpr uint8_t kDosRename = 0x56;
constexpr uint8_t kDosCurrentDirectory = 0x47;
constexpr uint8_t kDosCurrentDrive = 0x19;

// GETDIR's 64-byte scratch area for the directory DOS writes.
constexpr uint16_t kDirectoryScratch = kKeyboardBufferCell;

// KEYWORD path: slot 2. NAME old AS new: slots 2 and 4.
constexpr int kPath = 2;
constexpr int kOldName = 2;
constexpr int kNewName = 4;
// D$ = GETDIR drive | D$ = GETDRIVE
constexpr int kTarget = 1;
constexpr int kDrive = 4;

bool IsAssignmentTo(const CompileState& state, uint8_t keyword) {
  return CodeAt(state, kTarget) == kStrVar && CodeAt(state, 2) == kKeywordEqual && CodeAt(state, 3) == keyword;
}

// The failure test after the call: the carry says the call failed and AL
// holds the DOS error code.
void EmitStoreOnCarry(Assembler& a) {
  Label done = a.NewLabel();
  a.Jump(Op("jae r8"), done);
  a(Op("mov [a16],al"), kErrorCell);
  a.Bind(done);
}

// KEYWORD path: one DOS call with DS:DX = the path.
void GeneratePathCall(CompileState& state, uint8_t function) {
  if (TokenCount(state) != 2 || !IsStr(CodeAt(state, kPath))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  a(Op("xor ax,ax"));
  a(Op("mov [a16],al"), kErrorCell);
  AddressToSI(state, kPath);
  a(Op("xchg si,dx"));
  a(Op("mov ah,i8"), function);
  a(Op("int 0x21"));
  EmitStoreOnCarry(a);
}

}  // namespace

void GenerateChdir(CompileState& state) { GeneratePathCall(state, kDosChangeDirectory); }
void GenerateMkdir(CompileState& state) { GeneratePathCall(state, kDosMakeDirectory); }
void GenerateRmdir(CompileState& state) { GeneratePathCall(state, kDosRemoveDirectory); }
void GenerateKill(CompileState& state) { GeneratePathCall(state, kDosDelete); }

// NAME old AS new: DS:DX the old name, ES:DI the new one.
void GenerateNameAs(CompileState& state) {
  if (TokenCount(state) != 4 || state.tokens.KeyToken != 3 || CodeAt(state, 1) != kKeywordName ||
      !IsStr(CodeAt(state, kOldName)) || !IsStr(CodeAt(state, kNewName))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  a(Op("xor ax,ax"));
  a(Op("mov [a16],al"), kErrorCell);
  AddressToSI(state, kOldName);
  a(Op("xchg si,dx"));
  AddressToDI(state, kNewName);
  a(Op("push ds"));
  a(Op("pop es"));
  a(Op("mov ah,i8"), kDosRename);
  a(Op("int 0x21"));
  EmitStoreOnCarry(a);
}

// D$ = GETDIR drive (0 the current drive, 1 A:, ...): the current directory
// without drive and leading backslash, empty for the root and on failure.
// Success is a zero AL after the call.
void GenerateGetdir(CompileState& state) {
  if (TokenCount(state) != 4 || !IsAssignmentTo(state, kKeywordGetdir) || !IsNum(CodeAt(state, kDrive))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  a(Op("mov ax,i16"), 0);
  a(Op("mov [a16],al"), kErrorCell);
  LoadOperand(state, 0, kDrive);
  AddressToDI(state, kTarget);
  a(Op("mov si,i16"), kDirectoryScratch);
  a(Op("xchg dx,ax"));
  a(Op("mov ah,i8"), kDosCurrentDirectory);
  a(Op("int 0x21"));
  a(Op("cmp al,i8"), 0);
  EmitCopyDosString(a, false);
}

// D$ = GETDRIVE: the current drive's letter and a colon.
void GenerateGetdrive(CompileState& state) {
  if (TokenCount(state) != 3 || !IsAssignmentTo(state, kKeywordGetdrive)) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  AddressToDI(state, kTarget);
  a(Op("mov ah,i8"), kDosCurrentDrive);
  a(Op("int 0x21"));
  a(Op("add al,i8"), 'A');
  a(Op("mov [di],al"));
  a(Op("inc di"));
  a(Op("mov al,i8"), ':');
  a(Op("mov [di],al"));
  a(Op("inc di"));
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
}

}  // namespace tavoc
