// The keyboard and file programs of this folder as a user runs them: tavoc
// compiles each as COM and as EXE, tavorun runs it on a fresh drive C: with
// its key script. Both builds must show the .expect screen, end with exit
// code 0 and leave exactly the .files on drive C: (see program_folder.h).
// With TAVO_UPDATE_EXPECTATIONS=1 the .expect and .files are rewritten from
// the COM run, for review after a deliberate change.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/input_files/program_folder.h"
#include "tests/support/run_command.h"

namespace tavoc::testing {
namespace {

namespace fs = std::filesystem;

struct FolderRun {
  std::string failure;  // what went wrong before the screens could be compared
  std::string screen;
  DriveFiles files;
};

// Compiles and runs the programs one after the other in a fresh directory.
FolderRun RunFolderProgram(const FolderProgram& program, bool exe) {
  FolderRun run;
  char pattern[] = "/tmp/tavo_input_files_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    run.failure = "no temporary directory";
    return run;
  }
  fs::path directory = pattern;
  PutDriveFiles(directory, program.setup);
  std::vector<std::string> ours;
  for (size_t i = 0; i < program.sources.size(); ++i) {
    std::string source = ProgramSourceName(i);
    std::string image = ImageNameOf(source, exe);
    ours.push_back(source);
    ours.push_back(image);
    std::ofstream(directory / source, std::ios::binary) << program.sources[i];
    CommandRun compiled = RunTavoc(directory, TAVOC_PROGRAM, source, program.options, exe);
    if (compiled.exitCode != 0 || compiled.output != "Created:  " + image + "\n") {
      run.failure = source + " did not compile:\n" + compiled.output;
      break;
    }
    std::vector<std::string> runArguments{"--root", directory.string()};
    if (!program.keys[i].empty()) {
      runArguments.push_back("--keys");
      runArguments.push_back(program.keys[i]);
    }
    runArguments.push_back(image);
    CommandRun ran = RunCommand(directory, TAVORUN_PROGRAM, "tavorun", runArguments);
    if (ran.exitCode != 0) {
      run.failure = image + " ended with exit code " + std::to_string(ran.exitCode) + ":\n" + ran.output;
      break;
    }
    run.screen += ran.output;
    if (program.sources.size() > 1) run.screen += "----\n";
  }
  run.files = DriveFilesOf(directory, ours);
  fs::remove_all(directory);
  return run;
}

class InputFilePrograms : public ::testing::TestWithParam<FolderProgram> {};

TEST_P(InputFilePrograms, ComAndExeShowTheScreenAndLeaveTheFiles) {
  const FolderProgram& program = GetParam();
  ASSERT_TRUE(program.error.empty()) << program.error;
  FolderRun com = RunFolderProgram(program, false);
  ASSERT_TRUE(com.failure.empty()) << com.failure;
  if (std::getenv("TAVO_UPDATE_EXPECTATIONS") != nullptr) {
    std::ofstream(fs::path(program.path).replace_extension(".expect"), std::ios::binary) << com.screen;
    fs::path filesPath = fs::path(program.path).replace_extension(".files");
    if (CompareDriveFiles(program.setup, com.files).empty()) {
      fs::remove(filesPath);
    } else {
      std::ofstream(filesPath, std::ios::binary) << FormatDriveFiles(com.files);
    }
    return;
  }
  EXPECT_EQ(com.screen, program.expect) << "COM";
  EXPECT_EQ(CompareDriveFiles(program.files, com.files), "") << "COM";

  FolderRun exe = RunFolderProgram(program, true);
  ASSERT_TRUE(exe.failure.empty()) << exe.failure;
  EXPECT_EQ(exe.screen, program.expect) << "EXE";
  EXPECT_EQ(CompareDriveFiles(program.files, exe.files), "") << "EXE";
}

INSTANTIATE_TEST_SUITE_P(Programs, InputFilePrograms, ::testing::ValuesIn(ReadFolder(TAVO_INPUT_FILES_DIR)),
                         [](const auto& info) { return info.param.name; });

// The file notation of .setup and .files reads back what it writes.
TEST(DriveFileNotation, ReadsTextHexAndRepeats) {
  std::string error;
  DriveFiles files = ParseDriveFiles("# a comment\nA.TXT = \"ab\\r\\n\" 00 \"x\"*3 0D*2\nB.DAT readonly = \"\\x1A\\\"\"\n",
                                     &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files["A.TXT"].contents, std::string("ab\r\n\0xxx\r\r", 10));
  EXPECT_FALSE(files["A.TXT"].readOnly);
  EXPECT_EQ(files["B.DAT"].contents, "\x1A\"");
  EXPECT_TRUE(files["B.DAT"].readOnly);
  EXPECT_EQ(ParseDriveFiles(FormatDriveFiles(files), &error).at("A.TXT").contents, files["A.TXT"].contents);
  for (const char* bad : {"A.TXT \"x\"", "A.TXT = \"x", "A.TXT = 0G", "A.TXT = \"x\"*", "A.TXT odd = 00"}) {
    error.clear();
    ParseDriveFiles(bad, &error);
    EXPECT_NE(error, "") << bad;
  }
}

}  // namespace
}  // namespace tavoc::testing
