// The decimal edge cases as a user meets them: tavoc compiles a TAVO
// program with the DEC option and tavorun runs what it wrote, both started
// as programs with their output in a pipe, for a COM and an EXE build.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavoc::testing {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int exitCode = -1;
  std::string output;
};

// Runs `program` with `arguments` in `directory`; standard input is empty.
Finished RunInPipe(const fs::path& directory, const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = "cd '" + directory.string() + "' && '" + program + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " </dev/null 2>&1";
  Finished finished;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return finished;
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) finished.output.append(buffer, count);
  int status = pclose(pipe);
  if (WIFEXITED(status)) finished.exitCode = WEXITSTATUS(status);
  return finished;
}

// The text forms of 0, 1.5, -0.25 and the limits; a division by zero
// (0 and ERROR = 1); 0.00001 x 0.00001 (0); -2.7 to an integer (-2).
constexpr const char* kSource =
    "Z@ = 0@\r\nPRINT Z@\r\nPRINT 1.5\r\nPRINT -0.25\r\n"
    "PRINT 999999999999.99999\r\nPRINT -999999999999.99999\r\n"
    "A@ = 5@\r\nERROR = 0\r\nQ@ = A@ / Z@\r\nPRINT Q@\r\nPRINT ERROR\r\n"
    "T@ = 0.00001\r\nP@ = T@ * T@\r\nPRINT P@\r\n"
    "N@ = -2.7\r\nI = N@\r\nPRINT I\r\n";

constexpr const char* kScreen =
    "            0.00000\n"
    "            1.50000\n"
    "           -0.25000\n"
    " 999999999999.99999\n"
    "-999999999999.99999\n"
    "            0.00000\n"
    "     1\n"
    "            0.00000\n"
    "    -2\n";

class TavorunEdges : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_decimal_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path directory_;
};

TEST_P(TavorunEdges, CompiledProgramPrintsTheEdgeCases) {
  bool exe = GetParam();
  std::ofstream(directory_ / "EDGES.TAV", std::ios::binary) << kSource;
  std::vector<std::string> options = {"EDGES.TAV", "DEC", "C"};
  if (exe) options.push_back("B/EXE");
  Finished compiled = RunInPipe(directory_, TAVOC_PROGRAM, options);
  const std::string program = exe ? "EDGES.EXE" : "EDGES.COM";
  ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
  ASSERT_EQ(compiled.output, "Created:  " + program + "\n");
  Finished ran = RunInPipe(directory_, TAVORUN_PROGRAM, {program});
  EXPECT_EQ(ran.exitCode, 0);
  EXPECT_EQ(ran.output, kScreen);
}

INSTANTIATE_TEST_SUITE_P(Outputs, TavorunEdges, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Exe" : "Com"; });

}  // namespace
}  // namespace tavoc::testing
