// The video mode: SCREEN and WIDTH set a BIOS mode and keep ScreenWidthCell,
// ScreenModeCell and CursorCell in step with it; ZMODE tells a monochrome
// adapter from a colour one.
#include <array>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint16_t kScreenModeCell = 0x015E;
constexpr uint8_t kMonochromeMode = 7;

struct ScreenMode {
  uint16_t value;    // the SCREEN operand
  uint8_t columns;   // for PrintText
  uint16_t biosMode;
};

// In the order the tests are emitted.
constexpr std::array<ScreenMode, 6> kScreenModes = {{
    {0, 80, 0x03},
    {7, 40, 0x0D},
    {9, 80, 0x10},
    {13, 40, 0x13},
    {1, 40, 0x04},
    {2, 80, 0x06},
}};

// AL (and AH = 0) hold the BIOS mode: it is recorded and set, and the
// cursor goes to the top left corner.
void EmitSetMode(Assembler& a) {
  a(Op("mov [a16],al"), kScreenModeCell);
  a(Op("int 0x10"));
  a(Op("xor ax,ax"));
  a(Op("mov [a16],ax"), kCursorCell);
}

}  // namespace

// SCREEN mode: one test per supported value; a matched case reaches the
// common end through a chain of JMPs, each to the JMP of the test two
// places further down (the last two to the common end itself), and the
// last case falls into it; an unsupported value leaves past the end and
// changes nothing.
void GenerateScreen(CompileState& state) {
  uint8_t mode = CodeAt(state, 2);
  if (TokenCount(state) != 2 || CodeAt(state, 1) != kKeywordScreen ||
      !(IsIntType(mode) || IsLongType(mode))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 2);
  Assembler a(state);
  constexpr size_t kLast = kScreenModes.size() - 1;
  std::array<Label, kScreenModes.size()> jumpOf{};
  for (Label& label : jumpOf) label = a.NewLabel();
  Label commonEnd = a.NewLabel();
  Label past = a.NewLabel();
  for (size_t i = 0; i < kScreenModes.size(); ++i) {
    const ScreenMode& mode = kScreenModes[i];
    Label next = a.NewLabel();
    a(Op("cmp ax,i16"), mode.value);
    a.Jump(Op("jne r8"), i == kLast ? past : next);
    a(Op("mov al,i8"), mode.columns);
    a(Op("mov [a16],al"), kScreenWidthCell);
    a(Op("mov ax,i16"), mode.biosMode);
    if (i == kLast) break;
    a.Bind(jumpOf[i]);
    a.Jump(Op("jmp r8"), i + 2 < kLast ? jumpOf[i + 2] : commonEnd);
    a.Bind(next);
  }
  a.Bind(commonEnd);
  EmitSetMode(a);
  a.Bind(past);
}

// WIDTH columns: 80 selects 80-column colour text (mode 3), any other value
// 40-column colour text (mode 1).
void GenerateWidth(CompileState& state) {
  if (TokenCount(state) != 2 || CodeAt(state, 1) != kKeywordWidth || !IsNum(CodeAt(state, 2))) {
    SyntaxError(state);
    return;
  }
  LoadOperand(state, 0, 2);
  Assembler a(state);
  Label narrow = a.NewLabel();
  Label setMode = a.NewLabel();
  a(Op("cmp ax,i16"), 80);
  a.Jump(Op("jne r8"), narrow);
  a(Op("mov al,i8"), 80);
  a(Op("mov [a16],al"), kScreenWidthCell);
  a(Op("mov ax,i16"), 3);
  a.Jump(Op("jmp r8"), setMode);
  a.Bind(narrow);
  a(Op("mov al,i8"), 40);
  a(Op("mov [a16],al"), kScreenWidthCell);
  a(Op("mov ax,i16"), 1);
  a.Bind(setMode);
  EmitSetMode(a);
}

// T = ZMODE: 0 on a monochrome adapter (BIOS mode 7), 1 otherwise.
void GenerateZmode(CompileState& state) {
  uint8_t target = CodeAt(state, 1);
  if (TokenCount(state) != 3 || !IsIvar(target) || CodeAt(state, 2) != kKeywordEqual ||
      CodeAt(state, 3) != kKeywordZmode) {
    SyntaxError(state);
    return;
  }
  Assembler a(state);
  Label monochrome = a.NewLabel();
  Label done = a.NewLabel();
  a(Op("mov ah,i8"), 0x0F);
  a(Op("int 0x10"));
  a(Op("cmp al,i8"), kMonochromeMode);
  a.Jump(Op("je r8"), monochrome);
  a(Op("mov ax,i16"), 1);
  a.Jump(Op("jmp r8"), done);
  a.Bind(monochrome);
  a(Op("xor ax,ax"));
  a.Bind(done);
  if (target == kIntVar) {
    StoreOperand(state, 0, 1);
    return;
  }
  a(Op("cwd"));
  StoreOperand(state, 1, 1);
}

}  // namespace tavoc
