// Writing a finished image to disk, shared by the COM and EXE writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavoc {

struct CompileState;

// Creates `name` (binary) with `bytes` and reports "Created:  " (and the
// listing's name with the disk listing). A file that cannot be written
// reports E003 and ends the compile with exit code 0.
void WriteOutputFile(CompileState& state, const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace tavoc
