// The code of assignment, arithmetic, ABS, PRINT, LPRINT and the cursor
// statements, compiled from source lines and read back by objdump. {NAME}
// stands for the data address of symbol NAME.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/runtime.h"
#include "tests/codegen/disassembly.h"
#include "tests/codegen/program_listing.h"

namespace tavoc {
namespace {

// Selects the compile options of a case through OptionsFor. The modes nest: Extended turns on
// extended math, and Decimal turns on extended math together with decimal math.
enum Math { Plain, Extended, Decimal };

// One row of kCases. The rows fill the members by position, so reordering them here means
// reordering every row.
struct CodeCase {
  Math math;
  // One or more source lines with a newline between them; the array rows put DIM first so that the
  // next line can index the array.
  const char* source;
  // Instructions joined by "; ", with jump distances counted in bytes from the end of the jump. In
  // the INT division, je +9 skips cmp (3), jne (2), neg (2) and jmp (2) and lands on xor ax,ax,
  // which gives the 0 for a zero divisor; jne +8 skips neg, jmp, xor and jmp, 2 bytes each, and
  // lands on cwd. A change in the length of one instruction therefore also changes the distance of
  // each jump across it.
  const char* expected;
};

// The long copy loop of concatenation, with the second source step.
#define COPY_LOOP(step, toEnd, toEndSecond, back)                                        \
  "xor dx,dx; xor cx,cx; mov al,[si]; cmp al,0x0; je +12; cmp dx,0x50; jae " toEnd     \
  "; inc dx; mov [di],al; inc si; inc di; jmp -18; cmp cx,0x1; jge " toEndSecond         \
  "; mov cx,0x1; " step "; jmp " back "; xor ax,ax; mov [di],al"

// Some rows share a memory layout. LOCATE puts the column in DL and the row in DH and stores DX at
// 0x15f, low byte first, so POS reads 0x15f and CSRLIN reads 0x160; moving that word changes all
// three and CLS. An array element lies at the base plus the index times the element size, 2 for
// INT and 0x51 (81) for a string, so A(5) is 10 bytes past A. A constant straight after an operand
// is added with its own sign: A = B -5 adds the stored -5.
const CodeCase kCases[] = {
    // INT arithmetic: the right operand in CX, the left in AX.
    {Plain, "A = B + C", "mov ax,[{C}]; mov cx,ax; mov ax,[{B}]; add ax,cx; mov [{A}],ax"},
    {Plain, "A = B - C", "mov ax,[{C}]; mov cx,ax; mov ax,[{B}]; sub ax,cx; mov [{A}],ax"},
    {Plain, "A = B * C", "mov ax,[{C}]; mov cx,ax; mov ax,[{B}]; mul cx; mov [{A}],ax"},
    // The division that never faults: 0 for a zero divisor, negation for -1.
    {Plain, "A = B / C",
     "mov ax,[{C}]; mov cx,ax; mov ax,[{B}]; test cx,cx; je +9; cmp cx,0xffff; jne +8; "
     "neg ax; jmp +7; xor ax,ax; jmp +3; cwd; idiv cx; mov [{A}],ax"},
    {Plain, "A = - B", "mov ax,[{B}]; neg ax; mov [{A}],ax"},
    {Extended, "A = B + L&", "mov ax,[{L&}]; mov cx,ax; mov ax,[{B}]; add ax,cx; mov [{A}],ax"},
    // Concatenation, and the target as the second source through the scratch area.
    {Plain, "A$ = B$ + C$",
     "mov di,{A$}; mov si,{B$}; mov bx,{C$}; mov bp,bx; " COPY_LOOP("mov si,bp", "+19", "+7", "-30")},
    {Plain, "A$ = B$ + A$",
     "mov si,{A$}; mov di,0x10b; mov al,[si]; mov [di],al; cmp al,0x0; je +4; inc si; inc di; "
     "jmp -12; mov di,{A$}; mov si,{B$}; " COPY_LOOP("mov si,0x10b", "+20", "+8", "-31")},
    // LONG results.
    {Extended, "L& = A * B",
     "mov ax,[{A}]; cwd; xchg bx,ax; xchg cx,dx; mov ax,[{B}]; cwd; call [0x172]; "
     "mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "L& = A + M&",
     "mov ax,[{A}]; cwd; add ax,[{M&}]; adc dx,[{M&+2}]; mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "L& = M& + A",
     "mov ax,[{M&}]; mov dx,[{M&+2}]; xchg bx,ax; xchg dx,cx; mov ax,[{A}]; cwd; add ax,bx; "
     "adc dx,cx; mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "L& = A - B",
     "mov ax,[{B}]; cwd; mov bx,ax; mov cx,dx; mov ax,[{A}]; cwd; sub ax,bx; sbb dx,cx; "
     "mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "L& = A / B",
     "mov ax,[{B}]; cwd; xchg bx,ax; xchg cx,dx; mov ax,[{A}]; cwd; call [0x174]; "
     "mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "L& = - M&",
     "mov ax,[{M&}]; mov dx,[{M&+2}]; neg ax; jae +1; inc dx; neg dx; mov [{L&}],ax; "
     "mov [{L&+2}],dx"},
    // DECIMAL results: integers through the two temporaries.
    {Decimal, "D@ = 3 / 2",
     "mov ax,[{3}]; cwd; mov si,0x10b; call [0x1b2]; push si; mov ax,[{2}]; cwd; mov si,0x115; "
     "call [0x1b2]; mov di,si; pop si; mov bx,{D@}; xchg bp,bx; call [0x1a6]"},
    {Decimal, "D@ = E@ + F@", "mov si,{E@}; mov di,{F@}; mov bx,{D@}; call [0x196]"},
    {Decimal, "D@ = E@ - F@", "mov si,{E@}; mov di,{F@}; mov bx,{D@}; call [0x198]"},
    {Decimal, "D@ = E@ * F@", "mov si,{E@}; mov di,{F@}; mov bx,{D@}; xchg bp,bx; call [0x1a4]"},
    {Decimal, "D@ = - E@", "mov si,{E@}; mov di,{D@}; call [0x1a2]"},
    {Decimal, "D@ = - A", "mov ax,[{A}]; cwd; mov si,0x10b; call [0x1b2]; mov di,{D@}; call [0x1a2]"},
    {Decimal, "A = E@ + B",
     "mov ax,[{B}]; mov cx,ax; mov si,{E@}; mov di,0x0; call [0x1b0]; add ax,cx; mov [{A}],ax"},
    // Assignments.
    {Plain, "A = B", "mov ax,[{B}]; mov [{A}],ax"},
    {Plain, "A = B -5", "mov ax,[{-5}]; mov cx,ax; mov ax,[{B}]; add ax,cx; mov [{A}],ax"},
    {Plain, "A = B 5", "mov ax,[{5}]; mov cx,ax; mov ax,[{B}]; add ax,cx; mov [{A}],ax"},
    {Plain, "A$ = B$", "cld; mov cx,0x51; mov si,{B$}; mov di,{A$}; rep movs es:[di],ds:[si]"},
    {Extended, "L& = A", "mov ax,[{A}]; cwd; mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "A = L&", "mov ax,[{L&}]; mov [{A}],ax"},
    {Extended, "L& = M& 5",
     "mov ax,[{5}]; cwd; add ax,[{M&}]; adc dx,[{M&+2}]; mov [{L&}],ax; mov [{L&+2}],dx"},
    {Decimal, "D@ = A",
     "mov ax,[{A}]; cwd; mov si,{DecimalWork}; call [0x1b2]; cld; mov di,{D@}; mov cx,0x4; "
     "rep movs es:[di],ds:[si]"},
    {Decimal, "D@ = E@", "mov si,{E@}; cld; mov di,{D@}; mov cx,0x4; rep movs es:[di],ds:[si]"},
    {Decimal, "D@ = E@ 5",
     "mov si,{E@}; push si; mov ax,[{5}]; cwd; mov si,0x115; call [0x1b2]; mov di,si; pop si; "
     "mov bx,{D@}; call [0x196]"},
    {Decimal, "A = E@",
     "mov si,{E@}; mov di,0x0; call [0x1b0]; mov [{A}],ax"},
    {Decimal, "E@ = A + B",
     "mov ax,[{A}]; cwd; mov si,0x10b; call [0x1b2]; push si; mov ax,[{B}]; cwd; mov si,0x115; "
     "call [0x1b2]; mov di,si; pop si; mov bx,{E@}; call [0x196]"},
    // ABS.
    {Plain, "A = ABS B", "mov ax,[{B}]; cmp ax,0x0; jge +4; dec ax; xor ax,0xffff; mov [{A}],ax"},
    {Extended, "L& = ABS M&",
     "mov ax,[{M&}]; mov dx,[{M&+2}]; cmp dx,0x0; jge +7; neg ax; jae +1; inc dx; neg dx; "
     "mov [{L&}],ax; mov [{L&+2}],dx"},
    {Extended, "A = ABS B&", "mov ax,[{B&}]; cmp ax,0x0; jge +4; dec ax; xor ax,0xffff; mov [{A}],ax"},
    {Decimal, "D@ = ABS E@",
     "mov si,{E@}; mov di,{D@}; add si,0x6; mov ax,[si]; sub si,0x6; and ah,0x80; jns +6; "
     "call [0x1a2]; jmp +6; cld; mov cx,0x4; rep movs es:[di],ds:[si]"},
    // Array elements.
    {Plain, "DIM A(10)\nX = A(I)",
     "push bx; push dx; push di; mov ax,[{I}]; mov bx,0x2; mul bx; mov bx,{A}; add ax,bx; "
     "xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx; mov [{X}],ax"},
    {Plain, "DIM A(10)\nA(I) = X",
     "mov ax,[{X}]; push bx; push dx; xchg di,ax; mov ax,[{I}]; mov bx,0x2; mul bx; "
     "mov bx,{A}; add ax,bx; xchg di,ax; mov [di],ax; pop dx; pop bx"},
    {Plain, "DIM S$(3)\nPRINT S$(I)",
     "push ax; push dx; push bx; mov ax,[{I}]; mov bx,0x51; mul bx; mov bx,{S$}; add ax,bx; "
     "pop bx; pop dx; xchg di,ax; pop ax; call [0x16c]; call [0x16e]"},
    {Plain, "DIM A(10)\nX = Y + A(5)",
     "push bx; push dx; push di; mov ax,[{5}]; mov bx,0x2; mul bx; mov bx,{A}; add ax,bx; "
     "xchg di,ax; mov ax,[di]; pop di; pop dx; pop bx; mov cx,ax; mov ax,[{Y}]; add ax,cx; "
     "mov [{X}],ax"},
    // PRINT and LPRINT.
    {Plain, "PRINT", "mov di,0x109; call [0x16c]; call [0x16e]"},
    {Plain, "PRINT A", "mov ax,[{A}]; call [0x170]; call [0x16c]; call [0x16e]"},
    {Plain, "PRINT A;", "mov ax,[{A}]; call [0x170]; call [0x16c]"},
    {Plain, "PRINT A$", "mov di,{A$}; call [0x16c]; call [0x16e]"},
    {Extended, "PRINT L&", "mov ax,[{L&}]; mov dx,[{L&+2}]; call [0x176]; call [0x16c]; call [0x16e]"},
    {Decimal, "PRINT D@", "mov si,{D@}; mov di,0x10b; call [0x1aa]; call [0x16c]; call [0x16e]"},
    {Plain, "LPRINT A$",
     "mov di,{A$}; mov dl,[di]; cmp dl,0x0; je +7; mov ah,0x5; int 0x21; inc di; jmp -14; "
     "mov dl,0xd; mov ah,0x5; int 0x21; mov dl,0xa; mov ah,0x5; int 0x21"},
    {Plain, "LPRINT A$;",
     "mov di,{A$}; mov dl,[di]; cmp dl,0x0; je +7; mov ah,0x5; int 0x21; inc di; jmp -14"},
    {Extended, "LPRINT L&;",
     "mov ax,[{L&}]; mov dx,[{L&+2}]; call [0x176]; mov dl,[di]; cmp dl,0x0; je +7; mov ah,0x5; "
     "int 0x21; inc di; jmp -14"},
    {Decimal, "LPRINT D@;",
     "mov si,{D@}; mov di,0x10b; push di; call [0x1aa]; pop di; mov dl,[di]; cmp dl,0x0; je +7; "
     "mov ah,0x5; int 0x21; inc di; jmp -14"},
    // The cursor and colour.
    {Plain, "LOCATE R C",
     "mov ax,[{C}]; push ax; mov ax,[{R}]; xchg cx,ax; pop dx; mov ah,0x2; xor bh,bh; mov dh,cl; "
     "mov [0x15f],dx; int 0x10"},
    {Plain, "CLS",
     "mov al,0x0; mov dx,0x184f; xor cx,cx; mov bh,0x7; mov ah,0x6; int 0x10; xor dx,dx; "
     "mov [0x15f],dx; mov ah,0x2; xor bh,bh; int 0x10"},
    {Plain, "COLOR F B",
     "mov ax,[{B}]; xchg bx,ax; mov ax,[{F}]; and al,0xf; and bl,0xf; rol bl,1; rol bl,1; "
     "rol bl,1; rol bl,1; or al,bl; mov [0x15d],al"},
    {Plain, "X = CSRLIN", "xor bx,bx; mov bl,[0x160]; xchg bx,ax; mov [{X}],ax"},
    {Extended, "X& = CSRLIN", "xor bx,bx; mov bl,[0x160]; xchg bx,ax; xor dx,dx; mov [{X&}],ax; mov [{X&+2}],dx"},
    {Plain, "X = POS 0", "xor bx,bx; mov bl,[0x15f]; xchg bx,ax; mov [{X}],ax"},
    {Extended, "X& = POS 0", "xor bx,bx; mov bl,[0x15f]; xchg bx,ax; cwd; mov [{X&}],ax; mov [{X&+2}],dx"},
};

// Builds on TestOptions, so a Plain case gets exactly those settings and the other modes only add
// flags to them.
CompileOptions OptionsFor(Math math) {
  CompileOptions options = testing::TestOptions();
  if (math == Extended) options.ExtendedMath = 1;
  // The chained assignment sets both flags to 1, so no case here runs with decimal math alone.
  if (math == Decimal) options.ExtendedMath = options.DecimalMath = 1;
  return options;
}

// Walks the whole table in one test. The checks are EXPECT, so a row that differs is reported with
// its source text and the rows after it still run.
TEST(StatementCode, SequencesReadAsSpecified) {
  for (const CodeCase& test : kCases) {
    // The expected text goes in with its {NAME} marks and comes back in read.expected with the
    // addresses this compile gave the symbols, so the table holds no symbol addresses of its own.
    testing::SequenceListing read = testing::ListSequence(test.source, OptionsFor(test.math), test.expected);
    // Comes before the objdump check because the error count does not need a disassembler.
    EXPECT_EQ(read.errors, 0) << test.source;
    // GTEST_SKIP returns from the test, so without objdump the loop ends at the first row instead
    // of failing on each one.
    if (read.listing == "<no objdump>") GTEST_SKIP() << "objdump is not available";
    // Compares with read.expected, not test.expected, which still holds the {NAME} marks.
    EXPECT_EQ(read.listing, read.expected) << test.source;
  }
}

// LPRINT of an INT emits IntToText in line, without its ret.
TEST(StatementCode, LprintOfAnIntCarriesIntToTextInLine) {
  // The closing semicolon leaves out the CR and LF output, as in the LPRINT A$; row above.
  auto result = testing::CompileLines("LPRINT A;\n");
  CompileState& state = *result.state;
  std::vector<uint8_t> code = testing::CodeAfterPrologue(state);
  // A second, empty state takes the routine alone, so its bytes can serve as the reference for the
  // copy inside the statement.
  auto routine = std::make_unique<CompileState>();
  EmitIntToText(*routine);
  // Code starts at index 1 and CodeCounter is the next free index. With CodeCounter at 11 the
  // routine fills 1 to 10, and this range takes 1 to 9, leaving out the final byte.
  std::vector<uint8_t> body(routine->code.bytes.begin() + 1,
                            routine->code.bytes.begin() + routine->code.CodeCounter - 1);
  // Proves that the byte left out is the near ret (0xC3). If the routine ended in another way,
  // body would lack a real instruction byte and the comparison below would mean nothing.
  ASSERT_EQ(routine->code.bytes[routine->code.CodeCounter - 1], 0xC3);
  // Guards the iterator ranges below, which reach 4 + body.size() bytes into code. It must stop
  // the test, hence ASSERT. More code has to follow the routine, so equal sizes fail too.
  ASSERT_GT(code.size(), 4 + body.size());
  // The first four bytes load A and widen it: A1 is mov ax,[address] with the low address byte
  // first, and 99 is cwd. For an address of 0x0234 the text would be "A1 34 02 99".
  EXPECT_EQ(testing::HexBytes(std::vector<uint8_t>(code.begin(), code.begin() + 4)), "A1 " +
            testing::HexBytes({static_cast<uint8_t>(state.symbols.At(LookupSymbolText(state, "A")).value & 0xFF),
                               static_cast<uint8_t>(state.symbols.At(LookupSymbolText(state, "A")).value >> 8)}) +
            " 99");
  // The routine must follow the cwd directly, at offset 4. The bytes after it are not compared
  // here.
  EXPECT_EQ(testing::HexBytes(std::vector<uint8_t>(code.begin() + 4, code.begin() + 4 + static_cast<long>(body.size()))),
            testing::HexBytes(body));
}

// Malformed statements: E013, and no code.
TEST(StatementCode, RejectedFormsAreSyntaxErrors) {
  // Needs no expected text, since all rows must give the same two results.
  struct Rejected {
    Math math;
    const char* source;
  };
  // Many rows sit one step from an accepted form: A = B 5 compiles but A = B C does not, PRINT may
  // stand alone but LPRINT may not, and ABS takes a variable but not the constant 5. An expression
  // holds one operator, so B + C + D fails. A change that widens one of these forms has to move
  // its row to kCases.
  const Rejected cases[] = {
      {Plain, "A = ABS 5"},     {Plain, "PRINT A B"},   {Plain, "PRINT L1:"},
      {Plain, "LPRINT"},        {Plain, "INPUT 5;"},    {Plain, "A$ = B$ - C$"},
      {Plain, "A = B$"},        {Plain, "A$ = B"},      {Plain, "A = B C"},
      {Plain, "CLS 1"},         {Plain, "LOCATE 1"},    {Plain, "COLOR 1"},
      {Plain, "X$ = CSRLIN"},   {Plain, "X = POS"},     {Plain, "A = - B$"},
      {Plain, "A$ = B$ + C"},   {Plain, "PRINT A B;"},  {Plain, "A = B + C + D"},
      {Plain, "5 = A"},         {Extended, "L& = A$"},  {Plain, "X = ABS"},
      {Plain, "LPRINT A B"},    {Plain, "PRINT ;"},
  };
  for (const Rejected& test : cases) {
    testing::RejectedLine read = testing::CompileRejected(test.source, OptionsFor(test.math));
    // Tested apart from noCode, so a failure shows whether the message or the discarding of code
    // went wrong.
    EXPECT_TRUE(read.syntaxError) << test.source;
    EXPECT_TRUE(read.noCode) << test.source;
  }
}

}  // namespace
}  // namespace tavoc
