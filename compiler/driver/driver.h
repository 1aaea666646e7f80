// tavoc from its command line to its exit code.
#pragma once

#include <string>
#include <vector>

namespace tavoc {

// `arguments` as main receives them (program name first). Console texts and,
// without a terminal, every message go to standard output.
int RunTavoc(const std::vector<std::string>& arguments);

}  // namespace tavoc
