// Every instruction form emits the bytes objdump reads back as the form's
// own text, and as many bytes as the form says.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "compiler/codegen/emitter.h"
#include "compiler/codegen/instruction_forms.h"
#include "compiler/frontend/compile_state.h"
#include "tests/codegen/disassembly.h"

namespace tavoc {
namespace {

// Operand values used for every form, distinct so a swapped order shows.
constexpr uint16_t kDisplacement = 0x12;
constexpr uint16_t kImmediate8 = 0x34;
constexpr uint16_t kImmediate16 = 0x1234;
constexpr uint16_t kAddress = 0x5678;
constexpr uint16_t kShortJump = 0x12;  // +18
constexpr uint16_t kNearJump = 0x1234;  // +4660

struct Operands {
  uint16_t first = 0, second = 0;
};

Operands OperandsFor(OperandKind kind) {
  switch (kind) {
    case OperandKind::None: return {};
    case OperandKind::D8: return {kDisplacement, 0};
    case OperandKind::I8: return {kImmediate8, 0};
    case OperandKind::I16: return {kImmediate16, 0};
    case OperandKind::A16: return {kAddress, 0};
    case OperandKind::R8: return {kShortJump, 0};
    case OperandKind::R16: return {kNearJump, 0};
    case OperandKind::D8I8: return {kDisplacement, kImmediate8};
    case OperandKind::D8I16: return {kDisplacement, kImmediate16};
    case OperandKind::Far: return {kImmediate16, kAddress};
  }
  return {};
}

// The form's text with its placeholders filled in, as the listing shows it.
std::string ExpectedText(std::string_view formText) {
  std::string text(formText.substr(0, formText.find(" ;")));
  text = std::regex_replace(text, std::regex("(byte|word) "), "");
  text = std::regex_replace(text, std::regex("seg16:off16"), "0x1234:0x5678");
  text = std::regex_replace(text, std::regex("a16"), "0x5678");
  text = std::regex_replace(text, std::regex("d8"), "0x12");
  text = std::regex_replace(text, std::regex("i16"), "0x1234");
  text = std::regex_replace(text, std::regex("i8"), "0x34");
  text = std::regex_replace(text, std::regex("r16"), "+4660");
  text = std::regex_replace(text, std::regex("r8"), "+18");
  // The string moves read as their general form (sizes are not shown).
  if (text == "movsb" || text == "movsw") return "movs es:[di],ds:[si]";
  return text;
}

bool IsPrefix(std::string_view text) { return text == "rep" || text.back() == ':'; }

TEST(InstructionForms, ObjdumpReadsEveryFormAsItsText) {
  auto state = std::make_unique<CompileState>();
  std::vector<const InstructionForm*> forms;
  for (const InstructionForm& form : kInstructionForms) {
    if (IsPrefix(form.text)) continue;
    Operands operands = OperandsFor(form.operands);
    uint16_t before = state->code.CodeCounter;
    Emit(*state, form, operands.first, operands.second);
    ASSERT_EQ(state->code.CodeCounter - before, form.Length()) << form.text;
    forms.push_back(&form);
  }
  std::vector<uint8_t> bytes(state->code.bytes.begin() + 1,
                             state->code.bytes.begin() + state->code.CodeCounter);
  auto listing = testing::Disassemble(bytes);
  if (!listing) GTEST_SKIP() << "objdump is not available";
  ASSERT_EQ(listing->size(), forms.size()) << "a form decodes to more or fewer instructions";
  for (size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ((*listing)[i], ExpectedText(forms[i]->text)) << "form " << forms[i]->text;
  }
}

// Prefixes are one byte each, read by objdump only with the instruction after them.
TEST(InstructionForms, PrefixesJoinTheStringMove) {
  struct Case {
    InstructionForm prefix;
    const char* expected;
  };
  const Case cases[] = {
      {Op("rep"), "rep movs [di],ds:[si]"},
      {Op("cs:"), "movs [di],cs:[si]"},
      {Op("es:"), "movs [di],es:[si]"},
      {Op("ss:"), "movs [di],ss:[si]"},
      {Op("ds:"), "movs [di],ds:[si]"},
  };
  for (const Case& test : cases) {
    auto state = std::make_unique<CompileState>();
    Emit(*state, test.prefix);
    Emit(*state, Op("movsb"));
    ASSERT_EQ(state->code.CodeCounter, 3);
    auto listing = testing::Disassemble({state->code.bytes[1], state->code.bytes[2]});
    if (!listing) GTEST_SKIP() << "objdump is not available";
    std::string text = testing::JoinListing(*listing);
    text = std::regex_replace(text, std::regex("es:\\[di\\]"), "[di]");
    EXPECT_EQ(text, test.expected) << test.prefix.text;
  }
}

// Twin encodings that objdump reads alike must keep their own bytes.
TEST(InstructionForms, TwinFormsKeepTheirOwnBytes) {
  EXPECT_EQ(Op("xor cx,cx").opcode.bytes[0], 0x33);
  EXPECT_EQ(Op("xor cx,cx ;operand form").opcode.bytes[0], 0x31);
  EXPECT_EQ(Op("mov ax,[a16]").Length(), 3);  // A1, never 8B 06
  EXPECT_EQ(Op("mov ax,[bp]").Length(), 3);   // with its zero displacement byte
}

}  // namespace
}  // namespace tavoc
