// The serial statements against tavorun's port files: a compiled program
// receives the bytes of --com1-input and what it sends lands in the --com1
// file; COMSTAT shows whether a byte is waiting.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/golden_folder.h"
#include "tests/support/run_command.h"

namespace tavoc::testing {
namespace {

namespace fs = std::filesystem;


struct SerialCase {
  const char* name;
  const char* source;
  std::string input;   // COM1's input file
  const char* screen;  // what the program prints
  std::string output;  // what it sent to COM1
};

const SerialCase kCases[] = {
    // Each byte received is echoed one higher; the status has the
    // data-ready bit (line status bit 0) while input is waiting.
    {"EchoOneHigher",
     "OPENCOM 7 0 0 3 0\n"
     "S = COMSTAT 0\nPRINT S\n"
     "N = RECEIVE 0\nN = N + 1\nSEND N 0\n"
     "N = RECEIVE 0\nN = N + 1\nSEND N 0\n"
     "S = COMSTAT 0\nPRINT S\n",
     "HI", " 25008\n 24752\n", "IJ"},
    // A string's first character goes out; a received byte above 127 stays
    // positive (0 to 255).
    {"TextAndHighBytes",
     "T$ = \"OK\"\nSEND T$ 0\nR$ = RECEIVE 0\nPRINT R$\nN = RECEIVE 0\nPRINT N\n",
     "Z\xF0", "Z\n   240\n", "O"},
};

class SerialFiles : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialFiles, ReceiveFromAndSendToThePortFiles) {
  const SerialCase& test = GetParam();
  char pattern[] = "/tmp/tavo_serial_files_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path directory = pattern;
  std::ofstream(directory / "PROG.TAV", std::ios::binary) << test.source;
  std::ofstream(directory / "in.bin", std::ios::binary) << test.input;
  CommandRun compiled = RunCommand(directory, TAVOC_PROGRAM, "tavoc", {"PROG.TAV", "C"});
  EXPECT_EQ(compiled.output, "Created:  PROG.COM\n");
  CommandRun ran = RunCommand(directory, TAVORUN_PROGRAM, "tavorun",
                              {"--root", directory.string(), "--com1-input", (directory / "in.bin").string(),
                               "--com1", (directory / "out.bin").string(), "PROG.COM"});
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_EQ(ran.output, test.screen);
  EXPECT_EQ(ReadFileText(directory / "out.bin"), test.output);
  fs::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(Programs, SerialFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavoc::testing
