// Random numbers: a 32-bit linear congruential generator whose state lives
// in RandomSeedCell (0 at program start). RANDOMIZE seeds it from the BIOS
// tick count; RND steps it to seed x 1103515245 + 12345 (modulo 2^32, with
// the carry of the product's last addition added in as well) and takes 15
// or 31 bits of the new seed.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint16_t kRandomSeedCell = 0x0182;
constexpr uint16_t kRandomSeedHigh = kRandomSeedCell + 2;
constexpr uint16_t kRandomIncrement = 12345;
// Offsets from RandomSeedCell, which RND addresses through BX.
constexpr uint8_t kSeedHighOffset = 2;
constexpr uint8_t kMultiplierLowOffset = kRandomMultiplierCell - kRandomSeedCell;
constexpr uint8_t kMultiplierHighOffset = kMultiplierLowOffset + 2;
constexpr uint8_t kProductLowOffset = kLongResultLow - kRandomSeedCell;
constexpr uint8_t kProductHighOffset = kLongResultHigh - kRandomSeedCell;

}  // namespace

// RANDOMIZE: the seed becomes the tick count since midnight.
void GenerateRandomize(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("mov ah,i8"), 0);
  Emit(state, Op("int 0x1a"));
  Emit(state, Op("xchg cx,ax"));
  Emit(state, Op("mov [a16],ax"), kRandomSeedHigh);
  Emit(state, Op("mov [a16],dx"), kRandomSeedCell);
}

// T = RND x: 0 to 32767 for an INT target, 0 to 2147483647 otherwise; x is
// required but not used.
void GenerateRnd(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 4 || !IsIvar(target) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordRnd || !IsNum(CodeAt(state, 4))) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label noCarry = a.NewLabel();
  // The low 32 bits of seed x multiplier into LongResultCell.
  a(Op("mov bx,i16"), kRandomSeedCell);
  a(Op("mov dx,i16"), 0);
  a(Op("mov [bx+d8],dx"), kProductHighOffset);
  a(Op("mov [bx+d8],dx"), kProductLowOffset);
  a(Op("mov ax,[bx]"));
  a(Op("mul word [bx+d8]"), kMultiplierLowOffset);
  a(Op("mov [bx+d8],ax"), kProductLowOffset);
  a(Op("mov [bx+d8],dx"), kProductHighOffset);
  a(Op("mov ax,[bx]"));
  a(Op("mul word [bx+d8]"), kMultiplierHighOffset);
  a(Op("add [bx+d8],ax"), kProductHighOffset);
  a(Op("mov ax,[bx+d8]"), kSeedHighOffset);
  a(Op("mul word [bx+d8]"), kMultiplierLowOffset);
  a(Op("add [bx+d8],ax"), kProductHighOffset);
  // 12345 and the carry of that addition into the low word.
  a(Op("mov ax,[a16]"), kLongResultLow);
  a(Op("mov bx,i16"), kRandomIncrement);
  a(Op("adc ax,bx"));
  a(Op("mov [a16],ax"), kLongResultLow);
  a.Jump(Op("jae r8"), noCarry);
  a(Op("mov ax,[a16]"), kLongResultHigh);
  a(Op("inc ax"));
  a(Op("mov [a16],ax"), kLongResultHigh);
  a.Bind(noCarry);
  // The new seed.
  a(Op("mov ax,[a16]"), kLongResultHigh);
  a(Op("mov [a16],ax"), kRandomSeedHigh);
  a(Op("mov ax,[a16]"), kLongResultLow);
  a(Op("mov [a16],ax"), kRandomSeedCell);
  if (target == kIntVar) {
    a(Op("and ax,i16"), 0x7FFF);
    StoreOperand(state, 0, 1);
    return;
  }
  a(Op("mov ax,[a16]"), kLongResultHigh);
  a(Op("and ax,i16"), 0x7FFF);
  a(Op("xchg dx,ax"));
  a(Op("mov ax,[a16]"), kLongResultLow);
  StoreOperand(state, 1, 1);
}

}  // namespace tavoc
