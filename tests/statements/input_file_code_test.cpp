// The code of INPUT, INKEY$, OPEN, CLOSE, PRINT# and INPUT#, compiled from
// source lines and read back by objdump. {NAME} stands for the data address
// of symbol NAME. The sequences are spelled out with their jump
// displacements, so a changed length anywhere in a sequence shows.
#include <gtest/gtest.h>

#include <string>

#include "compiler/frontend/compile_state.h"
#include "tests/codegen/disassembly.h"
#include "tests/codegen/program_listing.h"

namespace tavoc {
namespace {

enum Math { Plain, Extended, Decimal };

struct CodeCase {
  const char* name;
  Math math;
  const char* source;
  const char* expected;
};

// "?", DOS buffered input into the KeyboardBuffer, and a line feed.
#define PROMPT_PLAIN                                                                          \
  "xor bx,bx; mov ax,0xe3f; int 0x10; mov dx,0x10a; mov ah,0xc; mov al,0xa; int 0x21; cld; " \
  "xor bx,bx; mov ax,0xe0a; int 0x10; "
#define PROMPT_QUIET "mov dx,0x10a; mov ah,0xc; mov al,0xa; int 0x21; cld; "
#define CLEAR_ERROR "xor ax,ax; mov [0x16a],ax; "
#define TERMINATE \
  "mov di,0x10b; xor ax,ax; mov al,[di]; add ax,0x10c; xchg di,ax; mov [di],0x0; mov si,0x10c; "
#define EPILOGUE "xor bx,bx; mov ah,0x3; int 0x10; mov [0x15f],dx"

// The in-line integer conversion up to its Bad block, with the 9-byte sign
// check of a 6-character text (mov di,0x10c; mov al,[di]; cmp al,'-'; jne Bad).
#define INT_CONVERSION(toDone)                                                                  \
  "mov bp,0x1; xor dx,dx; xor si,si; mov bx,0x1; mov di,0x10b; mov dl,[di]; "                 \
  "cmp dx,0x1; jb +70; cmp dx,0x7; jae +65; cmp dx,0x6; jb +9; "                              \
  "mov di,0x10c; mov al,[di]; cmp al,0x2d; jne +51; "                                         \
  "mov di,0x10b; add di,dx; xor ax,ax; mov al,[di]; cmp bp,dx; jne +14; cmp cx,0x1; je +9; "  \
  "cmp al,0x2d; jne +5; mov cx,0x1; jmp " toDone "; cmp dx,bp; jb "
// The plain form's conversion up to the StoreOperand code.
#define INT_PLAIN_TO_STORE                                                                       \
  "xor cx,cx; " PROMPT_PLAIN INT_CONVERSION("+29") "+42; cmp al,0x30; jb +16; cmp al,0x3a; jae +12; " \
  "sub al,0x30; push dx; imul bx; pop dx; jo +4; adc si,ax; jno +5; mov ax,0xe3f; jmp -119; "         \
  INT_NEXT_AND_DONE("-66")
// The element address of ARRAY(I) for elements of SIZE bytes, into AX.
#define ELEMENT(size, array) "mov ax,[{I}]; mov bx," size "; mul bx; mov bx,{" array "}; add ax,bx; "
#define INT_NEXT_AND_DONE(back)                                                               \
  "dec di; inc bp; mov ax,bx; push dx; mov bx,0xa; mul bx; mov bx,ax; xor ax,ax; pop dx; "    \
  "jmp " back "; mov ax,si; cmp cx,0x1; jne +6; xor ax,0xffff; add ax,0x1; "

// The common starts of the file statements.
#define PRINT_FILE_START(value)                                                           \
  "mov al,0x0; mov [0x16a],al; mov dx," value "; mov bx,[0x161]; mov al,[0x163]; "      \
  "mov ah,0x40; and al,0x2; cmp al,0x2; "
#define PRINT_FILE_END "int 0x21; jb +10; cmp ax,cx; je +9; mov al,0xff; jmp +2; mov al,0x61; mov [0x16a],al"
#define INPUT_FILE_START "mov ax,0x0; mov [0x16a],al; mov dx,{S$}; mov al,[0x163]; and al,0x1; cmp al,0x1; "
#define READ_CHARS(end, stopByte, stop)                                                       \
  "jne +26; xor di,di; mov bx,[0x161]; mov cx,0x1; mov ah,0x3f; int 0x21; inc di; jb +13; "  \
  "cmp ax,0x1; je +19; mov ax,0x63; jmp +3; mov ax,0x62; mov [0x16a],al; xor ax,ax; "       \
  "mov si,dx; mov [si],al; jmp " end "; mov si,dx; mov al,[si]; cmp al," stopByte "; je " stop "; "

const CodeCase kCases[] = {
    // INPUT of a string: the text and its zero byte, 81 bytes copied (rep
    // movsb: the listing drops the operand size).
    {"InputString", Plain, "INPUT S$",
     PROMPT_PLAIN "xor ax,ax; mov di,0x10b; mov al,[di]; add di,ax; inc di; xor ax,ax; mov [di],al; "
                  "mov cx,0x51; mov si,0x10c; mov di,{S$}; rep movs es:[di],ds:[si]; " EPILOGUE},
    {"InputStringQuiet", Plain, "INPUT S$ ;",
     PROMPT_QUIET "xor ax,ax; mov di,0x10b; mov al,[di]; add di,ax; inc di; xor ax,ax; mov [di],al; "
                  "mov cx,0x51; mov si,0x10c; mov di,{S$}; rep movs es:[di],ds:[si]; " EPILOGUE},
    // INPUT of an INT: the conversion in line, asking again from the prompt.
    {"InputInt", Plain, "INPUT A",
     "xor cx,cx; " PROMPT_PLAIN INT_CONVERSION("+29") "+42; cmp al,0x30; jb +16; cmp al,0x3a; jae +12; "
     "sub al,0x30; push dx; imul bx; pop dx; jo +4; adc si,ax; jno +5; mov ax,0xe3f; jmp -119; "
     INT_NEXT_AND_DONE("-66") "mov [{A}],ax; " EPILOGUE},
    // An element: the displacements stay, the store is the element sequence.
    {"InputIntElement", Plain, "DIM N(3)\nINPUT N(I)",
     INT_PLAIN_TO_STORE "push bx; push dx; xchg di,ax; " ELEMENT("0x2", "N") "xchg di,ax; mov [di],ax; "
     "pop dx; pop bx; " EPILOGUE},
    {"InputStringElement", Plain, "DIM S$(2)\nINPUT S$(I)",
     PROMPT_PLAIN "xor ax,ax; mov di,0x10b; mov al,[di]; add di,ax; inc di; xor ax,ax; mov [di],al; "
                  "mov cx,0x51; mov si,0x10c; push ax; push dx; push bx; " ELEMENT("0x51", "S$")
                  "pop bx; pop dx; xchg di,ax; pop ax; rep movs es:[di],ds:[si]; " EPILOGUE},
    // The ';' form: ERROR 0, or 1 with the variable 1.
    {"InputIntQuiet", Plain, "INPUT A ;",
     "xor cx,cx; " PROMPT_QUIET CLEAR_ERROR INT_CONVERSION("+32") "+45; cmp al,0x30; jb +16; "
     "cmp al,0x3a; jae +12; sub al,0x30; push dx; imul bx; pop dx; jo +4; adc si,ax; jno +8; "
     "mov ax,0x1; mov [0x16a],ax; jmp +30; " INT_NEXT_AND_DONE("-69") "mov [{A}],ax; " EPILOGUE},
    // INPUT of a LONG through TextToLong; the retry goes back 54 bytes.
    {"InputLong", Extended, "INPUT L&",
     "xor cx,cx; " PROMPT_PLAIN TERMINATE "call [0x178]; cmp di,0x2; jae -54; mov [{L&}],ax; "
     "mov [{L&+2}],dx; " EPILOGUE},
    // A rejected text stores 0 with ERROR 1: AX is cleared again after ERROR.
    {"InputLongQuiet", Extended, "INPUT L& ;",
     "xor cx,cx; " PROMPT_QUIET CLEAR_ERROR TERMINATE "call [0x178]; cmp di,0x2; jb +8; mov ax,0x1; "
     "mov [0x16a],ax; xor ax,ax; mov [{L&}],ax; mov [{L&+2}],dx; " EPILOGUE},
    {"InputLongElement", Extended, "DIM L&(3)\nINPUT L&(I) ;",
     "xor cx,cx; " PROMPT_QUIET CLEAR_ERROR TERMINATE "call [0x178]; cmp di,0x2; jb +8; mov ax,0x1; "
     "mov [0x16a],ax; xor ax,ax; push bx; push dx; xchg di,ax; " ELEMENT("0x4", "L&")
     "xchg di,ax; mov [di],ax; pop dx; pop bx; push bx; push ax; push dx; " ELEMENT("0x4", "L&+2")
     "xchg di,ax; pop dx; mov [di],dx; pop ax; pop bx; " EPILOGUE},
    // INPUT of a DECIMAL through TextToDecimal; the retry computes the address again.
    {"InputDecimal", Decimal, "INPUT D@",
     "mov di,{D@}; push di; " PROMPT_PLAIN TERMINATE "pop di; call [0x1ac]; mov al,[0x16a]; cmp al,0x0; "
     "jne -58; " EPILOGUE},
    {"InputDecimalQuiet", Decimal, "INPUT D@ ;",
     "mov di,{D@}; push di; " PROMPT_QUIET CLEAR_ERROR TERMINATE "pop di; call [0x1ac]; mov al,[0x16a]; "
     "cmp al,0x0; je +6; mov ax,0x1; mov [0x16a],ax; " EPILOGUE},
    // An element of a DECIMAL array: 21 bytes of address code, so -76.
    {"InputDecimalElement", Decimal, "DIM D@(4)\nINPUT D@(I)",
     "push ax; push dx; push bx; mov ax,[{I}]; mov bx,0x8; mul bx; mov bx,{D@}; add ax,bx; pop bx; "
     "pop dx; xchg di,ax; pop ax; push di; " PROMPT_PLAIN TERMINATE "pop di; call [0x1ac]; "
     "mov al,[0x16a]; cmp al,0x0; jne -76; " EPILOGUE},
    // INKEY$: empty, the character, or the scan code with EXTENDED = 1.
    {"Inkey", Plain, "K$ = INKEY$",
     "mov di,{K$}; mov ax,0x100; mov [0x180],al; int 0x16; je +22; xor ax,ax; int 0x16; cmp al,0x0; "
     "jne +11; mov [di],ah; inc di; mov ax,0x1; mov [0x180],al; jmp +3; mov [di],al; inc di; "
     "xor ax,ax; mov [di],al"},
    {"InkeyElement", Plain, "DIM K$(2)\nK$(I) = INKEY$",
     "push ax; push dx; push bx; " ELEMENT("0x51", "K$") "pop bx; pop dx; xchg di,ax; pop ax; "
     "mov ax,0x100; mov [0x180],al; int 0x16; je +22; xor ax,ax; int 0x16; cmp al,0x0; "
     "jne +11; mov [di],ah; inc di; mov ax,0x1; mov [0x180],al; jmp +3; mov [di],al; inc di; "
     "xor ax,ax; mov [di],al"},

    // OPEN in each mode: Busy 18 bytes on, Fail after it.
    {"OpenInput", Plain, "OPEN \"I\" 1 F$",
     "mov al,0x0; mov [0x16a],al; mov dx,{F$}; mov al,[0x163]; cmp al,0x0; jne +18; mov ah,0x3d; "
     "mov al,0x0; int 0x21; jb +12; mov [0x161],ax; mov al,0x1; mov [0x163],al; jmp +5; mov al,0xfe; "
     "mov [0x16a],al"},
    {"OpenOutput", Plain, "OPEN \"o\" 2 F$",
     "mov al,0x0; mov [0x16a],al; mov dx,{F$}; mov al,[0x166]; cmp al,0x0; jne +18; mov ah,0x3c; "
     "mov cl,0x0; int 0x21; jb +12; mov [0x164],ax; mov al,0x2; mov [0x166],al; jmp +5; mov al,0xfe; "
     "mov [0x16a],al"},
    {"OpenRandom", Plain, "OPEN \"R\" 3 \"DATA.BIN\"",
     "mov al,0x0; mov [0x16a],al; mov dx,{\"DATA.BIN\"}; mov al,[0x169]; cmp al,0x0; jne +18; "
     "mov ah,0x3d; mov al,0x2; int 0x21; jb +12; mov [0x167],ax; mov al,0x3; mov [0x169],al; jmp +5; "
     "mov al,0xfe; mov [0x16a],al"},
    // Append: the open, then the seek to the end.
    {"OpenAppend", Plain, "OPEN \"A\" 1 F$",
     "mov al,0x0; mov [0x16a],al; mov dx,{F$}; mov al,[0x163]; cmp al,0x0; jne +18; mov ah,0x3d; "
     "mov al,0x1; int 0x21; jb +12; mov [0x161],ax; mov al,0x6; mov [0x163],al; jmp +5; mov al,0xfe; "
     "mov [0x16a],al; mov al,[0x163]; cmp al,0x3; jb +23; mov bx,[0x161]; mov ah,0x42; mov al,0x2; "
     "xor cx,cx; xor dx,dx; int 0x21; jae +7; mov [0x16a],al; xor ax,ax; xor dx,dx"},
    {"Close", Plain, "CLOSE 2",
     "mov al,0x0; mov [0x16a],al; mov al,[0x166]; cmp al,0x0; je +17; mov bx,[0x164]; mov ah,0x3e; "
     "int 0x21; jb +9; xor ax,ax; mov [0x166],al; jmp +5; mov al,0x5f; mov [0x16a],al"},

    // PRINT# of each value kind: the raw bytes of a number.
    {"PrintFileInt", Plain, "PRINT# 1 A", PRINT_FILE_START("{A}") "jne +15; mov cx,0x2; " PRINT_FILE_END},
    {"PrintFileIntConstant", Plain, "PRINT# 1 5", PRINT_FILE_START("{5}") "jne +15; mov cx,0x2; " PRINT_FILE_END},
    {"PrintFileLong", Extended, "PRINT# 1 L&", PRINT_FILE_START("{L&}") "jne +15; mov cx,0x4; " PRINT_FILE_END},
    {"PrintFileDecimal", Decimal, "PRINT# 1 D@", PRINT_FILE_START("{D@}") "jne +15; mov cx,0x8; " PRINT_FILE_END},
    // An element's address into DX, of file 2.
    {"PrintFileElement", Plain, "DIM N(3)\nPRINT# 2 N(I)",
     "mov al,0x0; mov [0x16a],al; push bx; push ax; " ELEMENT("0x2", "N") "xchg dx,ax; pop ax; pop bx; "
     "mov bx,[0x164]; mov al,[0x166]; mov ah,0x40; and al,0x2; cmp al,0x2; jne +15; mov cx,0x2; "
     PRINT_FILE_END},
    // A string with its zero byte.
    {"PrintFileString", Plain, "PRINT# 1 S$",
     PRINT_FILE_START("{S$}") "jne +26; xor cx,cx; push dx; pop di; inc cx; mov al,[di]; cmp al,0x0; je +3; "
                              "inc di; jmp -10; " PRINT_FILE_END},
    // NONULL: the characters only, and an empty string writes nothing
    // (test cx,cx; je past the store), so the file is not cut off.
    {"PrintFileStringNoNull", Plain, "PRINT# 1 S$ NONULL",
     PRINT_FILE_START("{S$}") "jne +30; xor cx,cx; push dx; pop di; mov al,[di]; cmp al,0x0; je +4; inc cx; "
                              "inc di; jmp -10; test cx,cx; je +17; " PRINT_FILE_END},

    // INPUT# of numbers: one read of their size.
    {"InputFileInt", Plain, "INPUT# 1 A",
     "mov ax,0x0; mov [0x16a],al; mov dx,{A}; mov al,[0x163]; and al,0x1; cmp al,0x1; jne +23; "
     "mov bx,[0x161]; mov cx,0x2; mov ah,0x3f; int 0x21; jb +13; cmp ax,0x2; je +11; mov ax,0x63; "
     "jmp +3; mov ax,0x62; mov [0x16a],al"},
    {"InputFileLong", Extended, "INPUT# 1 L&",
     "mov ax,0x0; mov [0x16a],al; mov dx,{L&}; mov al,[0x163]; and al,0x1; cmp al,0x1; jne +23; "
     "mov bx,[0x161]; mov cx,0x4; mov ah,0x3f; int 0x21; jb +13; cmp ax,0x4; je +11; mov ax,0x63; "
     "jmp +3; mov ax,0x62; mov [0x16a],al"},
    {"InputFileDecimal", Decimal, "INPUT# 1 D@",
     "mov ax,0x0; mov [0x16a],al; mov dx,{D@}; mov al,[0x163]; and al,0x1; cmp al,0x1; jne +23; "
     "mov bx,[0x161]; mov cx,0x8; mov ah,0x3f; int 0x21; jb +13; cmp ax,0x8; je +11; mov ax,0x63; "
     "jmp +3; mov ax,0x62; mov [0x16a],al"},
    {"InputFileDecimalElement", Decimal, "DIM D@(2)\nINPUT# 3 D@(I)",
     "mov ax,0x0; mov [0x16a],al; push bx; push ax; " ELEMENT("0x8", "D@") "xchg dx,ax; pop ax; pop bx; "
     "mov al,[0x169]; and al,0x1; cmp al,0x1; jne +23; mov bx,[0x167]; mov cx,0x8; mov ah,0x3f; "
     "int 0x21; jb +13; cmp ax,0x8; je +11; mov ax,0x63; jmp +3; mov ax,0x62; mov [0x16a],al"},
    // BYTE: one byte and the zero byte after it.
    {"InputFileByte", Plain, "INPUT# 1 S$ BYTE",
     INPUT_FILE_START "jne +23; mov bx,[0x161]; mov cx,0x1; mov ah,0x3f; int 0x21; jb +13; cmp ax,0x1; "
                      "je +19; mov ax,0x63; jmp +3; mov ax,0x62; mov [0x16a],al; xor ax,ax; mov si,dx; "
                      "mov [si],al; jmp +5; inc dx; xor ax,ax; jmp -16"},
    // The plain string form: up to a zero byte, 96 after 81 bytes without one.
    {"InputFileString", Plain, "INPUT# 1 S$",
     INPUT_FILE_START READ_CHARS("+21", "0x0", "+13") "cmp di,0x51; je +3; inc dx; jmp -48; mov al,0x60; "
                                                       "jmp -32"},
    {"InputFileStringNoNull", Plain, "INPUT# 1 S$ NONULL",
     INPUT_FILE_START READ_CHARS("+22", "0x0", "+14") "cmp di,0x50; je +3; inc dx; jmp -48; inc dx; "
                                                       "xor ax,ax; jmp -33"},
    // CRLF: the limit test is jae, so a count that passed 80 on a dropped
    // line feed still ends the string.
    {"InputFileStringCrLf", Plain, "INPUT# 1 S$ CRLF",
     INPUT_FILE_START READ_CHARS("+31", "0xd", "-16") "cmp al,0xa; je -43; cmp al,0x0; je +15; cmp di,0x50; "
                                                       "jae +3; inc dx; jmp -56; inc dx; mov ax,0x60; "
                                                       "jmp -42"},
};

CompileOptions OptionsFor(Math math) {
  CompileOptions options = testing::TestOptions();
  if (math == Extended) options.ExtendedMath = 1;
  if (math == Decimal) options.ExtendedMath = options.DecimalMath = 1;
  return options;
}

class InputFileCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(InputFileCode, ReadsAsSpecified) {
  const CodeCase& test = GetParam();
  testing::SequenceListing read = testing::ListSequence(test.source, OptionsFor(test.math), test.expected);
  EXPECT_EQ(read.errors, 0) << test.source;
  if (read.listing == "<no objdump>") GTEST_SKIP() << "objdump is not available";
  EXPECT_EQ(read.listing, read.expected) << test.source;
}

INSTANTIATE_TEST_SUITE_P(Statements, InputFileCode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The INT conversion's displacements in emission order, read from the
// bytes: every jump of the block, the sign check's jb +9 included.
TEST(InputFileCode, IntConversionJumpTable) {
  struct Form {
    const char* source;
    std::vector<int> displacements;
  };
  const Form forms[] = {
      {"INPUT A", {70, 65, 9, 51, 14, 9, 5, 29, 42, 16, 12, 4, 5, -119, -66, 6}},
      {"INPUT A ;", {70, 65, 9, 51, 14, 9, 5, 32, 45, 16, 12, 4, 8, 30, -69, 6}},
  };
  for (const Form& form : forms) {
    auto result = testing::CompileLines(std::string(form.source) + "\n");
    std::vector<uint8_t> code = testing::CodeAfterPrologue(*result.state);
    auto listing = testing::Disassemble(code);
    if (!listing) GTEST_SKIP() << "objdump is not available";
    std::vector<int> found;
    for (const std::string& line : *listing) {
      bool jump = line[0] == 'j' && line.find(' ') != std::string::npos;
      if (jump) found.push_back(std::stoi(line.substr(line.find(' ') + 1)));
    }
    EXPECT_EQ(found, form.displacements) << form.source;
  }
}

// Malformed statements: E013, and no code.
TEST(InputFileCode, RejectedFormsAreSyntaxErrors) {
  struct Rejected {
    Math math;
    const char* source;
  };
  const Rejected cases[] = {
      {Plain, "INPUT"},
      {Plain, "INPUT A B"},
      {Plain, "INPUT 5"},
      {Plain, "INPUT \"X\""},
      {Plain, "INPUT \"X\" ;"},
      {Plain, "INPUT L1: ;"},
      {Plain, "INPUT A ; B"},
      {Plain, "K = INKEY$"},
      {Plain, "K$ = INKEY$ 1"},
      {Plain, "\"A\" = INKEY$"},
      {Plain, "OPEN \"X\" 1 F$"},
      {Plain, "OPEN \"IO\" 1 F$"},
      {Plain, "OPEN \"I\" 4 F$"},
      {Plain, "OPEN \"I\" 0 F$"},
      {Plain, "OPEN \"I\" N F$"},
      {Plain, "OPEN \"I\" 1 A"},
      {Plain, "OPEN \"I\" 1"},
      {Plain, "OPEN I 1 F$"},
      {Plain, "CLOSE"},
      {Plain, "CLOSE 4"},
      {Plain, "CLOSE 01"},
      {Plain, "CLOSE 1 2"},
      {Plain, "PRINT# 1"},
      {Plain, "PRINT# 4 A"},
      {Plain, "PRINT# 1 L1:"},
      {Plain, "PRINT# 1 A NONULL"},
      {Plain, "PRINT# 1 S$ BYTE"},
      {Plain, "PRINT# 1 NONULL"},
      {Plain, "PRINT# 1 S$ NONULL X"},
      {Plain, "INPUT# 1"},
      {Plain, "INPUT# 1 5"},
      {Plain, "INPUT# 1 \"X\""},
      {Plain, "INPUT# 1 A BYTE"},
      {Plain, "INPUT# 1 BYTE"},
      {Plain, "INPUT# 1 CRLF"},
      {Plain, "INPUT# 1 S$ LINE"},
      {Plain, "INPUT# 3 S$ CRLF X"},
      {Plain, "INPUT# 0 S$"},
  };
  for (const Rejected& test : cases) {
    testing::RejectedLine read = testing::CompileRejected(test.source, OptionsFor(test.math));
    EXPECT_TRUE(read.syntaxError) << test.source;
    EXPECT_TRUE(read.noCode) << test.source;
  }
}

}  // namespace
}  // namespace tavoc
