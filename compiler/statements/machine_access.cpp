// The statements that reach the machine directly: INT86 (any software
// interrupt with chosen registers), SETREGS and GETREGS (variables to and
// from the registers around inline code), CODE (inline bytes), INP and OUT
// (I/O ports), ZBIT (a bit test) and VARPTR (a variable's data address).
//
// The register statements name the registers by INT variables of the same
// name, in the fixed order AX BX CX DX DI SI BP DS ES; NA in a position
// leaves that register alone.
#include <array>
#include <string_view>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/frontend/number_text.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"
#include "compiler/statements/subprograms.h"

namespace tavoc {

namespace {

enum Register { kAX, kBX, kCX, kDX, kDI, kSI, kBP, kDS, kES, kRegisterCount };

constexpr std::array<std::string_view, kRegisterCount> kRegisterNames = {"AX", "BX", "CX", "DX", "DI",
                                                                           "SI", "BP", "DS", "ES"};
constexpr InstructionForm kPush[kRegisterCount] = {Op("push ax"), Op("push bx"), Op("push cx"),
                                                   Op("push dx"), Op("push di"), Op("push si"),
                                                   Op("push bp"), Op("push ds"), Op("push es")};
constexpr InstructionForm kPop[kRegisterCount] = {Op("pop ax"), Op("pop bx"), Op("pop cx"),
                                                  Op("pop dx"), Op("pop di"), Op("pop si"),
                                                  Op("pop bp"), Op("pop ds"), Op("pop es")};

// The nine register positions from `first` on: the token slot of each used
// register (0 for NA), or nothing when a position holds another token.
struct RegisterList {
  bool valid = true;
  std::array<int, kRegisterCount> slot{};
  bool Used(int reg) const { return slot[static_cast<size_t>(reg)] != 0; }
  int Slot(int reg) const { return slot[static_cast<size_t>(reg)]; }
};

RegisterList ReadRegisterList(const CompileState& state, int first) {
  RegisterList list;
  for (int reg = 0; reg < kRegisterCount; ++reg) {
    int token = first + reg;
    std::string_view text = state.tokens.Text[token];
    if (text == "NA") continue;
    if (text == kRegisterNames[static_cast<size_t>(reg)] && CodeAt(state, token) == kIntVar) {
      list.slot[static_cast<size_t>(reg)] = token;
    } else {
      list.valid = false;
    }
  }
  return list;
}

// numeric = INT-CON, INT-VAR, LONG-INT-CON, LONG-INT-VAR, DECIMAL-CON, DECIMAL-VAR
bool IsIntegerConstant(uint8_t code) { return code == kIntCon || code == kLongIntCon; }

// A long or decimal target receives AX sign-extended.
void StoreWordResult(CompileState& state, int target) {
  if (CodeAt(state, target) != kIntVar) Emit(state, Op("cwd"));
  StoreOperand(state, 1, target);
}

// T = KEYWORD operand ...: a numeric variable target of `keyword`.
bool IsFunctionLine(const CompileState& state, uint8_t keyword, int tokens) {
  return TokenCount(state) == tokens && IsIvar(CodeAt(state, 1)) && CodeAt(state, 2) == kKeywordEqual &&
         CodeAt(state, 3) == keyword;
}

constexpr int kInt86Number = 2;
constexpr int kInt86Registers = 3;
constexpr int kRegisterStatementList = 2;

}  // namespace

// INT86 n AX BX CX DX DI SI BP DS ES: the used registers loaded from their
// variables, the interrupt called, and the registers stored back (DS the
// returned DS, carried in BP while the program's DS is restored).
void GenerateInt86(CompileState& state) {
  RegisterList list = ReadRegisterList(state, kInt86Registers);
  if (TokenCount(state) != kInt86Registers + kRegisterCount - 1 || state.tokens.KeyToken != 1 ||
      !IsIntegerConstant(CodeAt(state, kInt86Number)) || !list.valid) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("push es"));
  Emit(state, Op("push ds"));
  for (int reg = kAX; reg < kRegisterCount; ++reg) {
    if (!list.Used(reg)) continue;
    LoadOperand(state, 0, list.Slot(reg));
    Emit(state, Op("push ax"));
  }
  for (int reg = kES; reg >= kAX; --reg) {
    if (list.Used(reg)) Emit(state, kPop[reg]);
  }
  EmitInterrupt(state, kInt86Number);
  if (list.Used(kDS)) Emit(state, Op("mov bp,ds"));
  Emit(state, Op("pop ds"));
  if (list.Used(kAX)) StoreOperand(state, 0, list.Slot(kAX));
  constexpr InstructionForm kExchange[] = {Op("xchg bx,ax"), Op("xchg cx,ax"), Op("xchg dx,ax"),
                                           Op("xchg di,ax"), Op("xchg si,ax")};
  for (int reg = kBX; reg <= kSI; ++reg) {
    if (!list.Used(reg)) continue;
    Emit(state, kExchange[reg - kBX]);
    StoreOperand(state, 0, list.Slot(reg));
  }
  if (list.Used(kDS)) {
    Emit(state, Op("xchg bp,ax"));
    StoreOperand(state, 0, list.Slot(kDS));
  }
  if (list.Used(kES)) {
    Emit(state, Op("mov ax,es"));
    StoreOperand(state, 0, list.Slot(kES));
  }
  Emit(state, Op("pop es"));
}

// SETREGS AX BX CX DX DI SI BP DS ES: every variable is read while DS is
// still the program's; DS is set last.
void GenerateSetregs(CompileState& state) {
  RegisterList list = ReadRegisterList(state, kRegisterStatementList);
  if (TokenCount(state) != kRegisterStatementList + kRegisterCount - 1 || state.tokens.KeyToken != 1 ||
      !list.valid) {
    SyntaxError(state);
    return;
  }
  for (int reg = kBX; reg <= kBP; ++reg) {
    if (!list.Used(reg)) continue;
    LoadOperand(state, 0, list.Slot(reg));
    Emit(state, Op("push ax"));
    Emit(state, kPop[reg]);
  }
  if (list.Used(kAX)) {
    LoadOperand(state, 0, list.Slot(kAX));
    Emit(state, Op("push ax"));
  }
  for (int reg : {kES, kDS}) {
    if (!list.Used(reg)) continue;
    LoadOperand(state, 0, list.Slot(reg));
    Emit(state, Op("push ax"));
    Emit(state, kPop[reg]);
  }
  if (list.Used(kAX)) Emit(state, Op("pop ax"));
}

// GETREGS AX BX CX DX DI SI BP DS ES: every used register is captured on
// the stack first; then the program's own DS comes back (a COM program's
// is CS, an EXE or OBJ program's the immediate of its start-up stub), so
// the variables are written in the data segment even after a SETREGS with
// a foreign DS. AX ends with its captured value.
void GenerateGetregs(CompileState& state) {
  RegisterList list = ReadRegisterList(state, kRegisterStatementList);
  if (TokenCount(state) != kRegisterStatementList + kRegisterCount - 1 || state.tokens.KeyToken != 1 ||
      !list.valid) {
    SyntaxError(state);
    return;
  }
  for (int reg = kAX; reg < kRegisterCount; ++reg) {
    if (list.Used(reg)) Emit(state, kPush[reg]);
  }
  if (state.options.OutputKind == kOutputCom) {
    Emit(state, Op("push cs"));
    Emit(state, Op("pop ds"));
  } else {
    Emit(state, Op("cs:"));
    Emit(state, Op("mov ax,[a16]"), kStubDataSegmentWord);
    Emit(state, Op("mov ds,ax"));
  }
  for (int reg = kES; reg >= kAX; --reg) {
    if (!list.Used(reg)) continue;
    Emit(state, Op("pop ax"));
    StoreOperand(state, 0, list.Slot(reg));
  }
}

// CODE b b ...: each integer constant's low byte straight into the code.
void GenerateCode(CompileState& state) {
  bool pattern = state.tokens.KeyToken == 1 && TokenCount(state) >= 2;
  for (int slot = 2; pattern && slot <= TokenCount(state); ++slot) pattern = IsIntegerConstant(CodeAt(state, slot));
  if (!pattern) {
    SyntaxError(state);
    return;
  }
  for (int slot = 2; slot <= TokenCount(state); ++slot) {
    EmitByte(state, static_cast<uint8_t>(DecimalTextValue(state.tokens.Text[slot]) & 0xFF));
  }
}

// T = INP port: the byte read, 0 to 255.
void GenerateInp(CompileState& state) {
  constexpr int kPort = 4;
  if (!IsFunctionLine(state, kKeywordInp, 4) || !IsNum(CodeAt(state, kPort))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kPort);
  Emit(state, Op("xchg dx,ax"));
  Emit(state, Op("xor ax,ax"));
  Emit(state, Op("in al,dx"));
  StoreWordResult(state, 1);
}

// OUT port value: the value's low byte to the port.
void GenerateOut(CompileState& state) {
  constexpr int kPort = 2;
  constexpr int kValue = 3;
  if (TokenCount(state) != 3 || state.tokens.KeyToken != 1 || !IsNum(CodeAt(state, kPort)) ||
      !IsNum(CodeAt(state, kValue))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kPort);
  Emit(state, Op("xchg dx,ax"));
  LoadOperand(state, 0, kValue);
  Emit(state, Op("out dx,al"));
}

// T = ZBIT bit value: 1 when bit `bit` of the value is set, else 0.
void GenerateZbit(CompileState& state) {
  constexpr int kBit = 4;
  constexpr int kValue = 5;
  if (!IsFunctionLine(state, kKeywordZbit, 5) || !IsNum(CodeAt(state, kBit)) || !IsNum(CodeAt(state, kValue))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, kBit);
  Assembler a(state);
  Label set = a.NewLabel();
  Label done = a.NewLabel();
  a(Op("xchg cx,ax"));
  a(Op("mov ax,i16"), 1);
  a(Op("shl ax,cl"));
  a(Op("xchg dx,ax"));
  LoadOperand(state, 0, kValue);
  a(Op("test dx,ax"));
  a.Jump(Op("jne r8"), set);
  a(Op("xor ax,ax"));
  a.Jump(Op("jmp r8"), done);
  a.Bind(set);
  a(Op("mov ax,i16"), 1);
  a.Bind(done);
  StoreWordResult(state, 1);
}

// T = VARPTR V: V's offset in the data segment (an element's own).
void GenerateVarptr(CompileState& state) {
  constexpr int kVariable = 4;
  uint8_t variable = CodeAt(state, kVariable);
  if (!IsFunctionLine(state, kKeywordVarptr, 4) || !(variable == kStrVar || IsIvar(variable))) {
    SyntaxError(state);
    return;
  }
  AddressToDI(state, kVariable);
  Emit(state, Op("mov ax,di"));
  StoreWordResult(state, 1);
}

}  // namespace tavoc
