// A test-side listing of emitted bytes as 8086 assembly, made by binutils'
// objdump (an encoder independent of ours), in the notation the code
// generator's comments use: "mov ax,[0x1e4]", "je +12", "mov [bx+0x12],0x34".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavoc::testing {

// One line per instruction, or nothing when objdump cannot be run.
std::optional<std::vector<std::string>> Disassemble(const std::vector<uint8_t>& bytes);

// The listing joined with "; " (for one-line expectations).
std::string JoinListing(const std::vector<std::string>& lines);

// Bytes as "A1 34 12".
std::string HexBytes(const std::vector<uint8_t>& bytes);

}  // namespace tavoc::testing
