// Compiled programs as a user runs them: every NN_name.tav of programs/ is
// compiled by tavoc as a COM and as an EXE program and run by tavorun in a
// pipe, with the sound log written; both must print the screen of
// NN_name.expect, end with exit code 0 and log the tones of NN_name.sound
// (no tone at all without that file).
//
// Lines of the source say more about the run:
//   REM OPTIONS: E DEC     compile options
//   REM TAVORUN: --time …  tavorun options (a fixed --date and --time)
// With TAVO_UPDATE_EXPECTATIONS=1 the .expect and .sound files are
// rewritten from the COM run, for review after a deliberate change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The words after `remark` on the source's lines that begin with it.
std::vector<std::string> RemarkWords(const std::string& source, const std::string& remark) {
  std::vector<std::string> words;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(remark, 0) != 0) continue;
    std::istringstream rest(line.substr(remark.size()));
    std::string word;
    while (rest >> word) words.push_back(word);
  }
  return words;
}

struct ProgramRun {
  std::string screen, sound;
  int exitCode = -1;
};

class MachinePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_machine_programs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  // Compiles PROG.TAV as COM or EXE and runs it; a failed compile stops the test.
  void CompileAndRun(const std::string& source, bool asExe, ProgramRun* run) {
    fs::remove(directory_ / "SOUND.LOG");
    std::ofstream(directory_ / "PROG.TAV", std::ios::binary) << source;
    std::vector<std::string> arguments{"PROG.TAV", "C"};
    for (const std::string& option : RemarkWords(source, "REM OPTIONS:")) arguments.push_back(option);
    if (asExe) arguments.push_back("B/EXE");
    testing::CommandRun compiled = testing::RunCommand(directory_, TAVOC_PROGRAM, "tavoc", arguments);
    std::string program = asExe ? "PROG.EXE" : "PROG.COM";
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    ASSERT_EQ(compiled.output, "Created:  " + program + "\n");
    std::vector<std::string> options = RemarkWords(source, "REM TAVORUN:");
    options.insert(options.end(), {"--sound", "SOUND.LOG", program});
    testing::CommandRun ran = testing::RunCommand(directory_, TAVORUN_PROGRAM, "tavorun", options);
    run->exitCode = ran.exitCode;
    run->screen = ran.output;
    run->sound = ReadFile(directory_ / "SOUND.LOG");
  }

  fs::path directory_;
};

std::vector<fs::path> Programs() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(MACHINE_PROGRAMS_DIR)) {
    if (entry.path().extension() == ".tav") found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The tone lines of a log without their times.
std::vector<std::string> TonesOf(const std::string& log) {
  std::vector<std::string> tones;
  std::istringstream lines(log);
  std::string time, what;
  while (lines >> time >> what) tones.push_back(what);
  return tones;
}

TEST_F(MachinePrograms, ComAndExeShowTheExpectedScreenAndTones) {
  bool update = std::getenv("TAVO_UPDATE_EXPECTATIONS") != nullptr;
  std::vector<fs::path> programs = Programs();
  ASSERT_FALSE(programs.empty());
  for (const fs::path& path : programs) {
    std::string name = path.filename().string();
    std::string source = ReadFile(path);
    fs::path expectPath = fs::path(path).replace_extension(".expect");
    fs::path soundPath = fs::path(path).replace_extension(".sound");

    ProgramRun com, exe;
    CompileAndRun(source, false, &com);
    if (HasFatalFailure()) return;
    if (update) {
      std::ofstream(expectPath, std::ios::binary) << com.screen;
      if (!com.sound.empty()) std::ofstream(soundPath, std::ios::binary) << com.sound;
    }
    EXPECT_EQ(com.exitCode, 0) << name;
    EXPECT_EQ(com.screen, ReadFile(expectPath)) << name << " (COM)";
    std::string sound = fs::exists(soundPath) ? ReadFile(soundPath) : std::string();
    EXPECT_EQ(com.sound, sound) << name << " (COM)";

    CompileAndRun(source, true, &exe);
    if (HasFatalFailure()) return;
    EXPECT_EQ(exe.exitCode, 0) << name;
    EXPECT_EQ(exe.screen, com.screen) << name << " (EXE)";
    // The EXE's tones are the same; their times may differ by the few
    // instructions of the start-up stub, so only the tones are compared.
    EXPECT_EQ(TonesOf(exe.sound), TonesOf(com.sound)) << name << " (EXE)";
  }
}

}  // namespace
}  // namespace tavoc
