// PrintText and NewLine as their instruction lists say, read back by
// objdump (the short jumps with the distances the emitter computed).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/runtime.h"
#include "tests/codegen/disassembly.h"

namespace tavoc {
namespace {

TEST(ScreenRoutines, InstructionListsReadAsWritten) {
  struct Case {
    const char* routine;
    std::function<void(CompileState&)> emit;
    const char* expected;
  };
  const Case cases[] = {
      {"PrintText", EmitPrintText,
       "xor bx,bx; mov bl,[0x15d]; mov dx,[0x15f]; mov cx,0x1; "
       "mov al,[di]; cmp al,0x0; je +43; "
       "mov ah,0x9; push di; int 0x10; "
       "inc dl; mov al,[0x15c]; cmp al,dl; jg +21; "
       "mov dl,0x0; inc dh; cmp dh,0x19; jb +12; "
       "mov al,0xd; mov ah,0xe; int 0x10; mov al,0xa; int 0x10; mov dh,0x18; "
       "mov ah,0x2; int 0x10; pop di; inc di; jmp -49; "
       "mov [0x15f],dx; ret"},
      {"NewLine", EmitNewLine,
       "mov bx,0x7; mov ah,0xe; mov al,0xd; int 0x10; mov bx,0x7; mov ah,0xe; mov al,0xa; int 0x10; "
       "mov dl,0x0; inc dh; cmp dh,0x18; jle +2; mov dh,0x18; mov [0x15f],dx; ret"},
  };
  for (const Case& test : cases) {
    auto state = std::make_unique<CompileState>();
    test.emit(*state);
    std::vector<uint8_t> bytes(state->code.bytes.begin() + 1,
                               state->code.bytes.begin() + state->code.CodeCounter);
    auto listing = testing::Disassemble(bytes);
    if (!listing) GTEST_SKIP() << "objdump is not available";
    EXPECT_EQ(testing::JoinListing(*listing), test.expected) << test.routine;
  }
}

}  // namespace
}  // namespace tavoc
