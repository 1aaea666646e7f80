// String concatenation T$ = A$ + B$: the two sources copied one after the
// other into the target, at most 80 characters, always zero-terminated.
#include "compiler/statements/concatenation.h"

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/frontend/compile_state.h"

namespace tavoc {

namespace {

constexpr int kTarget = 1;
constexpr int kFirst = 3;
constexpr int kSecond = 5;
constexpr uint16_t kScratch = 0x010B;  // 81-byte scratch area
constexpr uint16_t kStringLimit = 80;

// The copy loop: SI = the first source, DI = the target, the second source
// reached by `secondSource` (an instruction that points SI at it). DX counts
// the copied characters, CX marks that the second source is in use.
template <typename SecondSource>
void EmitCopyLoop(CompileState& state, SecondSource secondSource) {
  Assembler a(state);
  Label copy = a.NewLabel();
  Label sourceEnd = a.NewLabel();
  Label full = a.NewLabel();
  a(Op("xor dx,dx"));
  a(Op("xor cx,cx"));
  a.Bind(copy);
  a(Op("mov al,[si]"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("je r8"), sourceEnd);
  a(Op("cmp dx,i8"), kStringLimit);
  a.Jump(Op("jae r8"), full);
  a(Op("inc dx"));
  a(Op("mov [di],al"));
  a(Op("inc si"));
  a(Op("inc di"));
  a.Jump(Op("jmp r8"), copy);
  a.Bind(sourceEnd);
  a(Op("cmp cx,i8"), 1);
  a.Jump(Op("jge r8"), full);
  a(Op("mov cx,i16"), 1);
  secondSource(a);
  a.Jump(Op("jmp r8"), copy);
  a.Bind(full);
  a(Op("xor ax,ax"));
  a(Op("mov [di],al"));
}

}  // namespace

void GenerateConcatenation(CompileState& state) {
  const LineTokens& tokens = state.tokens;
  if (tokens.Text[kSecond] != tokens.Text[kTarget]) {
    AddressToDI(state, kTarget);
    AddressToSI(state, kFirst);
    AddressToBX(state, kSecond);
    Emit(state, Op("mov bp,bx"));
    EmitCopyLoop(state, [](Assembler& a) { a(Op("mov si,bp")); });
    return;
  }
  // The target is also the second source (A$ = B$ + A$): the second source
  // is first copied to the scratch area, since the copy overwrites it.
  AddressToSI(state, kSecond);
  Emit(state, Op("mov di,i16"), kScratch);
  {
    Assembler a(state);
    Label copy = a.NewLabel();
    Label copied = a.NewLabel();
    a.Bind(copy);
    a(Op("mov al,[si]"));
    a(Op("mov [di],al"));
    a(Op("cmp al,i8"), 0);
    a.Jump(Op("je r8"), copied);
    a(Op("inc si"));
    a(Op("inc di"));
    a.Jump(Op("jmp r8"), copy);
    a.Bind(copied);
  }
  AddressToDI(state, kTarget);
  AddressToSI(state, kFirst);
  EmitCopyLoop(state, [](Assembler& a) { a(Op("mov si,i16"), kScratch); });
}

}  // namespace tavoc
