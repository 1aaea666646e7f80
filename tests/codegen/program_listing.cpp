/*
 * Compiles small sources and turns the resulting state into comparable text. CompileLines runs the
 * compile without the end phase, CodeAfterPrologue cuts out the generated bytes, and the listing
 * is made from those. WithAddresses fills symbol addresses into the expected text and must get the
 * same state as the listing, since the addresses come from that compile's symbols.
 */
#include "tests/codegen/program_listing.h"

#include <cstdio>

#include "tests/codegen/disassembly.h"

namespace tavoc::testing {

namespace {
constexpr uint16_t kPrologueBytes = 10;
}

std::vector<uint8_t> CodeAfterPrologue(const CompileState& state) {
  const CodeBuffer& code = state.code;
  // Code starts at position 1, so a counter of 11 or less means nothing follows the prologue;
  // returning here also keeps the range below from running backward.
  if (code.CodeCounter <= 1 + kPrologueBytes) return {};
  return std::vector<uint8_t>(code.bytes.begin() + 1 + kPrologueBytes,
                              code.bytes.begin() + code.CodeCounter);
}

std::string ListingAfterPrologue(const CompileState& state) {
  auto listing = Disassemble(CodeAfterPrologue(state));
  if (!listing) return "<no objdump>";
  return JoinListing(*listing);
}

std::string WithAddresses(const CompileState& state, std::string_view expected) {
  std::string result;
  size_t i = 0;
  while (i < expected.size()) {
    size_t open = expected.find('{', i);
    if (open == std::string_view::npos) {
      result += expected.substr(i);
      break;
    }
    size_t close = expected.find('}', open);
    result += expected.substr(i, open - i);
    std::string name(expected.substr(open + 1, close - open - 1));
    std::string replacement = "{?" + name + "}";
    // NAME+2 is the high word of a LONG.
    unsigned offset = 0;
    // The length test leaves a name that is just "+2" whole.
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "+2") == 0) {
      offset = 2;
      name.resize(name.size() - 2);
    }
    auto hex = [](unsigned value) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "0x%x", value & 0xFFFF);
      return std::string(buffer);
    };
    if (name == "DecimalWork") replacement = hex(state.code.DecimalWork + offset);
    // The first entry with the name wins, and a symbol called DecimalWork would override the
    // cell's address set above.
    for (const SymbolEntry& entry : state.symbols.entries) {
      if (entry.name == name) {
        replacement = hex(entry.value + offset);
        break;
      }
    }
    result += replacement;
    i = close + 1;
  }
  return result;
}

TestCompile CompileLines(std::string_view source, const CompileOptions& options) {
  TestRun run;
  run.options = options;
  run.finish = false;
  return CompileForTest(source, run);
}

SequenceListing ListSequence(std::string_view source, const CompileOptions& options, std::string_view expected) {
  TestCompile compiled = CompileLines(std::string(source) + "\n", options);
  SequenceListing read;
  read.errors = compiled.state->ErrorCount;
  read.listing = ListingAfterPrologue(*compiled.state);
  read.expected = WithAddresses(*compiled.state, expected);
  return read;
}

RejectedLine CompileRejected(std::string_view source, const CompileOptions& options) {
  TestCompile compiled = CompileLines(std::string(source) + "\n", options);
  RejectedLine read;
  for (const std::string& message : compiled.Messages()) {
    // The text is searched for inside the message, so whatever surrounds it does not matter.
    if (message.find("** E013 ** Syntax Error") != std::string::npos) read.syntaxError = true;
  }
  read.noCode = CodeAfterPrologue(*compiled.state).empty();
  return read;
}

}  // namespace tavoc::testing
