// FOR/NEXT loops. The FOR line assigns the start value, defines the loop
// label "#n" (n its line number) at the first instruction of the body and
// opens an entry of the FOR/NEXT table; the NEXT line adds 1 to the
// variable, tests it against the limit and jumps back to the label. Any open
// loop may be closed by its NEXT, in any order.
#include <string>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/control_flow.h"
#include "compiler/statements/operand_classes.h"

namespace tavoc {

namespace {

// FOR var = start TO limit
constexpr int kVariable = 2;
constexpr int kStart = 4;
constexpr int kLimit = 6;
// NEXT var
constexpr int kNextVariable = 2;

// E019 ends the compile with this code.
constexpr int kExitForTableFull = 19;

// The limit types a loop variable accepts.
bool LimitFits(uint8_t variable, uint8_t limit) {
  switch (variable) {
    case kIntVar: return IsIntType(limit);
    case kLongIntVar: return IsLongType(limit);
    case kDecimalVar: return IsDecimalType(limit);
    default: return false;
  }
}

// An array element as the loop variable or the limit would be read at its
// element 0 by NEXT, which works from the symbols' fixed data addresses; such
// FOR lines are rejected rather than compiled into a silently wrong loop.
bool IsArrayElement(const CompileState& state, int slot) {
  for (const SubscriptEntry& entry : state.data.SubscriptTable) {
    if (entry.slot == slot) return true;
  }
  return false;
}

// The stop for a symbol the line's symbol step should have entered.
[[noreturn]] void SymbolMissing(CompileState& state, const char* secondLine, const char* thirdLine,
                                int exitCode) {
  MessageOut(state, "************************************************", false);
  MessageOut(state, secondLine, false);
  MessageOut(state, thirdLine, false);
  MessageOut(state, "************************************************", false);
  Terminate(state, exitCode);
}

// The start value into the loop variable: an INT variable takes a 16-bit
// value, a LONG one a 32-bit value, a DECIMAL one the 8 bytes of a decimal
// (an integer start converted through DecimalWork).
void EmitStartValue(CompileState& state) {
  switch (CodeAt(state, kVariable)) {
    case kIntVar:
      LoadOperand(state, 0, kStart);
      StoreOperand(state, 0, kVariable);
      break;
    case kLongIntVar:
      LoadOperand(state, 1, kStart);
      StoreOperand(state, 1, kVariable);
      break;
    default:
      if (IsDecimalType(CodeAt(state, kStart))) {
        AddressToSI(state, kStart);
      } else {
        LoadOperand(state, 1, kStart);
        Emit(state, Op("mov si,i16"), state.code.DecimalWork);
        CallSlot(state, kSlotIntToDecimal);
      }
      Emit(state, Op("cld"));
      AddressToDI(state, kVariable);
      Emit(state, Op("mov cx,i16"), 4);
      Emit(state, Op("rep"));
      Emit(state, Op("movsw"));
      break;
  }
}

// The increment-and-test of an INT loop: the loop goes on while the new
// value is not above the limit as a signed number. An increment past 32767
// overflows to -32768 and ends the loop.
void EmitIntNext(Assembler& a, uint16_t variable, uint16_t limit, Label exit) {
  a(Op("mov ax,[a16]"), variable);
  a(Op("mov bx,[a16]"), limit);
  a(Op("inc ax"));
  a(Op("mov [a16],ax"), variable);
  a.Jump(Op("jo r8"), exit);
  a(Op("cmp bx,ax"));
  a.Jump(Op("jl r8"), exit);
}

// The same for a LONG loop: high words compared signed, equal high words
// leave it to the low words, compared unsigned. The only value an increment
// can produce that wrapped is 80000000h, which ends the loop.
void EmitLongNext(Assembler& a, uint16_t variable, uint16_t limit, Label exit, Label again) {
  Label noCarry = a.NewLabel();
  Label compare = a.NewLabel();
  a(Op("mov ax,[a16]"), variable);
  a(Op("mov dx,[a16]"), static_cast<uint16_t>(variable + 2));
  a(Op("mov bx,[a16]"), limit);
  a(Op("mov cx,[a16]"), static_cast<uint16_t>(limit + 2));
  a(Op("add ax,i16"), 1);
  a.Jump(Op("jae r8"), noCarry);
  a(Op("inc dx"));
  a.Bind(noCarry);
  a(Op("mov [a16],ax"), variable);
  a(Op("mov [a16],dx"), static_cast<uint16_t>(variable + 2));
  a(Op("cmp dx,i16"), 0x8000);
  a.Jump(Op("jne r8"), compare);
  a(Op("or ax,ax"));
  a.Jump(Op("je r8"), exit);
  a.Bind(compare);
  a(Op("cmp cx,dx"));
  a.Jump(Op("jl r8"), exit);
  a.Jump(Op("jne r8"), again);
  a(Op("cmp bx,ax"));
  a.Jump(Op("jb r8"), exit);
}

// The same for a DECIMAL loop: the variable grows by DecimalScale (the
// decimal 1); then the limit's words (AX) are compared with the variable's
// (BX) from the top word down, the top word signed and the lower words
// unsigned. Equality of all four words goes on with the loop.
void EmitDecimalNext(Assembler& a, uint16_t variable, uint16_t limit, Label exit, Label again) {
  CompileState& state = a.state();
  Label word = a.NewLabel();
  Label equal = a.NewLabel();
  a(Op("mov si,i16"), variable);
  a(Op("mov di,i16"), state.code.DecimalScale);
  a(Op("mov bx,i16"), variable);
  CallSlot(state, kSlotDecimalAdd);
  a(Op("mov di,i16"), variable);
  a(Op("mov si,i16"), limit);
  a(Op("mov cx,i16"), 4);
  a(Op("add si,i8"), 6);
  a(Op("add di,i8"), 6);
  a(Op("mov ax,[si]"));
  a(Op("mov bx,[di]"));
  a(Op("cmp ax,bx"));
  a.Jump(Op("jl r8"), exit);
  a.Jump(Op("jg r8"), again);
  a(Op("dec si")); a(Op("dec si")); a(Op("dec di")); a(Op("dec di")); a(Op("dec cx"));
  a.Bind(word);
  a(Op("mov ax,[si]"));
  a(Op("mov bx,[di]"));
  a(Op("cmp ax,bx"));
  a.Jump(Op("jb r8"), exit);
  a.Jump(Op("ja r8"), again);
  a(Op("dec si")); a(Op("dec si")); a(Op("dec di")); a(Op("dec di")); a(Op("dec cx"));
  a(Op("cmp cx,i16"), 0);
  a.Jump(Op("je r8"), equal);
  a.Jump(Op("jmp r8"), word);
  a.Bind(equal);
}

}  // namespace

ForNextTable::SearchResult ForNextTable::Find(uint16_t variable) const {
  for (int i = 0; i < kEntries; ++i) {
    if (entries[i].variable == 0) return {Search::NotFound, 0};
    if (entries[i].variable == variable) return {Search::Found, i};
  }
  return {Search::Full, 0};
}

void ForNextTable::Add(uint16_t label, uint16_t variable, uint16_t limit) {
  for (Entry& entry : entries) {
    if (entry.variable == 0) {
      entry = {label, variable, limit};
      return;
    }
  }
}

void ForNextTable::Remove(int index) {
  for (int i = index; i + 1 < kEntries; ++i) entries[i] = entries[i + 1];
  entries[kEntries - 1] = Entry{};
}

// FOR var = start TO limit
void GenerateTo(CompileState& state) {
  uint8_t variable = CodeAt(state, kVariable);
  if (TokenCount(state) != 6 || state.tokens.KeyToken != 5 || CodeAt(state, 1) != kKeywordFor ||
      CodeAt(state, 3) != kKeywordEqual || !IsNum(CodeAt(state, kStart)) ||
      !LimitFits(variable, CodeAt(state, kLimit)) || IsArrayElement(state, kVariable) ||
      IsArrayElement(state, kLimit)) {
    SyntaxError(state);
    return;
  }
  EmitStartValue(state);

  uint16_t limit = LookupSymbol(state, kLimit);
  if (limit == 0) {
    SymbolMissing(state, "* Compiler cannot continue.  Symbol missing    *",
                  "* from symbol table. For/TO Generation         *", kExitForTableMismatch);
  }
  uint16_t loopVariable = LookupSymbol(state, kVariable);
  if (loopVariable == 0) {
    SymbolMissing(state, "* Compiler cannot continue.  Symbol missing    *",
                  "* from symbol table.  FOR/To Generation        *", kExitForTableEmpty);
  }

  ForNextTable& table = state.control.forNext;
  switch (table.Find(loopVariable).result) {
    case ForNextTable::Search::Found:
      ReportError(state, "      ** E018 ** Second 'FOR' defined for variable with no intervening 'NEXT'");
      return;
    case ForNextTable::Search::Full:
      ReportError(state, "      ** E019 ** For/Next Table Space Exhausted");
      Terminate(state, kExitForTableFull);
    case ForNextTable::Search::NotFound:
      break;
  }
  std::string name = "#" + std::to_string(state.LineNumber);
  DefineCompilerLabel(state, name);
  table.Add(LookupSymbolText(state, name), loopVariable, limit);
}

// NEXT var
void GenerateNext(CompileState& state) {
  uint8_t type = CodeAt(state, kNextVariable);
  if (TokenCount(state) != 2 || !IsIvar(type)) {
    SyntaxError(state);
    return;
  }
  ForNextTable& table = state.control.forNext;
  ForNextTable::SearchResult found = table.Find(LookupSymbol(state, kNextVariable));
  if (found.result != ForNextTable::Search::Found) {
    ReportError(state, "      ** E020 ** NEXT without FOR");
    return;
  }
  ForNextTable::Entry entry = table.entries[found.index];
  uint16_t variable = state.symbols.At(entry.variable).value;
  uint16_t limit = state.symbols.At(entry.limit).value;
  {
    Assembler a(state);
    Label exit = a.NewLabel();
    Label again = a.NewLabel();
    switch (type) {
      case kIntVar: EmitIntNext(a, variable, limit, exit); break;
      case kLongIntVar: EmitLongNext(a, variable, limit, exit, again); break;
      default: EmitDecimalNext(a, variable, limit, exit, again); break;
    }
    a.Bind(again);
    JumpToCompilerLabel(state, state.symbols.At(entry.label).name);
    a.Bind(exit);
  }
  table.Remove(found.index);
}

}  // namespace tavoc
