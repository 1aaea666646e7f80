// The kit as a user runs it: tavoc compiles the example programs and
// tavorun runs what it wrote, both started as programs in a pipe. The COM
// and the EXE build of each example print the same lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavoc {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

// Runs `program` with `arguments` in `directory`, standard input at its end.
ProgramRun RunProgram(const fs::path& directory, const char* program, const std::vector<std::string>& arguments) {
  fs::path outputPath = directory / "stdout.txt";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(121);
  }
  ProgramRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream file(outputPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  run.output = text.str();
  return run;
}

class Examples : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_examples_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The lines the compiled example prints, as COM and as EXE.
  // A failed step stops the test (checked with HasFatalFailure by the caller).
  void CompileAndRun(const std::string& name, const std::vector<std::string>& options, std::string* com,
                     std::string* exe) {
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
      ProgramRun ran = RunProgram(directory_, TAVORUN_PROGRAM, {program});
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

}  // namespace
}  // namespace tavoc
