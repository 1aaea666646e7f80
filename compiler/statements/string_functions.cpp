// The string functions: T = LEN S, T$ = MID$ S start count, T = ASC S,
// T$ = CHR$ n, T$ = LEFT$ S n, T$ = RIGHT$ S n, T$ = LTRIM$ S, RTRIM$,
// UCASE$, LCASE$, T$ = SPACE$ n, T$ = STRING$ n c and T = INSTR S P. Each
// is an inline loop over zero-terminated strings. Every loop that writes a
// string stops at 80 characters, so no argument value and no source (a
// string constant may be longer than a variable) writes past the 81 bytes
// of the target.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kFunction = 3;
constexpr int kSource = 4;   // the string operand (or the number of CHR$, SPACE$, STRING$)
constexpr int kSecond = 5;   // the count, or INSTR's pattern, or STRING$'s character
constexpr int kThird = 6;    // MID$'s count

constexpr uint16_t kStringLimit = 80;
constexpr uint16_t kStringCell = 81;
constexpr uint8_t kSpace = 0x20;

// T = FUNCTION operands: N tokens, a '=' second, the function third.
bool IsFunctionLine(const CompileState& state, int count) {
  return TokenCount(state) == count && CodeAt(state, 2) == kKeywordEqual;
}

// A numeric target receives AX; a LONG or DECIMAL one DX:AX, extended by
// `extend` (cwd, or xor dx,dx for a value that is never negative).
void StoreCount(CompileState& state, const InstructionForm& extend) {
  if (CodeAt(state, kTarget) == kIntVar) {
    StoreOperand(state, 0, kTarget);
    return;
  }
  Emit(state, extend);
  StoreOperand(state, 1, kTarget);
}

// The length of the string at DI into BX; DI ends on its zero byte.
void EmitLength(Assembler& a) {
  Label count = a.NewLabel();
  Label counted = a.NewLabel();
  a(Op("xor bx,bx"));
  a.Bind(count);
  a(Op("mov al,[di]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), counted);
  a(Op("inc bx"));
  a(Op("inc di"));
  a.Jump(Op("jmp r8"), count);
  a.Bind(counted);
}

// The substring copy of MID$, LEFT$ and RIGHT$: BX = the 1-based start,
// CX = the count, SI = the source, DI = the target. DX is the position of
// the character just read; characters before the start are skipped, then
// at most CX are copied (compared unsigned with 1, so a negative count
// copies to the end), and the target is terminated. The count is first cut
// to 80, which bounds the copy for any source. The copy never overtakes the
// reading, so the target may be the source.
void EmitSubstringCopy(CompileState& state) {
  Assembler a(state);
  Label counted = a.NewLabel();
  Label next = a.NewLabel();
  Label skip = a.NewLabel();
  Label end = a.NewLabel();
  Label store = a.NewLabel();
  a(Op("cmp cx,i8"), kStringLimit);
  a.Jump(Op("jbe r8"), counted);
  a(Op("mov cx,i16"), kStringLimit);
  a.Bind(counted);
  a(Op("xor dx,dx"));
  a.Bind(next);
  a(Op("mov al,[si]"));
  a(Op("inc dx"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), store);  // AL is the zero byte
  a(Op("cmp dx,bx"));
  a.Jump(Op("jb r8"), skip);
  a(Op("cmp cx,i8"), 1);
  a.Jump(Op("jb r8"), end);
  a(Op("dec cx"));
  a(Op("mov [di],al"));
  a(Op("inc si"));
  a(Op("inc di"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(skip);
  a(Op("inc si"));
  a.Jump(Op("jmp r8"), next);
  a.Bind(end);
  a(Op("xor ax,ax"));
  a.Bind(store);
  a(Op("mov [di],al"));
}

// Copies from SI to DI up to and including the zero byte, running `change`
// on each character in AL first; after 80 characters the target is
// terminated and the copy stops.
template <typename Change>
void EmitBoundedCopy(CompileState& state, Change change) {
  Assembler a(state);
  Label copy = a.NewLabel();
  Label done = a.NewLabel();
  a(Op("mov cx,i16"), kStringLimit);
  a.Bind(copy);
  a(Op("mov al,[si]"));
  change(a);
  a(Op("mov [di],al"));
  a(Op("inc si"));
  a(Op("inc di"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), done);
  a.Jump(Op("loop r8"), copy);
  a(Op("mov byte [di],i8"), 0);
  a.Bind(done);
}

// The fill of SPACE$ and STRING$: AX = the count, DI = the target, and
// `character` puts the fill character into AL once BX holds the count. A
// count below 1 (compared unsigned, so 0) gives the empty string, one
// above 80 (negative counts too) gives 80 characters.
template <typename Character>
void EmitFill(CompileState& state, Character character) {
  Assembler a(state);
  Label bounded = a.NewLabel();
  Label fill = a.NewLabel();
  Label end = a.NewLabel();
  a(Op("cmp ax,i16"), 1);
  a.Jump(Op("jb r8"), end);
  a(Op("cmp ax,i16"), kStringCell);
  a.Jump(Op("jb r8"), bounded);
  a(Op("mov ax,i16"), kStringLimit);
  a.Bind(bounded);
  a(Op("xchg bx,ax"));
  character(a);
  a.Bind(fill);
  a(Op("mov [di],al"));
  a(Op("dec bx"));
  a(Op("inc di"));
  a(Op("cmp bx,i16"), 0);
  a.Jump(Op("jne r8"), fill);
  a.Bind(end);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
}

}  // namespace

// T = LEN S: the number of characters before the zero byte.
void GenerateLen(CompileState& state) {
  if (!IsFunctionLine(state, 4) || !IsIvar(CodeAt(state, kTarget)) || !IsStr(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  AddressToDI(state, kSource);
  {
    Assembler a(state);
    EmitLength(a);
    a(Op("xchg bx,ax"));
  }
  StoreCount(state, Op("cwd"));
}

// T$ = MID$ S start count
void GenerateMid(CompileState& state) {
  if (!IsFunctionLine(state, 6) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource)) ||
      !IsNum(CodeAt(state, kSecond)) || !IsNum(CodeAt(state, kThird))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kSecond);
  Emit(state, Op("xchg bx,ax"));
  LoadOperand(state, 0, kThird);
  Emit(state, Op("xchg cx,ax"));
  AddressToDI(state, kTarget);
  AddressToSI(state, kSource);
  EmitSubstringCopy(state);
}

// T = ASC S: the code of the first character, 0 for the empty string.
void GenerateAsc(CompileState& state) {
  if (!IsFunctionLine(state, 4) || !IsIvar(CodeAt(state, kTarget)) || !IsStr(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  AddressToDI(state, kSource);
  Emit(state, Op("xor ax,ax"));
  Emit(state, Op("mov al,[di]"));
  StoreCount(state, Op("xor dx,dx"));
}

// T$ = CHR$ n: the one character whose code is the low byte of n (0: empty).
void GenerateChr(CompileState& state) {
  if (!IsFunctionLine(state, 4) || CodeAt(state, kTarget) != kStrVar || !IsNum(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kSource);
  AddressToDI(state, kTarget);
  Emit(state, Op("mov [di],al"));
  Emit(state, Op("inc di"));
  Emit(state, Op("xor ax,ax"));
  Emit(state, Op("mov [di],al"));
}

// T$ = LEFT$ S n: the first n characters.
void GenerateLeft(CompileState& state) {
  if (!IsFunctionLine(state, 5) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource)) ||
      !IsNum(CodeAt(state, kSecond))) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("mov bx,i16"), 1);
  LoadOperand(state, 0, kSecond);
  Emit(state, Op("xchg cx,ax"));
  AddressToDI(state, kTarget);
  AddressToSI(state, kSource);
  EmitSubstringCopy(state);
}

// T$ = RIGHT$ S n: the last n characters, the whole string when n is at
// least its length (or negative).
void GenerateRight(CompileState& state) {
  if (!IsFunctionLine(state, 5) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource)) ||
      !IsNum(CodeAt(state, kSecond))) {
    SyntaxError(state);
    return;
  }
  AddressToDI(state, kSource);
  {
    Assembler a(state);
    EmitLength(a);
  }
  LoadOperand(state, 0, kSecond);
  {
    Assembler a(state);
    Label whole = a.NewLabel();
    Label copy = a.NewLabel();
    a(Op("cmp bx,ax"));
    a.Jump(Op("jb r8"), whole);
    a(Op("push bx"));  // start = length - n + 1, count = length
    a(Op("xchg bx,ax"));
    a(Op("sub ax,bx"));
    a(Op("inc ax"));
    a(Op("xchg bx,ax"));
    a(Op("pop cx"));
    a.Jump(Op("jmp r8"), copy);
    a.Bind(whole);
    a(Op("xchg cx,bx"));
    a(Op("mov bx,i16"), 1);
    a.Bind(copy);
  }
  AddressToDI(state, kTarget);
  AddressToSI(state, kSource);
  EmitSubstringCopy(state);
}

// T$ = LTRIM$ S: S without its leading spaces.
void GenerateLtrim(CompileState& state) {
  if (!IsFunctionLine(state, 4) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  AddressToSI(state, kSource);
  AddressToDI(state, kTarget);
  {
    Assembler a(state);
    Label skip = a.NewLabel();
    Label skipped = a.NewLabel();
    a.Bind(skip);
    a(Op("mov al,[si]"));
    a(Op("cmp al,i8"), kSpace);
    a.Jump(Op("jne r8"), skipped);
    a(Op("inc si"));
    a.Jump(Op("jne r8"), skip);
    a.Bind(skipped);
  }
  EmitBoundedCopy(state, [](Assembler&) {});
}

// T$ = RTRIM$ S: the whole 81-byte cell copied and terminated at its last
// byte, then the trailing spaces overwritten with zero bytes.
void GenerateRtrim(CompileState& state) {
  if (!IsFunctionLine(state, 4) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("cld"));
  Emit(state, Op("mov cx,i16"), kStringCell);
  AddressToSI(state, kSource);
  AddressToDI(state, kTarget);
  Emit(state, Op("rep"));
  Emit(state, Op("movsb"));
  Emit(state, Op("dec di"));
  Emit(state, Op("mov byte [di],i8"), 0);
  AddressToDI(state, kTarget);
  Assembler a(state);
  EmitLength(a);
  Label trim = a.NewLabel();
  Label done = a.NewLabel();
  a.Bind(trim);
  a(Op("cmp bx,i16"), 0);
  a.Jump(Op("je r8"), done);
  a(Op("dec di"));
  a(Op("dec bx"));
  a(Op("mov al,[di]"));
  a(Op("cmp al,i8"), kSpace);
  a.Jump(Op("jne r8"), done);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
  a.Jump(Op("jmp r8"), trim);
  a.Bind(done);
}

// T$ = UCASE$ S and T$ = LCASE$ S: only the letters A-Z and a-z change.
void GenerateCase(CompileState& state, bool upper) {
  if (!IsFunctionLine(state, 4) || CodeAt(state, kTarget) != kStrVar || !IsStr(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  AddressToSI(state, kSource);
  AddressToDI(state, kTarget);
  uint8_t first = upper ? 'a' : 'A';
  EmitBoundedCopy(state, [first, upper](Assembler& a) {
    Label unchanged = a.NewLabel();
    a(Op("cmp al,i8"), first);
    a.Jump(Op("jb r8"), unchanged);
    a(Op("cmp al,i8"), first + 26);
    a.Jump(Op("jae r8"), unchanged);
    if (upper) {
      a(Op("sub al,i8"), 0x20);
    } else {
      a(Op("add al,i8"), 0x20);
    }
    a.Bind(unchanged);
  });
}

void GenerateUcase(CompileState& state) { GenerateCase(state, true); }
void GenerateLcase(CompileState& state) { GenerateCase(state, false); }

// T$ = SPACE$ n: n spaces, at most 80.
void GenerateSpace(CompileState& state) {
  if (!IsFunctionLine(state, 4) || CodeAt(state, kTarget) != kStrVar || !IsNum(CodeAt(state, kSource))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kSource);
  AddressToDI(state, kTarget);
  EmitFill(state, [](Assembler& a) { a(Op("mov al,i8"), kSpace); });
}

// T$ = STRING$ n c: n times the character c (a code, or the first character
// of a string), at most 80.
void GenerateString(CompileState& state) {
  uint8_t character = CodeAt(state, kSecond);
  if (!IsFunctionLine(state, 5) || CodeAt(state, kTarget) != kStrVar || !IsNum(CodeAt(state, kSource)) ||
      !(IsNum(character) || IsStr(character))) {
    SyntaxError(state);
    return;
  }
  if (IsStr(character)) {
    AddressToSI(state, kSecond);
    Emit(state, Op("mov al,[si]"));
  } else {
    LoadOperand(state, 0, kSecond);
  }
  Emit(state, Op("xchg dx,ax"));
  LoadOperand(state, 0, kSource);
  AddressToDI(state, kTarget);
  EmitFill(state, [](Assembler& a) { a(Op("xchg dx,ax")); });
}

// T = INSTR S P: the 1-based position of the first P in S, 0 when there is
// none; an empty P gives 1. The stack holds S, the start of the current
// attempt and P; CX is the start of the attempt (0: not found).
void GenerateInstr(CompileState& state) {
  if (!IsFunctionLine(state, 5) || !IsIvar(CodeAt(state, kTarget)) || !IsStr(CodeAt(state, kSource)) ||
      !IsStr(CodeAt(state, kSecond))) {
    SyntaxError(state);
    return;
  }
  AddressToSI(state, kSource);
  AddressToDI(state, kSecond);
  {
    Assembler a(state);
    Label compare = a.NewLabel();
    Label mismatch = a.NewLabel();
    Label notFound = a.NewLabel();
    Label found = a.NewLabel();
    Label none = a.NewLabel();
    a(Op("mov cx,si"));
    a(Op("push si"));
    a(Op("push si"));
    a(Op("push di"));
    a.Bind(compare);
    a(Op("mov al,[di]"));
    a(Op("xchg bx,ax"));
    a(Op("mov al,[si]"));
    a(Op("cmp bl,i8"), 0);
    a.Jump(Op("je r8"), found);  // the pattern is exhausted
    a(Op("cmp al,i8"), 0);
    a.Jump(Op("je r8"), notFound);  // the text is exhausted
    a(Op("cmp al,bl"));
    a.Jump(Op("jne r8"), mismatch);
    a(Op("inc si"));
    a(Op("inc di"));
    a.Jump(Op("jmp r8"), compare);
    a.Bind(mismatch);
    a(Op("pop di"));
    a(Op("pop si"));
    a(Op("inc si"));
    a(Op("push si"));
    a(Op("push di"));
    a(Op("mov cx,si"));
    a.Jump(Op("jmp r8"), compare);
    a.Bind(notFound);
    a(Op("xor cx,cx"));
    a.Bind(found);
    a(Op("pop di"));
    a(Op("xchg cx,ax"));
    a(Op("pop si"));
    a(Op("pop si"));
    a(Op("cmp ax,i16"), 0);
    a.Jump(Op("je r8"), none);
    a(Op("mov cx,si"));
    a(Op("sub ax,cx"));
    a(Op("inc ax"));
    a.Bind(none);
  }
  StoreCount(state, Op("cwd"));
}

}  // namespace tavoc
