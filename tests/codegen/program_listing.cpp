#include "tests/codegen/program_listing.h"

#include <cstdio>

#include "tests/codegen/disassembly.h"

namespace tavoc::testing {

namespace {
constexpr uint16_t kPrologueBytes = 10;
}

std::vector<uint8_t> CodeAfterPrologue(const CompileState& state) {
  const CodeBuffer& code = state.code;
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
    for (const SymbolEntry& entry : state.symbols.entries) {
      if (entry.name == name) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%x", entry.value);
        replacement = buffer;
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

}  // namespace tavoc::testing
