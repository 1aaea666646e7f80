// The kit as a user runs it: tavoc compiles the example programs and
// tavorun runs what it wrote, both started as programs in a pipe. The COM
// and the EXE build of each example print the same lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;

using ProgramRun = testing::CommandRun;

ProgramRun RunProgram(const fs::path& directory, const char* program, const std::vector<std::string>& arguments) {
  return testing::RunCommand(directory, program, program, arguments);
}

class Examples : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_examples_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The lines the compiled example prints, as COM and as EXE, typing `keys`
  // (tavorun's --keys notation) when given.
  // A failed step stops the test (checked with HasFatalFailure by the caller).
  void CompileAndRun(const std::string& name, const std::vector<std::string>& options, std::string* com,
                     std::string* exe, const std::string& keys = "") {
    fs::copy_file(fs::path(TAVO_EXAMPLES_DIR) / name, directory_ / name);
    std::string stem = fs::path(name).stem().string();
    for (bool asExe : {false, true}) {
      std::vector<std::string> arguments{name, "C"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      if (asExe) arguments.push_back("B/EXE");
      ProgramRun compiled = RunProgram(directory_, TAVOC_PROGRAM, arguments);
      std::string program = stem + (asExe ? ".exe" : ".com");
      ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
      ASSERT_EQ(compiled.output, "Created:  " + program + "\n");
      std::vector<std::string> runArguments;
      if (!keys.empty()) runArguments = {"--keys", keys};
      runArguments.push_back(program);
      ProgramRun ran = RunProgram(directory_, TAVORUN_PROGRAM, runArguments);
      EXPECT_EQ(ran.exitCode, 0) << program;
      *(asExe ? exe : com) = ran.output;
    }
  }

  fs::path directory_;
};

TEST_F(Examples, HelloPrintsItsGreetingAndCount) {
  std::string com, exe;
  CompileAndRun("hello.tav", {}, &com, &exe);
  if (HasFatalFailure()) return;
  EXPECT_EQ(com, "Hello from TAVO\n     1\n     2\n     3\n     4\n     5\n");
  EXPECT_EQ(exe, com);
}

TEST_F(Examples, ArraysPrintsItsTotal) {
  std::string com, exe;
  CompileAndRun("arrays.tav", {}, &com, &exe);
  if (HasFatalFailure()) return;
  EXPECT_EQ(com, "Total:   150\n");
  EXPECT_EQ(exe, com);
}

TEST_F(Examples, LongMathPrintsItsResults) {
  std::string com, exe;
  CompileAndRun("long_math.tav", {"E"}, &com, &exe);
  if (HasFatalFailure()) return;
  EXPECT_EQ(com, "      300000\n   255\n    10\n");
  EXPECT_EQ(exe, com);
}

// The first key picks the number (the key is there at the first poll, so
// it is 2); a text that is not a number is asked for again.
TEST_F(Examples, GuessAnswersEachGuess) {
  std::string com, exe;
  CompileAndRun("guess.tav", {}, &com, &exe, "x50\\r1\\rabc\\r2\\r");
  if (HasFatalFailure()) return;
  EXPECT_EQ(com,
            "Guess my number from 1 to 100.\nPress any key to start.\nYour guess?50\nToo high.\n"
            "Your guess?1\nToo low.\nYour guess?abc\n?2\nRight! Guesses:     3\n");
  EXPECT_EQ(exe, com);
}

}  // namespace
}  // namespace tavoc
