// The serial port statements OPENCOM, SEND, RECEIVE and COMSTAT: register
// loads and one call of the BIOS serial service (INT 14h) each, with the
// BIOS's port numbers (0 = COM1). Numeric operands are loaded as 16-bit
// integers; the BIOS results are passed on as they are.
#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/diagnostics/diagnostics.h"
#include "compiler/statements/operand_classes.h"
#include "compiler/statements/statements.h"

namespace tavoc {

namespace {

constexpr uint8_t kSerialInitialise = 0;
constexpr uint8_t kSerialSend = 1;
constexpr uint8_t kSerialReceive = 2;
constexpr uint8_t kSerialStatus = 3;

// OPENCOM speed parity stop length port
constexpr int kSpeed = 2;
constexpr int kParity = 3;
constexpr int kStopBits = 4;
constexpr int kWordLength = 5;
constexpr int kOpenPort = 6;
// SEND value port
constexpr int kSendValue = 2;
constexpr int kSendPort = 3;
// T = RECEIVE port | T = COMSTAT port
constexpr int kTarget = 1;
constexpr int kPort = 4;

// The port operand into DX.
void EmitPort(CompileState& state, int token) {
  LoadOperand(state, 0, token);
  Emit(state, Op("xchg dx,ax"));
}

// The field in AX shifted left by `bits` and or-ed into BX.
void EmitField(CompileState& state, int token, uint16_t bits) {
  LoadOperand(state, 0, token);
  Emit(state, Op("mov cx,i16"), bits);
  Emit(state, Op("shl ax,cl"));
  Emit(state, Op("or bx,ax"));
}

bool IsAssignmentTo(const CompileState& state, uint8_t keyword) {
  return TokenCount(state) == kPort && CodeAt(state, 2) == kKeywordEqual && CodeAt(state, 3) == keyword &&
         IsNum(CodeAt(state, kPort));
}

}  // namespace

// OPENCOM speed parity stop length port: AL = speed*32 + parity*8 +
// stop*4 + length, computed at run time without range tests.
void GenerateOpencom(CompileState& state) {
  bool pattern = TokenCount(state) == kOpenPort && state.tokens.KeyToken == 1;
  for (int slot = kSpeed; pattern && slot <= kOpenPort; ++slot) pattern = IsNum(CodeAt(state, slot));
  if (!pattern) {
    SyntaxError(state);
    return;
  }
  EmitPort(state, kOpenPort);
  Emit(state, Op("xor bx,bx"));
  LoadOperand(state, 0, kWordLength);
  Emit(state, Op("mov bx,ax"));
  EmitField(state, kStopBits, 2);
  EmitField(state, kParity, 3);
  EmitField(state, kSpeed, 5);
  Emit(state, Op("xchg bx,ax"));
  Emit(state, Op("mov ah,i8"), kSerialInitialise);
  Emit(state, Op("int 0x14"));
}

// SEND value port (the low byte) | SEND text port (its first character; an
// empty text sends the zero byte).
void GenerateSend(CompileState& state) {
  uint8_t value = CodeAt(state, kSendValue);
  if (TokenCount(state) != kSendPort || state.tokens.KeyToken != 1 || !(IsNum(value) || IsStr(value)) ||
      !IsNum(CodeAt(state, kSendPort))) {
    SyntaxError(state);
    return;
  }
  EmitPort(state, kSendPort);
  if (IsStr(value)) {
    AddressToSI(state, kSendValue);
    Emit(state, Op("mov al,[si]"));
  } else {
    LoadOperand(state, 0, kSendValue);
  }
  Emit(state, Op("mov ah,i8"), kSerialSend);
  Emit(state, Op("int 0x14"));
}

// T$ = RECEIVE port: a one-character string. T = RECEIVE port: the byte,
// 0 to 255. The port is loaded before the destination: a decimal port's
// load changes DI.
void GenerateReceive(CompileState& state) {
  uint8_t target = CodeAt(state, kTarget);
  if (!IsAssignmentTo(state, kKeywordReceive) || !(target == kStrVar || IsIvar(target))) {
    SyntaxError(state);
    return;
  }
  EmitPort(state, kPort);
  if (target == kStrVar) {
    AddressToDI(state, kTarget);
    Emit(state, Op("mov ah,i8"), kSerialReceive);
    Emit(state, Op("int 0x14"));
    Emit(state, Op("mov [di],al"));
    Emit(state, Op("inc di"));
    Emit(state, Op("xor ax,ax"));
    Emit(state, Op("mov [di],al"));
    return;
  }
  Emit(state, Op("mov ah,i8"), kSerialReceive);
  Emit(state, Op("int 0x14"));
  Emit(state, Op("mov ah,i8"), 0);
  if (target != kIntVar) Emit(state, Op("cwd"));
  StoreOperand(state, 1, kTarget);
}

// T = COMSTAT port: line status in the high byte, modem status in the low.
void GenerateComstat(CompileState& state) {
  uint8_t target = CodeAt(state, kTarget);
  if (!IsAssignmentTo(state, kKeywordComstat) || !IsIvar(target)) {
    SyntaxError(state);
    return;
  }
  EmitPort(state, kPort);
  Emit(state, Op("mov ah,i8"), kSerialStatus);
  Emit(state, Op("int 0x14"));
  if (target != kIntVar) Emit(state, Op("xor dx,dx"));
  StoreOperand(state, 1, kTarget);
}

}  // namespace tavoc
