// The operand operations: plain and array-element forms, their byte counts
// and LoadCodeLength, label jumps and the sign extension into CX:BX.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/operands.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "tests/codegen/disassembly.h"
#include "tests/codegen/program_listing.h"

namespace tavoc {
namespace {

// The last line of the source leaves its tokens in the state: slot 3 is
// the element A(I) (or L&(I), S$(I)), slot 1 the variable X.
constexpr const char* kArrays =
    "DIM A(10)\nDIM L&(5)\nDIM S$(3)\nI = 2\nL& = 1\n";

// `emit` runs after lastLine has been compiled and reads the tokens that line left behind, so the
// slot numbers passed in each lambda must fit the tokens of its own lastLine.
struct OperationCase {
  const char* lastLine;
  const char* operation;
  std::function<void(CompileState&)> emit;
  int bytes;           // what the operation emits
  int loadCodeLength;  // what it adds to LoadCodeLength (-1: not kept)
};

// Each case compiles its own program, then appends one operation to the finished code and measures
// how far CodeCounter and LoadCodeLength moved.
TEST(OperandOperations, BytesAndLoadCodeLength) {
  using S = CompileState&;
  // The second argument picks the width: 0 handles one word, 1 the pair DX:AX. An INT element
  // loaded with 1 takes 24 bytes, the 23 of the word load plus a one-byte CWD, while a LONG
  // element runs the whole element sequence twice, 2 x 23 = 46. The plain forms show the same
  // split: 3 bytes for MOV AX, 4 with CWD, 7 with a separate MOV DX.
  const OperationCase cases[] = {
      {"X = A(I)", "LoadOperand 0 element", [](S s) { LoadOperand(s, 0, 3); }, 23, 23},
      {"X = A(I)", "LoadOperand 1 INT element", [](S s) { LoadOperand(s, 1, 3); }, 24, 24},
      {"X& = L&(I)", "LoadOperand 1 LONG element", [](S s) { LoadOperand(s, 1, 3); }, 46, 46},
      {"X& = L&(I)", "LoadOperand 0 LONG element", [](S s) { LoadOperand(s, 0, 3); }, 23, 23},
      {"X = Y", "LoadOperand 0 plain", [](S s) { LoadOperand(s, 0, 3); }, 3, 3},
      {"X& = L&", "LoadOperand 1 LONG plain", [](S s) { LoadOperand(s, 1, 3); }, 7, 7},
      {"X& = Y", "LoadOperand 1 INT plain", [](S s) { LoadOperand(s, 1, 3); }, 4, 4},
      {"X = A(I)", "AddOperand 0 element", [](S s) { AddOperand(s, 0, 3); }, 25, -1},
      {"X& = L&(I)", "AddOperand 1 LONG element", [](S s) { AddOperand(s, 1, 3); }, 52, -1},
      {"X& = L&", "AddOperand 1 LONG plain", [](S s) { AddOperand(s, 1, 3); }, 8, -1},
      {"A(I) = X", "StoreOperand 0 element", [](S s) { StoreOperand(s, 0, 1); }, 23, -1},
      {"L&(I) = X&", "StoreOperand 1 LONG element", [](S s) { StoreOperand(s, 1, 1); }, 46, -1},
      {"X& = L&", "StoreOperand 1 LONG plain", [](S s) { StoreOperand(s, 1, 1); }, 7, -1},
      {"X& = L&", "StoreOperand 0 LONG plain", [](S s) { StoreOperand(s, 0, 1); }, 3, -1},
      {"X$ = S$(I)", "AddressToSI element", [](S s) { AddressToSI(s, 3); }, 21, 21},
      {"X$ = S$(I)", "AddressToDI element", [](S s) { AddressToDI(s, 3); }, 21, 21},
      {"X$ = S$(I)", "AddressToBX element", [](S s) { AddressToBX(s, 3); }, 17, -1},
      {"X$ = S$(I)", "AddressToDX element", [](S s) { AddressToDX(s, 3); }, 19, -1},
      {"X$ = S$", "AddressToSI plain", [](S s) { AddressToSI(s, 3); }, 3, 3},
      {"X$ = S$", "AddressToDI plain", [](S s) { AddressToDI(s, 3); }, 3, 3},
  };
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = 1;
  for (const OperationCase& test : cases) {
    auto result = testing::CompileLines(std::string(kArrays) + test.lastLine + "\n", options);
    CompileState& state = *result.state;
    // The compile of the source may have left a count here; from zero, the value read below is
    // this operation's share alone.
    state.code.LoadCodeLength = 0;
    uint16_t before = state.code.CodeCounter;
    test.emit(state);
    EXPECT_EQ(state.code.CodeCounter - before, test.bytes) << test.operation;
    // For operations marked -1 the table makes no claim about LoadCodeLength, so only their byte
    // count is checked.
    if (test.loadCodeLength >= 0) {
      EXPECT_EQ(state.code.LoadCodeLength, test.loadCodeLength) << test.operation;
    }
  }
}

// The element sequence computes base + subscript x size; the high word of a
// LONG element is addressed from base + 2.
TEST(OperandOperations, ElementSequencesReadAsWritten) {
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = 1;
  auto result = testing::CompileLines(std::string(kArrays) + "X& = L&(I)\n", options);
  CompileState& state = *result.state;
  // The operation's code begins where the compiled program ends, so the listing below holds
  // nothing of the source lines.
  uint16_t start = state.code.CodeCounter;
  LoadOperand(state, 1, 3);
  std::vector<uint8_t> bytes(state.code.bytes.begin() + start, state.code.bytes.begin() + state.code.CodeCounter);
  auto listing = testing::Disassemble(bytes);
  if (!listing) GTEST_SKIP() << "objdump is not available";
  std::string base = testing::WithAddresses(state, "{L&}");
  // The base comes back as text such as "0x1e4", whose prefix std::stoul accepts with radix 16. An
  // unknown symbol would come back as "{?L&}" and make std::stoul throw.
  uint16_t high = static_cast<uint16_t>(std::stoul(base, nullptr, 16) + 2);
  char highText[16];
  std::snprintf(highText, sizeof highText, "0x%x", high);
  // MUL BX overwrites AX and DX, so each pass saves the registers it does not deliver. The first
  // returns the low word in AX and restores DX; the second saves AX, now holding that low word,
  // and leaves the high word in DX.
  EXPECT_EQ(testing::JoinListing(*listing),
            testing::WithAddresses(state,
                                   "push bx; push dx; push di; mov ax,[{I}]; mov bx,0x4; mul bx; "
                                   "mov bx,{L&}; add ax,bx; xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx; "
                                   "push bx; push ax; push di; mov ax,[{I}]; mov bx,0x4; mul bx; mov bx,") +
                highText + "; add ax,bx; xchg di,ax; mov dx,[di]; pop di; pop ax; pop bx");
}

// Every element sequence, read back by objdump. CORE(size, base) is the
// shared address computation with the subscript I.
#define CORE(size, base) "mov ax,[{I}]; mov bx," size "; mul bx; mov bx," base "; add ax,bx"

// The expected texts are joined from adjacent string literals, with CORE supplying the 13-byte
// address computation between the register saves and the final access. The symbol names stay in
// braces until the case's own state is known, because each compile lays out its own data.
TEST(OperandOperations, EveryElementSequenceReadsAsItsInstructionList) {
  using S = CompileState&;
  struct SequenceCase {
    const char* lastLine;
    const char* sequence;
    std::function<void(CompileState&)> emit;
    const char* expected;
  };
  // The high-word add keeps the flags with PUSHF and POPF around CORE, whose MUL and ADD would
  // otherwise destroy the carry that ADC needs. The store parks its value in DI with XCHG while
  // CORE uses AX, and a second XCHG puts the address in DI and the value back in AX. The size
  // operand is the element's byte count: 2 for INT, 4 for LONG, 0x51 for the strings.
  const SequenceCase cases[] = {
      {"X = A(I)", "load word into AX", [](S s) { LoadOperand(s, 0, 3); },
       "push bx; push dx; push di; " CORE("0x2", "{A}") "; xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx"},
      {"X& = L&(I)", "add word to AX, add-with-carry high word into DX", [](S s) { AddOperand(s, 1, 3); },
       "push bx; push dx; push ax; " CORE("0x4", "{L&}") "; xchg di,ax; mov ax,[di]; pop bx; add ax,bx; "
       "pop dx; pop bx; "
       "push bx; push ax; pushf; push dx; " CORE("0x4", "{L&+2}") "; xchg di,ax; mov ax,[di]; pop dx; "
       "popf; adc dx,ax; pop ax; pop bx"},
      {"L&(I) = X&", "store AX into element, store DX into high word", [](S s) { StoreOperand(s, 1, 1); },
       "push bx; push dx; xchg di,ax; " CORE("0x4", "{L&}") "; xchg di,ax; mov [di],ax; pop dx; pop bx; "
       "push bx; push ax; push dx; " CORE("0x4", "{L&+2}") "; xchg di,ax; pop dx; mov [di],dx; pop ax; "
       "pop bx"},
      {"X$ = S$(I)", "address into SI", [](S s) { AddressToSI(s, 3); },
       "push ax; push dx; push bx; " CORE("0x51", "{S$}") "; pop bx; pop dx; xchg si,ax; pop ax"},
      {"X$ = S$(I)", "address into DI", [](S s) { AddressToDI(s, 3); },
       "push ax; push dx; push bx; " CORE("0x51", "{S$}") "; pop bx; pop dx; xchg di,ax; pop ax"},
      {"X$ = S$(I)", "address into BX", [](S s) { AddressToBX(s, 3); },
       "push dx; " CORE("0x51", "{S$}") "; pop dx; xchg bx,ax"},
      {"X$ = S$(I)", "address into DX", [](S s) { AddressToDX(s, 3); },
       "push bx; push ax; " CORE("0x51", "{S$}") "; xchg dx,ax; pop ax; pop bx"},
      // A LONG subscript is used by its low word.
      {"X = A(K&)", "LONG subscript", [](S s) { LoadOperand(s, 0, 3); },
       "push bx; push dx; push di; mov ax,[{K&}]; mov bx,0x2; mul bx; mov bx,{A}; add ax,bx; "
       "xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx"},
  };
  CompileOptions options = testing::TestOptions();
  options.ExtendedMath = 1;
  for (const SequenceCase& test : cases) {
    // K& is assigned before lastLine, not after it, because the last line compiled must be the one
    // whose tokens the operation reads.
    auto result = testing::CompileLines(std::string(kArrays) + "K& = 1&\n" + test.lastLine + "\n", options);
    CompileState& state = *result.state;
    uint16_t start = state.code.CodeCounter;
    test.emit(state);
    std::vector<uint8_t> bytes(state.code.bytes.begin() + start,
                               state.code.bytes.begin() + state.code.CodeCounter);
    auto listing = testing::Disassemble(bytes);
    // This leaves the whole test at the first case, since without objdump no other case could be
    // compared either.
    if (!listing) GTEST_SKIP() << "objdump is not available";
    EXPECT_EQ(testing::JoinListing(*listing), testing::WithAddresses(state, test.expected)) << test.sequence;
  }
}

#undef CORE

// The operands are given by address and type, so no source needs compiling and the code starts at
// position 1.
TEST(OperandOperations, SignExtensionIntoCXBX) {
  auto state = std::make_unique<CompileState>();
  LoadLongToCXBX(*state, 0x0200, kIntVar);
  LoadLongToCXBX(*state, 0x0300, kLongIntVar);
  std::vector<uint8_t> bytes(state->code.bytes.begin() + 1, state->code.bytes.begin() + state->code.CodeCounter);
  // The INT part is MOV BX,[0200] and TEST BX,8000h. JE +6 passes the four-byte OR CX,FFFFh and
  // the two-byte JMP to reach XOR CX,CX; JMP +2 passes that XOR. CX thus ends as FFFF for a
  // negative value and 0 otherwise. The LONG part reads CX from 0x0302, two bytes above the low
  // word.
  EXPECT_EQ(testing::HexBytes(bytes),
            "8B 1E 00 02 F7 C3 00 80 74 06 81 C9 FF FF EB 02 31 C9 "
            "8B 1E 00 03 8B 0E 02 03");
}

TEST(OperandOperations, CallSlotAndInterrupt) {
  // The line leaves the constant 33 in token slot 3. EmitInterrupt is given that slot, not the
  // interrupt number, and 33 is 21h, hence CD 21.
  auto result = testing::CompileLines("X = 33\n");
  CompileState& state = *result.state;
  uint16_t start = state.code.CodeCounter;
  CallSlot(state, 112);
  EmitInterrupt(state, 3);
  std::vector<uint8_t> bytes(state.code.bytes.begin() + start, state.code.bytes.begin() + state.code.CodeCounter);
  EXPECT_EQ(testing::HexBytes(bytes), "FF 16 70 01 CD 21");
}

// A jump emitted at a statement's first byte is patched to land on the
// label's first code byte, backward (negative) or forward.
TEST(OperandOperations, LabelJumpsLandOnTheLabel) {
  auto result = testing::CompileLines("X = 1\nBACK:\nX = 2\n");
  CompileState& state = *result.state;
  uint16_t back = LookupSymbolText(state, "BACK:");
  // Position 0 means that the symbol was not found, so it must not be used as an index below.
  ASSERT_NE(back, 0);
  uint16_t labelPosition = state.symbols.At(back).labelPosition;
  uint16_t jumpAt = state.code.CodeCounter;
  // The last line was X = 2, so the label is put into slot 2 by hand, as the operand JumpToLabel
  // reads.
  state.tokens.Text[2] = "BACK:";
  state.tokens.Code[2] = kLabel;
  // The reference names the position of the jump's first byte, so it must be recorded with jumpAt
  // taken before the jump is emitted.
  RecordReference(state, back, jumpAt);
  JumpToLabel(state, 2);
  ResolveReferences(state);
  ASSERT_EQ(state.code.bytes[jumpAt], 0xE9);
  // The low byte comes first. The cast to int16_t turns a word such as 0xFFF4 into -12, without
  // which a backward jump would look like a long forward one.
  int16_t displacement = static_cast<int16_t>(state.code.bytes[jumpAt + 1] | state.code.bytes[jumpAt + 2] << 8);
  // The displacement counts from the end of the three-byte jump.
  EXPECT_EQ(jumpAt + 3 + displacement, labelPosition);
  EXPECT_LT(displacement, 0);
}

}  // namespace
}  // namespace tavoc
