// The cross-check against an independent DOS: each NASM program of
// programs/ runs in DosMachine and in DOSBox (through the shared harness
// dosbox-run.sh); exit codes, text screens and the files written must agree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "emulator/dos/dos_machine.h"
#include "emulator/pc/key_script.h"
#include "host/process.h"

namespace {

namespace fs = std::filesystem;

struct CrossCheckCase {
  const char* name;
  const char* program;   // programs/NAME.asm, run as NAME.COM
  const char* helper;    // a second program copied beside it ("" none)
  const char* arguments;
  const char* keys;      // key script ("" none)
};

const CrossCheckCase kCases[] = {
    {"Screen", "screen", "", "", ""},
    {"Files", "files", "", "", ""},
    {"Find", "find", "", "", ""},
    {"Exec", "exec", "child", "", ""},
    {"ExitCodeZero", "exitcode", "", "0", ""},
    {"ExitCodeOne", "exitcode", "", "1", ""},
    {"ExitCode255", "exitcode", "", "255", ""},
    {"Keyboard", "keyboard", "", "", "a{F1}bcHelo\\blo!\\r"},
    {"LoadHigh", "loadhigh", "", "", ""},  // an MZ header, though named .COM
    {"GraphicsScroll", "gscroll", "", "", ""},
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `dir` (relative name -> contents), except `skip`.
std::map<std::string, std::string> FilesBelow(const std::string& dir, const std::vector<std::string>& skip) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(entry.path(), dir).string();
    bool skipped = false;
    for (const std::string& s : skip) skipped = skipped || s == name;
    if (skipped) continue;
    files[name] = entry.is_directory() ? "<dir>" : ReadAll(entry.path().string());
  }
  return files;
}

// SCREEN.TXT: CR LF rows, each right-trimmed; drop the trailing empty rows.
std::string ScreenFromFile(const std::string& text) {
  std::string screen;
  for (char c : text)
    if (c != '\r') screen.push_back(c);
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  return screen;
}

class DosboxCrossCheck : public ::testing::TestWithParam<CrossCheckCase> {
 protected:
  void SetUp() override {
    harness = std::string(TAVO_SHARED_DIR) + "/dosbox";
    if (!fs::exists(harness + "/dosbox-run.sh")) GTEST_SKIP() << "no DOSBox harness at " << harness;
    if (host::FindInPath("dosbox").empty()) GTEST_SKIP() << "dosbox is not installed";
    if (host::FindInPath("nasm").empty()) GTEST_SKIP() << "nasm is not installed";
    char pattern[] = "/tmp/tavo-crosscheck-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base = pattern;
    ours = base + "/ours";
    theirs = base + "/dosbox";
    fs::create_directories(ours);
    fs::create_directories(theirs);
  }
  void TearDown() override {
    if (!base.empty()) fs::remove_all(base);
  }

  // Assembles programs/NAME.asm into NAME.COM in both work directories.
  void Assemble(const std::string& name) {
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(toupper(static_cast<unsigned char>(c))));
    std::string output = ours + "/" + upper + ".COM";
    host::ChildResult result = host::RunChild(
        host::FindInPath("nasm"), {"-f", "bin", "-i", std::string(EMULATOR_PROGRAMS_DIR) + "/", "-o", output,
                                   std::string(EMULATOR_PROGRAMS_DIR) + "/" + name + ".asm"});
    ASSERT_TRUE(result.started && result.exitCode == 0) << "nasm failed on " << name;
    fs::copy_file(output, theirs + "/" + upper + ".COM");
    inputs.push_back(upper + ".COM");
  }

  std::string harness, base, ours, theirs;
  std::vector<std::string> inputs;
};

TEST_P(DosboxCrossCheck, SameExitCodeScreenAndFiles) {
  const CrossCheckCase& c = GetParam();
  Assemble(c.program);
  if (*c.helper) Assemble(c.helper);
  std::string programName = inputs.front();

  // Our machine.
  emulator::DosMachine machine;
  ASSERT_TRUE(machine.SetRoot(ours));
  ASSERT_TRUE(machine.SetKeys(c.keys));
  std::string error;
  ASSERT_TRUE(machine.LoadFile(ours + "/" + programName, c.arguments, &error)) << error;
  emulator::RunResult result = machine.Run(50'000'000);
  ASSERT_EQ(result.reason, emulator::StopReason::Exited) << result.message;

  // DOSBox.
  std::vector<std::string> arguments = {"-n", "-O", base + "/out"};
  if (*c.keys) {
    std::string keysFile = base + "/keys.bin";
    host::ChildResult made = host::RunChild(host::FindInPath("python3"), {harness + "/mkkeys.py", c.keys, keysFile});
    ASSERT_TRUE(made.started && made.exitCode == 0);
    arguments.push_back("-k");
    arguments.push_back(keysFile);
  }
  arguments.push_back(theirs);
  arguments.push_back(programName);
  if (*c.arguments) arguments.push_back(c.arguments);
  host::ChildResult dosbox = host::RunChild(harness + "/dosbox-run.sh", arguments);
  ASSERT_TRUE(dosbox.started);
  // RC.TXT holds "<exit code> <termination type>"; without it the harness failed.
  std::string rc = ReadAll(base + "/out/RC.TXT");
  ASSERT_FALSE(rc.empty() || rc[0] == 'E') << "DOSBox harness failed (" << dosbox.exitCode << "):\n"
                                           << rc << ReadAll(base + "/out/dosbox.log");

  EXPECT_EQ(result.exitCode, std::stoi(rc));
  EXPECT_EQ(machine.ScreenText(), ScreenFromFile(ReadAll(base + "/out/SCREEN.TXT")));
  EXPECT_EQ(FilesBelow(ours, inputs), FilesBelow(theirs, inputs));
}

INSTANTIATE_TEST_SUITE_P(Programs, DosboxCrossCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
