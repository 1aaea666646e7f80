// The byte emitter's two targets, the code limit (E030) and the local
// labels' short-jump distances.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "compiler/codegen/emitter.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "tests/codegen/disassembly.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so no test sees another's bytes. A new state
// has CodeCounter at 1, which is why the tests read code from bytes.begin() + 1.
struct EmitterTest : ::testing::Test {
  std::unique_ptr<CompileState> state = std::make_unique<CompileState>();
};

// Position 64999 is the last byte kept; the next one ends the compile.
TEST_F(EmitterTest, CodeLimitStopsAtTheByteThatWouldBePosition65000) {
  // Moving the counter by hand reaches the limit without emitting the bytes before it.
  state->code.CodeCounter = 64999;
  EmitByte(*state, 0xAA);
  EXPECT_EQ(state->code.bytes[64999], 0xAA);
  EXPECT_EQ(state->code.CodeCounter, 65000);
  try {
    EmitByte(*state, 0xBB);
    FAIL() << "no stop at the code limit";
  } catch (const CompileTerminated& stop) {
    EXPECT_EQ(stop.exitCode, 255);
  }
  // The refused byte must not have been stored before the stop.
  EXPECT_EQ(state->code.bytes[65000], 0x00);
  ASSERT_FALSE(state->diagnostics.Transcript.empty());
  EXPECT_EQ(state->diagnostics.Transcript.back(), "00000 ** E030 ** Code Segment Memory Exhausted ");
}

TEST_F(EmitterTest, DataTargetFillsConsecutiveAddressesAndLeavesCodeAlone) {
  state->data.DataTop = 0x0200;
  state->code.EmitToData = true;
  Emit(*state, Op("mov ax,[a16]"), 0x1234);
  Emit(*state, Op("ret"));
  EXPECT_EQ(state->data.DataTop, 0x0204);
  EXPECT_EQ(state->code.CodeCounter, 1);
  // The opcode A1 lies at 0x0200 and the operand 0x1234 follows low byte first, so the word here
  // is 0x34A1 and 0x12 comes at 0x0202. RET's C3 is the fourth byte, hence DataTop 0x0204.
  EXPECT_EQ(state->data.Word(0x0200), 0x34A1);
  EXPECT_EQ(state->data.Byte(0x0202), 0x12);
  EXPECT_EQ(state->data.Byte(0x0203), 0xC3);
}

TEST_F(EmitterTest, PrologueSavesTheCursor) {
  EmitPrologue(*state);
  std::vector<uint8_t> bytes(state->code.bytes.begin() + 1, state->code.bytes.begin() + 11);
  // XOR BX,BX, MOV AH,3 and INT 10h, with which the BIOS returns page 0's cursor position in DX,
  // then MOV [015F],DX.
  EXPECT_EQ(testing::HexBytes(bytes), "33 DB B4 03 CD 10 89 16 5F 01");
  EXPECT_EQ(state->code.CodeCounter, 11);
}

// A forward jump over `distance` bytes of nops, and a backward one.
void ForwardJump(CompileState& state, int distance) {
  Assembler a(state);
  Label target = a.NewLabel();
  a.Jump(Op("jmp r8"), target);
  // CLD is one byte and a short jump counts from the byte after itself, so the number of fillers
  // is the displacement.
  for (int i = 0; i < distance; ++i) a(Op("cld"));
  a.Bind(target);
}

void BackwardJump(CompileState& state, int distance) {
  Assembler a(state);
  Label target = a.NewLabel();
  a.Bind(target);
  // The jump's own two bytes count toward a backward distance: 128 is 126 fillers plus the jump.
  for (int i = 0; i < distance - 2; ++i) a(Op("cld"));
  a.Jump(Op("jne r8"), target);
}

TEST_F(EmitterTest, ShortJumpsReachTheirLimitsAndNoFurther) {
  ForwardJump(*state, 127);
  EXPECT_EQ(state->code.bytes[2], 0x7F);
  uint16_t backwardAt = state->code.CodeCounter;
  BackwardJump(*state, 128);
  // The opcode follows the 126 fillers at backwardAt + 126, its displacement one byte later.
  EXPECT_EQ(state->code.bytes[backwardAt + 127], 0x80);  // -128
  EXPECT_THROW(ForwardJump(*state, 128), std::logic_error);
  EXPECT_THROW(BackwardJump(*state, 129), std::logic_error);
}

TEST_F(EmitterTest, LabelsPatchEveryWaitingJump) {
  {
    Assembler a(*state);
    Label done = a.NewLabel();
    a.Jump(Op("je r8"), done);
    a(Op("inc ax"));
    a.Jump(Op("jmp r8"), done);
    a(Op("dec ax"));
    a.Bind(done);
  }
  std::vector<uint8_t> bytes(state->code.bytes.begin() + 1,
                             state->code.bytes.begin() + state->code.CodeCounter);
  // The code starts at 1 and `done` is 7. JE ends before 3, giving 7 - 3 = 4; JMP ends before 6,
  // giving 7 - 6 = 1.
  EXPECT_EQ(testing::HexBytes(bytes), "74 04 40 EB 01 48");
}

// Near calls and jumps to local labels take 16-bit displacements, backward
// to a subroutine emitted before and forward past 127 bytes.
TEST_F(EmitterTest, NearCallsAndJumpsReachLocalLabels) {
  {
    Assembler a(*state);
    Label subroutine = a.NewLabel();
    Label far = a.NewLabel();
    a.Bind(subroutine);
    a(Op("ret"));
    a.Jump(Op("call r16"), subroutine);
    a.Jump(Op("jmp r16"), far);
    for (int i = 0; i < 200; ++i) a(Op("cld"));
    a.Bind(far);
  }
  std::vector<uint8_t> bytes(state->code.bytes.begin() + 1, state->code.bytes.begin() + 8);
  // RET is at 1 and the call ends before 5, so 1 - 5 = -4, stored as FC FF.
  EXPECT_EQ(testing::HexBytes(bytes), "C3 E8 FC FF E9 C8 00");  // call -4, jmp +200
  EXPECT_EQ(state->code.CodeCounter, 1 + 7 + 200);
}

// A whole compile past the limit: every line adds 13 bytes.
TEST(EmitterCompile, ProgramPastTheCodeLimitEndsWithE030) {
  std::string source;
  // 5100 lines of 13 bytes make 66300, past the limit of 65000.
  for (int i = 0; i < 5100; ++i) source += "A = B + C\n";
  auto result = testing::CompileForTest(source);
  EXPECT_TRUE(result.terminated);
  EXPECT_EQ(result.exitCode, 255);
  ASSERT_FALSE(result.Messages().empty());
  EXPECT_NE(result.Messages().back().find("** E030 ** Code Segment Memory Exhausted "), std::string::npos);
}

}  // namespace
}  // namespace tavoc
