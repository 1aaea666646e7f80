// Building blocks of the 80-bit decimal routines (WideMultiply, WideDivide,
// WideToText, TextToWide), which work on a frame in the stack segment.
//
// Such a routine takes one word argument above its return address: the
// stack-segment offset of its frame. It saves BP, SI, DI and DS, points DS
// at the stack segment and BX at the frame, so every frame field is an
// [bx+d8] operand; the program's data (ERROR, the routine cells, input
// text) is reached through ES, which always holds the data segment. That
// way the routines work whether the stack shares the data segment (COM) or
// not (EXE). They return with BX = the frame offset and change AX, CX, DX.
#pragma once

#include <cstdint>

#include "compiler/codegen/emitter.h"

namespace tavoc {

// A wide value: five words, low word first, two's complement.
inline constexpr int kWideWords = 5;
inline constexpr int kWideBytes = 2 * kWideWords;

// Where the frame argument lies after the four saves: BP+0 DS, +2 DI,
// +4 SI, +6 BP, +8 return address, +10 the frame offset.
inline constexpr uint8_t kFrameArgument = 10;

// Multiply and divide frame (WideMultiply, WideDivide), offsets in bytes.
struct WideArithmeticFrame {
  static constexpr uint8_t A = 0;              // multiplicand or dividend; remainder after a divide
  static constexpr uint8_t B = 10;             // multiplier or divisor
  static constexpr uint8_t R = 20;             // product or quotient
  static constexpr uint8_t Sign = 30;          // byte: 1 when the result is negative
  static constexpr uint8_t Bit = 31;           // divide: the quotient bit of the shifted divisor
  static constexpr uint8_t SavedDivisor = 41;  // divide: the divisor magnitude
  static constexpr uint8_t MultiplySize = 32;  // what a caller reserves for a multiply
  static constexpr uint8_t DivideSize = 52;    // and for a divide (51 bytes used)
  // A caller pushes B, then A (ten words), so it reserves the rest first.
  static constexpr uint8_t MultiplyScratch = MultiplySize - 2 * kWideBytes;
  static constexpr uint8_t DivideScratch = DivideSize - 2 * kWideBytes;
};

// The frame prologue: push bp/si/di/ds; bp = sp; ds = ss; bx = frame.
inline void EnterWideFrame(Assembler& a) {
  a(Op("push bp"));
  a(Op("push si"));
  a(Op("push di"));
  a(Op("push ds"));
  a(Op("mov bp,sp"));
  a(Op("mov ax,ss"));
  a(Op("mov ds,ax"));
  a(Op("mov bx,[bp+d8]"), kFrameArgument);
}

// The frame epilogue: bx = frame; restores ds/di/si/bp; ret.
inline void LeaveWideFrame(Assembler& a) {
  a(Op("mov bx,[bp+d8]"), kFrameArgument);
  a(Op("pop ds"));
  a(Op("pop di"));
  a(Op("pop si"));
  a(Op("pop bp"));
  a(Op("ret"));
}

// Two's-complement negation of the wide value at [bx+offset]: every word
// inverted, then 1 added with the carry running through all five words.
// Changes AX.
inline void EmitNegateWide(Assembler& a, uint8_t offset) {
  for (int word = 0; word < kWideWords; ++word) {
    uint8_t at = static_cast<uint8_t>(offset + 2 * word);
    a(Op("mov ax,[bx+d8]"), at);
    a(Op("xor ax,i16"), 0xFFFF);
    a(Op("mov [bx+d8],ax"), at);
  }
  a(Op("xor ax,ax"));
  a(Op("stc"));
  for (int word = 0; word < kWideWords; ++word) {
    a(Op("adc [bx+d8],ax"), static_cast<uint8_t>(offset + 2 * word));
  }
}

// Pushes the wide value at [bx+offset] so that it lies low word first at
// the new stack top.
inline void EmitPushWide(Assembler& a, uint8_t offset) {
  for (int word = kWideWords - 1; word >= 0; --word) {
    a(Op("push word [bx+d8]"), static_cast<uint8_t>(offset + 2 * word));
  }
}

// Pushes the wide value `low` (a small constant) as five words.
inline void EmitPushSmallWide(Assembler& a, uint16_t low) {
  a(Op("xor ax,ax"));
  for (int word = 1; word < kWideWords; ++word) a(Op("push ax"));
  if (low != 0) a(Op("mov ax,i16"), low);
  a(Op("push ax"));
}

// Pushes the 8-byte decimal at [bx] sign-extended to a wide value.
// Changes AX, DX.
inline void EmitPushDecimalAsWide(Assembler& a) {
  a(Op("mov ax,[bx+d8]"), 6);
  a(Op("cwd"));
  a(Op("push dx"));
  for (int word = 3; word > 0; --word) a(Op("push word [bx+d8]"), static_cast<uint8_t>(2 * word));
  a(Op("push word [bx]"));
}

// A position inside the sequence being built, for near jumps back to it
// from further away than a short jump reaches.
inline uint32_t HerePosition(Assembler& a) { return EmitPosition(a.state()); }

// jmp r16 back to `target`, a position bound earlier in the same sequence.
inline void JumpNearBack(Assembler& a, uint32_t target) {
  constexpr uint32_t kLength = static_cast<uint32_t>(Op("jmp r16").Length());
  uint32_t next = HerePosition(a) + kLength;
  a(Op("jmp r16"), static_cast<uint16_t>(target - next));
}

}  // namespace tavoc
