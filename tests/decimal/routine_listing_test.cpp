// The public decimal routines whose instruction sequences are fixed, read
// back by objdump and compared with those sequences instruction by
// instruction; the data cells they name (DecimalWork, DecimalScale, the
// routine cells) must appear as their addresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/frontend/compile_state.h"
#include "compiler/runtime/decimal_routines.h"
#include "tests/codegen/disassembly.h"

namespace tavoc::testing {
namespace {

constexpr uint16_t kWork = 0x01B4;   // DecimalWork for these listings
constexpr uint16_t kScale = 0x01BE;  // DecimalScale

struct ListingCase {
  const char* name;
  void (*emit)(CompileState&);
  std::vector<std::string> listing;
};

// The routine's instructions as objdump reads them back.
std::vector<std::string> ListingOf(void (*emit)(CompileState&), bool* available) {
  CompileState state;
  state.options.DecimalMath = 1;
  state.code.DecimalWork = kWork;
  state.code.DecimalScale = kScale;
  uint16_t start = state.code.CodeCounter;
  emit(state);
  std::vector<uint8_t> bytes(state.code.bytes.begin() + start, state.code.bytes.begin() + state.code.CodeCounter);
  auto listing = Disassemble(bytes);
  *available = listing.has_value();
  return listing.value_or(std::vector<std::string>{});
}

using Listing = std::vector<std::string>;

Listing Join(std::initializer_list<Listing> parts) {
  Listing all;
  for (const Listing& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// DecimalAdd and DecimalSubtract: four rounds of one ADC (SBB) word.
Listing AddOrSubtract(const std::string& operation) {
  return {"mov cl,0x4", "clc", "mov ax,[si]", operation, "mov [bx],ax", "inc si", "inc si", "inc di",
          "inc di", "inc bx", "inc bx", "dec cl", "jne -16", "ret"};
}

// Pushes the 8-byte decimal at [BX] as five words, the sign word first.
const Listing kPushDecimalAsWide = {"mov ax,[bx+0x6]", "cwd", "push dx", "push [bx+0x6]",
                                    "push [bx+0x4]", "push [bx+0x2]", "push [bx]"};

// `words` words of the frame at `offset` (read through SS) to [DI] on.
Listing CopyOut(int offset, int words) {
  Listing copy;
  for (int word = 0; word < words; ++word) {
    char text[32];
    std::snprintf(text, sizeof text, "mov ax,ss:[bx+0x%x]", offset + 2 * word);
    copy.insert(copy.end(), {text, "mov [di],ax", "inc di", "inc di"});
  }
  return copy;
}

// WideCall64 and WideCall80: 32 bytes reserved, B = [DI] and A = [SI]
// pushed, the frame offset pushed, the call through the cell in CX, the
// result words to [BP], the 52-byte frame released, SI = BP.
Listing WideCall(const Listing& pushFirstOperand, int resultWords) {
  return Join({{"sub sp,0x20", "xchg di,bx"},
               kPushDecimalAsWide,
               {"xchg di,bx", "xchg si,bx"},
               pushFirstOperand,
               {"xchg si,bx", "mov ax,sp", "push ax", "xchg di,cx", "call [di]", "add sp,0x2", "xchg bp,di",
                "push di"},
               CopyOut(20, resultWords),
               {"pop bp", "add sp,0x34", "xchg si,bp", "ret"}});
}

const Listing kSaveSix = {"push bx", "push cx", "push si", "push bp", "push dx", "push di"};

const ListingCase kCases[] = {
    {"DecimalAdd", EmitDecimalAdd, AddOrSubtract("adc ax,[di]")},
    {"DecimalSubtract", EmitDecimalSubtract, AddOrSubtract("sbb ax,[di]")},
    // The copy, then the four words inverted and 1 added through them.
    {"DecimalNegate", EmitDecimalNegate,
     {"push di", "mov cx,0x4", "rep movs es:[di],ds:[si]", "pop di", "push di", "xor [di],0xffff", "inc di",
      "inc di", "xor [di],0xffff", "inc di", "inc di", "xor [di],0xffff", "inc di", "inc di", "xor [di],0xffff",
      "inc di", "inc di", "pop di", "push di", "xor ax,ax", "stc", "adc [di],ax", "inc di", "inc di",
      "adc [di],ax", "inc di", "inc di", "adc [di],ax", "inc di", "inc di", "adc [di],ax", "inc di", "inc di",
      "pop di", "ret"}},
    {"DecimalMultiply", EmitDecimalMultiply,
     {"push bp", "mov bp,0x1b4", "mov cx,0x19a", "call [0x1a8]", "mov di,0x1be", "pop bp", "mov si,0x1b4",
      "mov cx,0x19c", "call [0x1ae]", "ret"}},
    {"DecimalDivide", EmitDecimalDivide,
     {"push bp", "push di", "mov bp,0x1b4", "mov di,0x1be", "mov cx,0x19a", "call [0x1a8]", "pop di", "pop bp",
      "mov si,0x1b4", "mov cx,0x19c", "call [0x1ae]", "ret"}},
    {"WideCall64", EmitWideCall64, WideCall(kPushDecimalAsWide, 5)},
    {"WideCall80", EmitWideCall80,
     WideCall({"push [bx+0x8]", "push [bx+0x6]", "push [bx+0x4]", "push [bx+0x2]", "push [bx]"}, 4)},
    // 30 bytes reserved, V = [SI] pushed, BP = DI, the call, T copied out,
    // the 40-byte frame released.
    {"DecimalToText", EmitDecimalToText,
     Join({{"push di", "sub sp,0x1e", "xchg si,bx"},
           kPushDecimalAsWide,
           {"mov bp,di", "mov ax,sp", "push ax", "call [0x19e]", "add sp,0x2"},
           CopyOut(10, 10),
           {"add sp,0x28", "pop di", "ret"}})},
    // A rejected text leaves the destination as it was; DI advances by 8
    // either way.
    {"TextToDecimal", EmitTextToDecimal,
     Join({{"sub sp,0x2c", "xchg bp,di", "mov ax,sp", "push ax", "call [0x1a0]", "add sp,0x2", "xchg bp,di",
            "mov ax,[0x16a]", "cmp ax,0x0", "jne +34"},
           CopyOut(4, 4),
           {"jmp +3", "add di,0x8", "add sp,0x2c", "ret"}})},
    {"DecimalToInt", EmitDecimalToInt,
     Join({kSaveSix,
           {"mov bp,0x1b4", "mov di,0x1be", "mov cx,0x19c", "call [0x1a8]", "pop di", "pop dx", "mov ax,[0x1b4]",
            "cmp di,0x1", "jne +4", "mov dx,[0x1b6]", "pop bp", "pop si", "pop cx", "pop bx", "ret"}})},
    {"IntToDecimal", EmitIntToDecimal,
     Join({kSaveSix,
           {"mov [0x1b4],ax", "mov [0x1b6],dx", "xchg dx,ax", "cwd", "mov [0x1b8],dx", "mov [0x1ba],dx",
            "push si", "mov bp,0x13d", "mov si,0x1b4", "mov di,0x1be", "mov cx,0x19a", "call [0x1a8]", "pop di",
            "cld", "mov cx,0x4", "rep movs es:[di],ds:[si]", "pop di", "pop dx", "pop bp", "pop si", "pop cx",
            "pop bx", "ret"}})},
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class RoutineListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(RoutineListing, FollowsItsInstructionSequence) {
  bool available = false;
  std::vector<std::string> listing = ListingOf(GetParam().emit, &available);
  if (!available) GTEST_SKIP() << "objdump is not available";
  EXPECT_EQ(JoinListing(listing), JoinListing(GetParam().listing));
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineListing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavoc::testing
