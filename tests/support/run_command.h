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

// The program a compile of `sourceName` writes: NAME.COM, or NAME.EXE with `exe`.
std::string ImageNameOf(const std::string& sourceName, bool exe);

// tavoc (the program at `tavoc`) on `sourceName` in `directory` as a user
// runs it in a pipe: C (no pause after errors), then `options`, then B/EXE
// with `exe`.
CommandRun RunTavoc(const std::filesystem::path& directory, const std::string& tavoc, const std::string& sourceName,
                    const std::vector<std::string>& options, bool exe);

}  // namespace tavoc::testing
