// Listings of the code compiled for test sources, with expectations that
// name data addresses by their symbols: "mov ax,[{B}]" reads as B's address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/compile_for_test.h"

namespace tavoc::testing {

// The code after the 10-byte prologue, as bytes.
std::vector<uint8_t> CodeAfterPrologue(const CompileState& state);

// Its listing joined with "; ", or "<no objdump>".
std::string ListingAfterPrologue(const CompileState& state);

// `expected` with every {NAME} replaced by the hex address of symbol NAME
// ("0x1e4"), {NAME+2} by the address of its high word, {DecimalWork} by that
// cell's address; an unknown name becomes "{?NAME}" so the comparison fails.
std::string WithAddresses(const CompileState& state, std::string_view expected);

// Compiles `source` without the end phase (no exit sequence).
TestCompile CompileLines(std::string_view source, const CompileOptions& options = TestOptions());

// One case of a table of generated sequences: `source` (a line end added)
// compiled without the end phase, its errors, its listing after the
// prologue ("<no objdump>" without objdump) and `expected` with its
// {NAME} addresses filled in, to compare with the listing.
struct SequenceListing {
  uint16_t errors = 0;
  std::string listing;
  std::string expected;
};
SequenceListing ListSequence(std::string_view source, const CompileOptions& options, std::string_view expected);

// One case of a table of rejected forms: whether `source` (a line end
// added), compiled without the end phase, gave "** E013 ** Syntax Error"
// and emitted no code.
struct RejectedLine {
  bool syntaxError = false;
  bool noCode = false;
};
RejectedLine CompileRejected(std::string_view source, const CompileOptions& options);

}  // namespace tavoc::testing
