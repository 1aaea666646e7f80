// The code of IF, WHILE, FOR/NEXT, GOTO, GOSUB, RETURN and END, compiled
// from source lines, with the label references resolved, and read back by
// objdump. {NAME} stands for the data address of symbol NAME; the near
// jumps' displacements come from the resolved label references.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/compile_state.h"
#include "compiler/statements/control_flow.h"
#include "tests/codegen/disassembly.h"
#include "tests/codegen/program_listing.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

enum Math { Plain, Extended, Decimal };

CompileOptions OptionsFor(Math math) {
  CompileOptions options = testing::TestOptions();
  if (math == Extended) options.ExtendedMath = 1;
  if (math == Decimal) options.ExtendedMath = options.DecimalMath = 1;
  return options;
}

// {DecimalScale} is the decimal 1 after DecimalWork's 10 bytes.
std::string Expected(const CompileState& state, std::string text) {
  const std::string scale = "{DecimalScale}";
  for (size_t at = text.find(scale); at != std::string::npos; at = text.find(scale)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", state.code.DecimalScale);
    text.replace(at, scale.size(), hex);
  }
  return testing::WithAddresses(state, text);
}

struct CodeCase {
  Math math;
  const char* source;    // whole lines
  const char* expected;  // the code after the prologue
};

// Checks every case: no error, and the listing as expected.
void CheckCases(const CodeCase* begin, const CodeCase* end) {
  for (const CodeCase* test = begin; test != end; ++test) {
    auto result = testing::CompileForTest(test->source, OptionsFor(test->math));
    ASSERT_FALSE(result.terminated) << test->source;
    const CompileState& state = *result.state;
    EXPECT_EQ(state.ErrorCount, 0) << test->source;
    std::string listing = testing::ListingAfterPrologue(state);
    if (listing == "<no objdump>") GTEST_SKIP() << "objdump is not available";
    EXPECT_EQ(listing, Expected(state, test->expected)) << test->source;
  }
}

// The operand loads of each comparison kind.
#define INT_BLOCK "mov ax,[{B}]; cwd; xchg bx,ax; mov ax,[{A}]; cwd; cmp ax,bx; "
#define INT_SINGLE "mov ax,[{B}]; xchg bx,ax; mov ax,[{A}]; cmp ax,bx; "
#define LONG_LOADS \
  "mov ax,[{B&}]; mov dx,[{B&+2}]; xchg bx,ax; xchg dx,cx; mov ax,[{A&}]; mov dx,[{A&+2}]; cmp dx,cx; "
#define DECIMAL_SETUP "mov cx,0x4; add si,0x6; add di,0x6; mov ax,[si]; mov bx,[di]; cmp ax,bx; "
#define DECIMAL_LOADS "mov si,{D@}; mov di,{E@}; " DECIMAL_SETUP
#define STRING_LOADS                                                                      \
  "mov di,{A$}; mov si,{B$}; mov ah,[di]; mov al,[si]; cmp ah,al; jne +9; cmp ah,0x0; " \
  "je +4; inc di; inc si; jmp -17; "
// The decimal word steps: D moves to the next lower word, L compares it.
#define D "dec si; dec si; dec di; dec di; dec cx; "
#define L "mov ax,[si]; mov bx,[di]; cmp ax,bx; "
#define COUNT_DONE "cmp cx,0x0; "
// The body the structures run: Z = Y, 6 bytes.
#define BODY "mov ax,[{Y}]; mov [{Z}],ax"

#define BLOCK(condition) "IF " condition " THEN\nZ = Y\nENDIF\n"
#define SINGLE(condition) "IF " condition " THEN L1:\nZ = Y\nL1:\n"

// Block IF: the test falls into the then part; the JMP goes to the ENDIF.
const CodeCase kBlockIfCases[] = {
    {Plain, BLOCK("A < B"), INT_BLOCK "jl +3; jmp +6; " BODY},
    {Plain, BLOCK("A <= B"), INT_BLOCK "jle +3; jmp +6; " BODY},
    {Plain, BLOCK("A = B"), INT_BLOCK "je +3; jmp +6; " BODY},
    {Plain, BLOCK("A <> B"), INT_BLOCK "jne +3; jmp +6; " BODY},
    {Plain, BLOCK("A > B"), INT_BLOCK "jg +3; jmp +6; " BODY},
    {Plain, BLOCK("A >= B"), INT_BLOCK "jge +3; jmp +6; " BODY},
    {Extended, BLOCK("A& < B&"), LONG_LOADS "jg +6; jne +7; cmp ax,bx; jb +3; jmp +6; " BODY},
    {Extended, BLOCK("A& <= B&"), LONG_LOADS "jg +6; jne +7; cmp ax,bx; jbe +3; jmp +6; " BODY},
    {Extended, BLOCK("A& = B&"), LONG_LOADS "jne +4; cmp ax,bx; je +3; jmp +6; " BODY},
    {Extended, BLOCK("A& <> B&"), LONG_LOADS "jne +7; cmp ax,bx; jne +3; jmp +6; " BODY},
    {Extended, BLOCK("A& > B&"), LONG_LOADS "jl +6; jne +7; cmp ax,bx; ja +3; jmp +6; " BODY},
    {Extended, BLOCK("A& >= B&"), LONG_LOADS "jl +6; jne +7; cmp ax,bx; jae +3; jmp +6; " BODY},
    {Decimal, BLOCK("D@ < E@"),
     DECIMAL_LOADS "jg +28; jne +29; " D L "ja +13; jne +14; " D COUNT_DONE "jne -21; jmp +6; " BODY},
    {Decimal, BLOCK("D@ <= E@"),
     DECIMAL_LOADS "jg +30; jne +31; " D L "ja +15; jne +16; " D COUNT_DONE
                   "jne -21; jmp +3; jmp +6; " BODY},
    {Decimal, BLOCK("D@ = E@"), DECIMAL_LOADS "jne +13; " D COUNT_DONE "jne -19; jmp +3; jmp +6; " BODY},
    {Decimal, BLOCK("D@ <> E@"), DECIMAL_LOADS "jne +14; " D COUNT_DONE "jne -19; jmp +6; " BODY},
    {Decimal, BLOCK("D@ > E@"),
     DECIMAL_LOADS "jl +28; jne +29; " D L "jb +13; jne +14; " D COUNT_DONE "jne -21; jmp +6; " BODY},
    {Decimal, BLOCK("D@ >= E@"),
     DECIMAL_LOADS "jl +30; jne +31; " D L "jb +15; jne +16; " D COUNT_DONE
                   "jne -21; jmp +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ < B$"), STRING_LOADS "jl +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ <= B$"), STRING_LOADS "jle +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ = B$"), STRING_LOADS "je +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ <> B$"), STRING_LOADS "jne +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ > B$"), STRING_LOADS "jg +3; jmp +6; " BODY},
    {Plain, BLOCK("A$ >= B$"), STRING_LOADS "jge +3; jmp +6; " BODY},
};

TEST(ControlCode, BlockIfTestsFallIntoTheThenPart) {
  CheckCases(std::begin(kBlockIfCases), std::end(kBlockIfCases));
}

// Single-line IF: the JMP to the label is taken when the condition holds.
const CodeCase kSingleLineIfCases[] = {
    {Plain, SINGLE("A < B"), INT_SINGLE "jge +3; jmp +6; " BODY},
    {Plain, SINGLE("A <= B"), INT_SINGLE "jg +3; jmp +6; " BODY},
    {Plain, SINGLE("A = B"), INT_SINGLE "jne +3; jmp +6; " BODY},
    {Plain, SINGLE("A <> B"), INT_SINGLE "je +3; jmp +6; " BODY},
    {Plain, SINGLE("A > B"), INT_SINGLE "jle +3; jmp +6; " BODY},
    {Plain, SINGLE("A >= B"), INT_SINGLE "jl +3; jmp +6; " BODY},
    {Extended, SINGLE("A& < B&"), LONG_LOADS "jg +9; jne +4; cmp ax,bx; jae +3; jmp +6; " BODY},
    {Extended, SINGLE("A& <= B&"), LONG_LOADS "jg +9; jne +4; cmp ax,bx; ja +3; jmp +6; " BODY},
    {Extended, SINGLE("A& = B&"), LONG_LOADS "jne +7; cmp ax,bx; jne +3; jmp +6; " BODY},
    {Extended, SINGLE("A& <> B&"), LONG_LOADS "jne +4; cmp ax,bx; je +3; jmp +6; " BODY},
    {Extended, SINGLE("A& > B&"), LONG_LOADS "jl +9; jne +4; cmp ax,bx; jbe +3; jmp +6; " BODY},
    {Extended, SINGLE("A& >= B&"), LONG_LOADS "jl +9; jne +4; cmp ax,bx; jb +3; jmp +6; " BODY},
    {Decimal, SINGLE("D@ < E@"),
     DECIMAL_LOADS "jg +33; jne +28; " D L "ja +18; jne +13; " D COUNT_DONE
                   "jne -21; jmp +3; jmp +6; " BODY},
    {Decimal, SINGLE("D@ <= E@"),
     DECIMAL_LOADS "jg +33; jne +28; " D L "ja +18; jne +13; " D COUNT_DONE
                   "jne -21; jmp +0; jmp +6; " BODY},
    {Decimal, SINGLE("D@ = E@"), DECIMAL_LOADS "jne +14; " D COUNT_DONE "jne -19; jmp +6; " BODY},
    {Decimal, SINGLE("D@ <> E@"), DECIMAL_LOADS "jne +13; " D COUNT_DONE "jne -19; je +3; jmp +6; " BODY},
    {Decimal, SINGLE("D@ > E@"),
     DECIMAL_LOADS "jl +33; jne +28; " D L "jb +18; jne +13; " D COUNT_DONE
                   "jne -21; jmp +3; jmp +6; " BODY},
    {Decimal, SINGLE("D@ >= E@"),
     DECIMAL_LOADS "jl +33; jne +28; " D L "jb +18; jne +13; " D COUNT_DONE
                   "jne -21; jmp +0; jmp +6; " BODY},
    {Plain, SINGLE("A$ < B$"), STRING_LOADS "jge +3; jmp +6; " BODY},
    {Plain, SINGLE("A$ <= B$"), STRING_LOADS "jg +3; jmp +6; " BODY},
    {Plain, SINGLE("A$ = B$"), STRING_LOADS "jne +3; jmp +6; " BODY},
    {Plain, SINGLE("A$ <> B$"), STRING_LOADS "je +3; jmp +6; " BODY},
    {Plain, SINGLE("A$ > B$"), STRING_LOADS "jle +3; jmp +6; " BODY},
    {Plain, SINGLE("A$ >= B$"), STRING_LOADS "jl +3; jmp +6; " BODY},
    // Mixed operands: a string constant, an integer constant against a decimal.
    {Plain, SINGLE("A$ = \"AB\""),
     "mov di,{A$}; mov si,{\"AB\"}; mov ah,[di]; mov al,[si]; cmp ah,al; jne +9; cmp ah,0x0; "
     "je +4; inc di; inc si; jmp -17; jne +3; jmp +6; " BODY},
    {Decimal, SINGLE("X@ = 1"),
     "mov si,{X@}; push si; mov ax,[{1}]; cwd; mov si,0x115; call [0x1b2]; mov di,si; pop si; " DECIMAL_SETUP
     "jne +14; " D COUNT_DONE "jne -19; jmp +6; " BODY},
    {Decimal, SINGLE("A = E@"),
     "mov ax,[{A}]; cwd; mov si,0x10b; call [0x1b2]; mov di,{E@}; " DECIMAL_SETUP
     "jne +14; " D COUNT_DONE "jne -19; jmp +6; " BODY},
    {Extended, SINGLE("A& >= 100000&"),
     "mov ax,[{100000&}]; mov dx,[{100000&+2}]; xchg bx,ax; xchg dx,cx; mov ax,[{A&}]; "
     "mov dx,[{A&+2}]; cmp dx,cx; jl +9; jne +4; cmp ax,bx; jb +3; jmp +6; " BODY},
    {Extended, SINGLE("A < B&"),
     "mov ax,[{B&}]; mov dx,[{B&+2}]; xchg bx,ax; xchg dx,cx; mov ax,[{A}]; cwd; cmp dx,cx; "
     "jg +9; jne +4; cmp ax,bx; jae +3; jmp +6; " BODY},
};

TEST(ControlCode, SingleLineIfTestsJumpWhenTheConditionHolds) {
  CheckCases(std::begin(kSingleLineIfCases), std::end(kSingleLineIfCases));
}

// The two label jumps of a single-line IF sit after the test; their
// references are moved onto them, backward and forward.
const CodeCase kIfJumpCases[] = {
    // With ELSE: the then label right after the else jump, the else label after the body.
    {Plain, "IF A < B THEN L1: ELSE L2:\nL1:\nZ = Y\nL2:\n", INT_SINGLE "jge +3; jmp +3; jmp +6; " BODY},
    // Backward: both labels before the line.
    {Plain, "L1:\nZ = Y\nIF A < B THEN L1:\n", BODY "; " INT_SINGLE "jge +3; jmp -21"},
    {Plain, "L1:\nZ = Y\nL2:\nIF A <> B THEN L1: ELSE L2:\n", BODY "; " INT_SINGLE "je +3; jmp -21; jmp -18"},
    // A label on the IF line itself.
    {Plain, "L1: IF A < B THEN L1:\n", INT_SINGLE "jge +3; jmp -15"},
    // Array elements as operands: the references still land on the jumps.
    {Plain, "DIM R(5)\nIF R(I) < B THEN L1:\nZ = Y\nL1:\n",
     "mov ax,[{B}]; xchg bx,ax; push bx; push dx; push di; mov ax,[{I}]; mov bx,0x2; mul bx; "
     "mov bx,{R}; add ax,bx; xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx; cmp ax,bx; jge +3; "
     "jmp +6; " BODY},
};

TEST(ControlCode, SingleLineIfJumpsLandOnTheirLabels) {
  CheckCases(std::begin(kIfJumpCases), std::end(kIfJumpCases));
}

// Block ELSE and ENDIF, and WHILE/WEND.
const CodeCase kBlockCases[] = {
    // IF ... ELSE ... ENDIF: the then part ends with a JMP to the ENDIF, the
    // else part starts right after it.
    {Plain, "IF A < B THEN\nZ = Y\nELSE\nY = Z\nENDIF\n",
     INT_BLOCK "jl +3; jmp +9; " BODY "; jmp +6; mov ax,[{Z}]; mov [{Y}],ax"},
    // IF directly followed by ENDIF: one test, one JMP to the ENDIF position.
    {Plain, "IF A < B THEN\nENDIF\n", INT_BLOCK "jl +3; jmp +0"},
    // Nested: the inner ENDIF closes the inner IF.
    {Plain, "IF A < B THEN\nIF A > B THEN\nZ = Y\nENDIF\nENDIF\n",
     INT_BLOCK "jl +3; jmp +23; " INT_BLOCK "jg +3; jmp +6; " BODY},
    // WHILE: the test at #0C, the JMP to #0D after WEND's jump back.
    {Plain, "WHILE A < B\nZ = Y\nWEND\n", INT_BLOCK "jl +3; jmp +9; " BODY "; jmp -26"},
    {Extended, "WHILE A& >= B&\nZ = Y\nWEND\n",
     LONG_LOADS "jl +6; jne +7; cmp ax,bx; jae +3; jmp +9; " BODY "; jmp -40"},
    {Plain, "WHILE A$ <> B$\nZ = Y\nWEND\n", STRING_LOADS "jne +3; jmp +9; " BODY "; jmp -37"},
    {Decimal, "WHILE D@ > E@\nZ = Y\nWEND\n",
     DECIMAL_LOADS "jl +28; jne +29; " D L "jb +13; jne +14; " D COUNT_DONE "jne -21; jmp +9; " BODY
                   "; jmp -63"},
    // An integer left with a decimal right is a long comparison with the
    // decimal truncated by DecimalToInt.
    {Decimal, "WHILE I < 2.5\nZ = Y\nWEND\n",
     "mov si,{2.5}; mov di,0x1; call [0x1b0]; xchg bx,ax; xchg dx,cx; mov ax,[{I}]; cwd; cmp dx,cx; "
     "jg +6; jne +7; cmp ax,bx; jb +3; jmp +9; " BODY "; jmp -40"},
    // WEND inside an open IF closes the WHILE.
    {Plain, "WHILE A = B\nIF A < B THEN\nWEND\nENDIF\n",
     INT_BLOCK "je +3; jmp +20; " INT_BLOCK "jl +3; jmp +3; jmp -37"},
};

TEST(ControlCode, BlockElseEndifAndWhileLoops) {
  CheckCases(std::begin(kBlockCases), std::end(kBlockCases));
}

// FOR lines and the NEXT increment-and-test of each type. The loop goes on
// while the new value is not above the limit as a signed number; an INT or
// LONG increment that wraps past the largest value ends it.
const CodeCase kForNextCases[] = {
    {Plain, "FOR I = 1 TO 10\nNEXT I\n",
     "mov ax,[{1}]; mov [{I}],ax; "
     "mov ax,[{I}]; mov bx,[{10}]; inc ax; mov [{I}],ax; jo +7; cmp bx,ax; jl +3; jmp -20"},
    {Plain, "FOR I = J TO K\nZ = Y\nNEXT I\n",
     "mov ax,[{J}]; mov [{I}],ax; " BODY "; "
     "mov ax,[{I}]; mov bx,[{K}]; inc ax; mov [{I}],ax; jo +7; cmp bx,ax; jl +3; jmp -26"},
    {Extended, "FOR I& = 1 TO 10&\nNEXT I&\n",
     "mov ax,[{1}]; cwd; mov [{I&}],ax; mov [{I&+2}],dx; "
     "mov ax,[{I&}]; mov dx,[{I&+2}]; mov bx,[{10&}]; mov cx,[{10&+2}]; add ax,0x1; jae +1; "
     "inc dx; mov [{I&}],ax; mov [{I&+2}],dx; cmp dx,0x8000; jne +4; or ax,ax; je +13; "
     "cmp cx,dx; jl +9; jne +4; cmp bx,ax; jb +3; jmp -51"},
    {Decimal, "FOR X@ = 0 TO 2.5\nNEXT X@\n",
     "mov ax,[{0}]; cwd; mov si,{DecimalWork}; call [0x1b2]; cld; mov di,{X@}; mov cx,0x4; "
     "rep movs es:[di],ds:[si]; "
     "mov si,{X@}; mov di,{DecimalScale}; mov bx,{X@}; call [0x196]; mov di,{X@}; mov si,{2.5}; "
     "mov cx,0x4; add si,0x6; add di,0x6; mov ax,[si]; mov bx,[di]; cmp ax,bx; jl +33; jg +28; " D
     "mov ax,[si]; mov bx,[di]; cmp ax,bx; jb +18; ja +13; " D COUNT_DONE "je +2; jmp -23; jmp -69"},
    {Decimal, "FOR X@ = E@ TO F@\nNEXT X@\n",
     "mov si,{E@}; cld; mov di,{X@}; mov cx,0x4; rep movs es:[di],ds:[si]; "
     "mov si,{X@}; mov di,{DecimalScale}; mov bx,{X@}; call [0x196]; mov di,{X@}; mov si,{F@}; "
     "mov cx,0x4; add si,0x6; add di,0x6; mov ax,[si]; mov bx,[di]; cmp ax,bx; jl +33; jg +28; " D
     "mov ax,[si]; mov bx,[di]; cmp ax,bx; jb +18; ja +13; " D COUNT_DONE "je +2; jmp -23; jmp -69"},
    // Start values of other types: a long start's low word, a decimal start
    // through DecimalToInt.
    {Decimal, "FOR I = E@ TO 3\nNEXT I\n",
     "mov si,{E@}; mov di,0x0; call [0x1b0]; mov [{I}],ax; "
     "mov ax,[{I}]; mov bx,[{3}]; inc ax; mov [{I}],ax; jo +7; cmp bx,ax; jl +3; jmp -20"},
    {Extended, "FOR I& = J TO M&\nNEXT I&\n",
     "mov ax,[{J}]; cwd; mov [{I&}],ax; mov [{I&+2}],dx; "
     "mov ax,[{I&}]; mov dx,[{I&+2}]; mov bx,[{M&}]; mov cx,[{M&+2}]; add ax,0x1; jae +1; "
     "inc dx; mov [{I&}],ax; mov [{I&+2}],dx; cmp dx,0x8000; jne +4; or ax,ax; je +13; "
     "cmp cx,dx; jl +9; jne +4; cmp bx,ax; jb +3; jmp -51"},
    // NEXT closing loops out of order: each jumps back to its own label.
    {Plain, "FOR I = 1 TO 2\nFOR J = 1 TO 2\nNEXT I\nNEXT J\n",
     "mov ax,[{1}]; mov [{I}],ax; mov ax,[{1}]; mov [{J}],ax; "
     "mov ax,[{I}]; mov bx,[{2}]; inc ax; mov [{I}],ax; jo +7; cmp bx,ax; jl +3; jmp -26; "
     "mov ax,[{J}]; mov bx,[{2}]; inc ax; mov [{J}],ax; jo +7; cmp bx,ax; jl +3; jmp -40"},
};

TEST(ControlCode, ForLinesAndNextIncrementAndTest) {
  CheckCases(std::begin(kForNextCases), std::end(kForNextCases));
}

// GOTO, GOSUB, RETURN, END: the jumps are the first byte of their line.
const CodeCase kJumpCases[] = {
    {Plain, "GOTO L1:\nZ = Y\nL1:\n", "jmp +6; " BODY},
    {Plain, "L1:\nZ = Y\nGOTO L1:\n", BODY "; jmp -9"},
    {Plain, "GOSUB S1:\nEND\nS1:\nRETURN\n", "call +5; mov ax,0x4c00; int 0x21; ret"},
    {Plain, "END 3\n", "mov ax,[{3}]; mov ah,0x4c; int 0x21"},
    {Extended, "END L&\n", "mov ax,[{L&}]; mov ah,0x4c; int 0x21"},
    {Plain, "END\n", "mov ax,0x4c00; int 0x21"},
};

TEST(ControlCode, GotoGosubReturnAndEnd) {
  CheckCases(std::begin(kJumpCases), std::end(kJumpCases));
}

// The same displacements as raw bytes: E9 and the little-endian word.
TEST(ControlCode, NearJumpBytesAreLittleEndianDisplacements) {
  auto result = testing::CompileForTest("L1:\nGOTO L2:\nZ = Y\nL2:\nGOTO L1:\n");
  const CompileState& state = *result.state;
  ASSERT_EQ(state.ErrorCount, 0);
  std::vector<uint8_t> code = testing::CodeAfterPrologue(state);
  ASSERT_EQ(code.size(), 12u);
  EXPECT_EQ(testing::HexBytes({code.begin(), code.begin() + 3}), "E9 06 00");
  EXPECT_EQ(testing::HexBytes({code.begin() + 9, code.end()}), "E9 F4 FF");
}

// The machine code bytes of one line of each comparison kind and of the
// NEXT tests, against the instruction encodings (objdump reads several
// register forms the same way, so the listing alone would not tell them
// apart). {NAME} and {NAME+2} stand for the little-endian address bytes.
std::string BytesWithAddresses(CompileState& state, std::string text) {
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{')) {
    size_t close = text.find('}', open);
    std::string name = text.substr(open + 1, close - open - 1);
    int offset = 0;
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "+2") == 0) {
      offset = 2;
      name.resize(name.size() - 2);
    }
    uint16_t position = LookupSymbolText(state, name);
    uint16_t address = position == 0 ? 0xFFFF : static_cast<uint16_t>(state.symbols.At(position).value + offset);
    char bytes[8];
    std::snprintf(bytes, sizeof bytes, "%02X %02X", address & 0xFF, address >> 8);
    text.replace(open, close - open + 1, bytes);
  }
  return text;
}

TEST(ControlCode, EncodingsOfTheTestsByteByByte) {
  struct ByteCase {
    Math math;
    const char* source;
    const char* bytes;  // the code after the prologue
  };
  const ByteCase cases[] = {
      // Long single-line IF <: xchg dx,cx 87 CA, cmp dx,cx 39 CA, cmp ax,bx 39 D8.
      {Extended, "IF A& < B& THEN L1:\nL1:\n",
       "A1 {B&} 8B 16 {B&+2} 87 C3 87 CA A1 {A&} 8B 16 {A&+2} 39 CA 7F 09 75 04 39 D8 73 03 E9 00 00"},
      // Integer block IF >=: cwd 99.
      {Plain, "IF A >= B THEN\nENDIF\n", "A1 {B} 99 87 C3 A1 {A} 99 39 D8 7D 03 E9 00 00"},
      // String block IF =: the byte loop ends with EB EF.
      {Plain, "IF A$ = B$ THEN\nENDIF\n",
       "BF {A$} BE {B$} 8A 25 8A 04 38 C4 75 09 80 FC 00 74 04 47 46 EB EF 74 03 E9 00 00"},
      // Decimal block IF <=: cmp cx,0 as 81 F9 00 00.
      {Decimal, "IF D@ <= E@ THEN\nENDIF\n",
       "BE {D@} BF {E@} B9 04 00 83 C6 06 83 C7 06 8B 04 8B 1D 39 D8 7F 1E 75 1F 4E 4E 4F 4F 49 "
       "8B 04 8B 1D 39 D8 77 0F 75 10 4E 4E 4F 4F 49 81 F9 00 00 75 EB EB 03 E9 00 00"},
      // INT NEXT: inc ax 40, jo 70, cmp bx,ax 39 C3, jl 7C.
      {Plain, "FOR I = 1 TO 9\nNEXT I\n",
       "A1 {1} A3 {I} A1 {I} 8B 1E {9} 40 A3 {I} 70 07 39 C3 7C 03 E9 EC FF"},
      // LONG NEXT: add ax,1 05 01 00, cmp dx,8000h 81 FA 00 80, or ax,ax 09 C0, cmp cx,dx 39 D1.
      {Extended, "FOR I& = 1& TO 9&\nNEXT I&\n",
       "A1 {1&} 8B 16 {1&+2} A3 {I&} 89 16 {I&+2} A1 {I&} 8B 16 {I&+2} 8B 1E {9&} 8B 0E {9&+2} "
       "05 01 00 73 01 42 A3 {I&} 89 16 {I&+2} 81 FA 00 80 75 04 09 C0 74 0D 39 D1 7C 09 75 04 "
       "39 C3 72 03 E9 CD FF"},
  };
  for (const ByteCase& test : cases) {
    auto result = testing::CompileForTest(test.source, OptionsFor(test.math));
    CompileState& state = *result.state;
    ASSERT_EQ(state.ErrorCount, 0) << test.source;
    EXPECT_EQ(testing::HexBytes(testing::CodeAfterPrologue(state)), BytesWithAddresses(state, test.bytes))
        << test.source;
  }
}

// With debugging information the code of a line starts with a NOP (except
// ELSE and ENDIF lines), and a label defined at the start of a line is
// placed on it. The compiled program also starts with an INT 3. So a label
// moves by the INT 3 and the NOPs emitted before its position: a label left
// where it is counts the NOP of its own line when that precedes it, a label
// put on its line's NOP does not.
TEST(ControlCode, CompilerLabelsFollowTheDebugNopRules) {
  const char* source =
      "A = 1\nFOR I = 1 TO 3\nWHILE A < B\nIF A < B THEN\nELSE\nENDIF\nWEND\nNEXT I\n"
      "L9:\nGOTO L9:\n";
  CompileOptions debug = testing::TestOptions();
  debug.DebugInfo = 1;
  auto plain = testing::CompileForTest(source, testing::LinesOnly());
  auto withNops = testing::CompileForTest(source, testing::LinesOnly(debug));
  // INT 3 and the NOPs of the lines 1-4 and 7-10.
  EXPECT_EQ(withNops.state->code.CodeCounter, plain.state->code.CodeCounter + 1 + 8);
  struct Moved {
    const char* label;
    int shift;  // label position with the option minus without
  };
  const Moved labels[] = {
      {"#2", 1 + 2},     // after the FOR line's NOP and code: never moved
      {"#0C3", 1 + 2},   // the WHILE label starts line 3: onto its NOP
      {"#0A4", 1 + 4},   // block IF exit labels on the ELSE and ENDIF lines, which have no NOP
      {"#0B4", 1 + 4},
      {"#0D3", 1 + 5},   // the WHILE exit, inside the WEND line's code, after its NOP
      {"L9:", 1 + 6},    // a source label: onto its line's NOP
  };
  for (const Moved& moved : labels) {
    uint16_t p = LookupSymbolText(*plain.state, moved.label);
    uint16_t d = LookupSymbolText(*withNops.state, moved.label);
    ASSERT_NE(p, 0) << moved.label;
    ASSERT_NE(d, 0) << moved.label;
    int shift = withNops.state->symbols.At(d).labelPosition - plain.state->symbols.At(p).labelPosition;
    EXPECT_EQ(shift, moved.shift) << moved.label;
  }
}

// The placement rules themselves, on the labels the generators make, without
// waiting for the line NOPs: with the option a label is put one byte before
// the current position (on the line's NOP) or left where it is, by its name
// and by whether it was referenced before it was defined.
TEST(ControlCode, CompilerLabelPlacementByName) {
  struct Placement {
    const char* label;
    bool referencedFirst;  // a jump to it precedes its definition
    int debugOffset;       // position with the option minus the current position
  };
  const Placement placements[] = {
      {"#7", false, 0},     // FOR loop label: after the FOR line's code
      {"#0C7", false, -1},  // WHILE label, first seen at the start of its line
      {"#0A7", true, 0},    // block IF exit labels: ELSE and ENDIF lines have no NOP
      {"#0B7", true, 0},
      {"#0D7", true, 0},    // WHILE exit: in the middle of the WEND line's code
  };
  for (uint16_t debug : {0, 1}) {
    CompileOptions options = testing::TestOptions();
    options.DebugInfo = debug;
    auto result = testing::CompileForTest("A = 1\n", testing::LinesOnly(options));
    CompileState& state = *result.state;
    for (const Placement& placement : placements) {
      if (placement.referencedFirst) JumpToCompilerLabel(state, placement.label);
      uint16_t here = state.code.CodeCounter;
      DefineCompilerLabel(state, placement.label);
      uint16_t position = LookupSymbolText(state, placement.label);
      ASSERT_NE(position, 0) << placement.label;
      int expected = here + (debug ? placement.debugOffset : 0);
      EXPECT_EQ(state.symbols.At(position).labelPosition, expected)
          << placement.label << " with DebugInfo " << debug;
    }
  }
}

}  // namespace
}  // namespace tavoc
