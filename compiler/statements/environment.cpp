// T$ = ENVIRON$ n and T$ = COMMAND$: the n-th string of the DOS environment
// and the command tail, each at most 80 characters. Both need the program's
// PSP: in a COM program it is the data segment; in an EXE program it lies
// 10h paragraphs below the code segment, which starts the load module; a
// SUB module's code can be anywhere in the linked program, so it asks DOS
// (INT 21h function 62h, the PSP segment in BX).
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"
#include "compiler/statements/subprograms.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kIndex = 4;

constexpr uint16_t kEnvironmentCell = 0x002C;  // PSP: the environment's segment
constexpr uint16_t kTailLengthCell = 0x0080;   // PSP: the command tail's length
constexpr uint16_t kTailText = 0x0081;         // PSP: the command tail
constexpr uint16_t kStringLimit = 80;
constexpr uint16_t kStringCell = 81;

// A COM main program's PSP is its data segment; elsewhere EmitPspSegment
// finds it.
bool PspIsDataSegment(const CompileState& state) {
  return !state.options.SubProgram && state.options.OutputKind == kOutputCom;
}

// The environment walk: BX = the index, ES:SI = the environment, DI = the
// target. Index 0 (or one past the last string) gives the empty string;
// the copy stops after 80 characters. ES is popped at the end.
void EmitEnvironmentCopy(CompileState& state) {
  Assembler a(state);
  Label walk = a.NewLabel();
  Label skip = a.NewLabel();
  Label copy = a.NewLabel();
  Label next = a.NewLabel();
  Label end = a.NewLabel();
  a(Op("pop ax"));
  a(Op("xchg bx,ax"));
  a.Bind(walk);
  a(Op("cmp bx,i16"), 1);
  a.Jump(Op("jb r8"), end);
  a.Jump(Op("je r8"), copy);
  a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), end);  // the end of the environment
  a.Bind(skip);
  a(Op("inc si"));
  a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("jne r8"), skip);
  a(Op("dec bx"));
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), walk);
  a.Bind(copy);
  a(Op("xor bx,bx"));
  a.Bind(next);
  a(Op("inc bx"));
  a(Op("cmp bx,i16"), kStringCell);
  a.Jump(Op("je r8"), end);
  a(Op("es:"));
  a(Op("mov al,[si]"));
  a(Op("mov [di],al"));
  a(Op("inc si"));
  a(Op("inc di"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("jne r8"), next);
  a.Bind(end);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
  a(Op("pop es"));
}

// The command tail from DS:81h to the target at ES:DI, its length from
// DS:80h cut to 80.
void EmitTailCopy(CompileState& state) {
  Assembler a(state);
  Label counted = a.NewLabel();
  a(Op("xor cx,cx"));
  a(Op("mov cl,[a16]"), kTailLengthCell);
  a(Op("cmp cx,i16"), kStringLimit);
  a.Jump(Op("jb r8"), counted);
  a(Op("mov cx,i16"), kStringLimit);
  a.Bind(counted);
  a(Op("mov si,i16"), kTailText);
  a(Op("cld"));
  a(Op("rep"));
  a(Op("movsb"));
}

}  // namespace

// T$ = ENVIRON$ n
void GenerateEnvironString(CompileState& state) {
  if (TokenCount(state) != 4 || CodeAt(state, kTarget) != kStrVar || CodeAt(state, 2) != kKeywordEqual ||
      !IsNum(CodeAt(state, kIndex))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kIndex);
  if (PspIsDataSegment(state)) {
    AddressToDI(state, kTarget);
    Emit(state, Op("push es"));
    Emit(state, Op("push ax"));
    Emit(state, Op("mov es,[a16]"), kEnvironmentCell);
    Emit(state, Op("xor ax,ax"));
    Emit(state, Op("mov si,ax"));
  } else {
    Emit(state, Op("push es"));
    Emit(state, Op("push ax"));
    EmitPspSegment(state, PspFromDos::Exchange);  // BX is loaded later
    Emit(state, Op("mov es,ax"));
    Emit(state, Op("mov si,i16"), kEnvironmentCell);
    Emit(state, Op("es:"));
    Emit(state, Op("mov ax,[si]"));
    Emit(state, Op("mov es,ax"));
    Emit(state, Op("xor si,si"));
    AddressToDI(state, kTarget);
  }
  EmitEnvironmentCopy(state);
}

// T$ = COMMAND$: the command tail as typed after the program name.
void GenerateCommand(CompileState& state) {
  if (TokenCount(state) != 3 || CodeAt(state, kTarget) != kStrVar || CodeAt(state, 2) != kKeywordEqual) {
    SyntaxError(state);
    return;
  }
  if (PspIsDataSegment(state)) {
    AddressToDI(state, kTarget);
    EmitTailCopy(state);
  } else {
    Emit(state, Op("push ds"));
    AddressToDI(state, kTarget);
    EmitPspSegment(state, PspFromDos::Exchange);  // BX is loaded later
    Emit(state, Op("mov ds,ax"));
    EmitTailCopy(state);
    Emit(state, Op("pop ds"));
  }
  Emit(state, Op("mov al,i8"), 0);
  Emit(state, Op("mov [di],al"));
}

}  // namespace tavoc
