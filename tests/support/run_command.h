// Runs one of the kit's programs as a user does in a pipe: in a given
// directory, standard input at its end, standard output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavoc::testing {

struct CommandRun {
  int exitCode = -1;  // 128 + signal number when killed
  std::string output;
};

// Runs `program` (a path) with `arguments`; argv[0] is `name`.
CommandRun RunCommand(const std::filesystem::path& directory, const std::string& program,
                      const std::string& name, const std::vector<std::string>& arguments);

}  // namespace tavoc::testing
