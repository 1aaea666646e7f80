// tavolink as a program: the command text from the arguments (or a
// response file), the files it names, and the files it writes.
#pragma once

#include <string>
#include <vector>

namespace tavolink {

// Exit codes.
inline constexpr int kExitLinked = 0;
inline constexpr int kExitLinkFailed = 1;  // the message says why; the old executable and map stay as they were
inline constexpr int kExitUsage = 2;

// Runs one link for the arguments after the program name, joined by blanks.
int RunTavolink(const std::vector<std::string>& arguments);

}  // namespace tavolink
