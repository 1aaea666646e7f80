// The PC speaker: BEEP rings the bell through the BIOS; SOUND toggles the
// speaker by hand in busy-wait loops, or with SYNC plays a tone from timer
// channel 2 for a number of BIOS ticks.
#include <string>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/runtime/runtime.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kSpeakerPort = 0x61;
constexpr uint8_t kSpeakerGate = 0x01;  // timer channel 2 drives the speaker
constexpr uint8_t kSpeakerData = 0x02;  // the speaker cone
constexpr uint16_t kTimerChannel2 = 0x42;
constexpr uint16_t kTimerControl = 0x43;
constexpr uint8_t kChannel2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
// The timer's input clock as this statement counts it: 1193280 Hz = 12:3540h.
constexpr uint16_t kTimerClockHigh = 0x0012;
constexpr uint16_t kTimerClockLow = 0x3540;
constexpr uint8_t kBellCharacter = 0x07;

constexpr int kDelay = 2, kCycles = 3;
constexpr int kFrequency = 2, kDuration = 3, kSync = 4;

// The operands SOUND ... SYNC takes for frequency and duration.
bool IsSyncOperand(uint8_t code) { return IsIntType(code) || IsLongType(code); }

bool IsSyncWord(const std::string& text) { return text.rfind("SYNC", 0) == 0; }

// SOUND delay cycles: each cycle is two busy-wait loops of delay
// iterations with interrupts off; nothing when the delay is not positive.
void HandToggledSound(CompileState& state) {
  LoadOperand(state, 0, kCycles);
  Emit(state, Op("push ax"));
  LoadOperand(state, 0, kDelay);
  Assembler a(state);
  Label done = a.NewLabel();
  Label cycle = a.NewLabel();
  Label high = a.NewLabel();
  Label low = a.NewLabel();
  a(Op("pop dx"));
  a(Op("xchg bx,ax"));
  a(Op("cmp bx,i16"), 0);
  a.Jump(Op("jle r8"), done);
  a(Op("cli"));
  a(Op("in al,i8"), kSpeakerPort);
  a(Op("and al,i8"), static_cast<uint8_t>(~kSpeakerGate));
  a.Bind(cycle);
  a(Op("or al,i8"), kSpeakerData);
  a(Op("out i8,al"), kSpeakerPort);
  a(Op("mov cx,bx"));
  a.Bind(high);
  a.Jump(Op("loop r8"), high);
  a(Op("and al,i8"), static_cast<uint8_t>(~kSpeakerData));
  a(Op("out i8,al"), kSpeakerPort);
  a(Op("mov cx,bx"));
  a.Bind(low);
  a.Jump(Op("loop r8"), low);
  a(Op("dec dx"));
  a.Jump(Op("jne r8"), cycle);
  a(Op("sti"));
  a.Bind(done);
}

// SOUND frequency duration SYNC: the divisor 1193280 / frequency (low 16
// bits; frequency 0 counts as 1) goes to timer channel 2 and the speaker
// is switched on; then the code waits until the BIOS tick count has
// advanced by duration ticks and switches it off. The division is made in
// two steps that never overflow, so no run-time routine is needed. The
// wait also ends when the count goes down or the midnight flag is set (the
// count restarted at midnight), and a duration of 0 or less does not wait.
// The start count is kept in LongResultCell, the duration in SI:DI.
void SyncSound(CompileState& state) {
  LoadOperand(state, 0, kFrequency);
  Assembler a(state);
  Label notZero = a.NewLabel();
  Label wait = a.NewLabel();
  Label poll = a.NewLabel();
  Label off = a.NewLabel();
  a(Op("cmp ax,i16"), 0);
  a.Jump(Op("jne r8"), notZero);
  a(Op("inc ax"));
  a.Bind(notZero);
  a(Op("xchg bx,ax"));
  a(Op("xor dx,dx"));
  a(Op("mov ax,i16"), kTimerClockHigh);
  a(Op("div bx"));
  a(Op("mov ax,i16"), kTimerClockLow);
  a(Op("div bx"));
  a(Op("xchg bx,ax"));
  a(Op("mov dx,i16"), kTimerControl);
  a(Op("mov al,i8"), kChannel2SquareWave);
  a(Op("out dx,al"));
  a(Op("xchg bx,ax"));
  a(Op("mov dx,i16"), kTimerChannel2);
  a(Op("out dx,al"));
  a(Op("xchg al,ah"));
  a(Op("out dx,al"));
  a(Op("in al,i8"), kSpeakerPort);
  a(Op("or al,i8"), kSpeakerGate | kSpeakerData);
  a(Op("out i8,al"), kSpeakerPort);

  LoadOperand(state, 1, kDuration);
  a(Op("xchg di,ax"));
  a(Op("mov si,dx"));
  a(Op("cmp si,i16"), 0);
  a.Jump(Op("jl r8"), off);
  a.Jump(Op("jg r8"), wait);
  a(Op("cmp di,i16"), 0);
  a.Jump(Op("je r8"), off);
  a.Bind(wait);
  a(Op("mov ah,i8"), 0);
  a(Op("int 0x1a"));
  a(Op("mov [a16],dx"), kLongResultLow);
  a(Op("mov [a16],cx"), kLongResultHigh);
  a.Bind(poll);
  a(Op("mov ah,i8"), 0);
  a(Op("int 0x1a"));
  a(Op("cmp al,i8"), 0);
  a.Jump(Op("jne r8"), off);  // midnight passed
  a(Op("sub dx,[a16]"), kLongResultLow);
  a(Op("sbb cx,[a16]"), kLongResultHigh);
  a.Jump(Op("jb r8"), off);  // the count went down
  a(Op("cmp cx,si"));
  a.Jump(Op("jb r8"), poll);
  a.Jump(Op("ja r8"), off);
  a(Op("cmp dx,di"));
  a.Jump(Op("jb r8"), poll);
  a.Bind(off);
  a(Op("in al,i8"), kSpeakerPort);
  a(Op("and al,i8"), static_cast<uint8_t>(~(kSpeakerGate | kSpeakerData)));
  a(Op("out i8,al"), kSpeakerPort);
}

}  // namespace

// BEEP: the bell character through BIOS teletype output.
void GenerateBeep(CompileState& state) {
  if (TokenCount(state) != 1) {
    SyntaxError(state);
    return;
  }
  Emit(state, Op("mov ax,i16"), 0x0E00 | kBellCharacter);
  Emit(state, Op("xor bx,bx"));
  Emit(state, Op("int 0x10"));
}

// SOUND delay cycles | SOUND frequency duration SYNC
void GenerateSound(CompileState& state) {
  int count = TokenCount(state);
  if (CodeAt(state, 1) != kKeywordSound) {
    SyntaxError(state);
    return;
  }
  if (count == 3 && IsNum(CodeAt(state, kDelay)) && IsNum(CodeAt(state, kCycles))) {
    HandToggledSound(state);
    return;
  }
  if (count == 4 && IsSyncOperand(CodeAt(state, kFrequency)) && IsSyncOperand(CodeAt(state, kDuration)) &&
      IsSyncWord(state.tokens.Text[kSync])) {
    SyncSound(state);
    return;
  }
  SyntaxError(state);
}

}  // namespace tavoc
