// Options, the project file and the stack size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "compiler/driver/command_line.h"
#include "tests/support/test_names.h"

namespace tavoc {
namespace {

// One argument for ApplyOption with the result it must return and, where `field` is set, the value
// that member must hold afterwards.
struct OptionCase {
  const char* argument;
  bool valid;
  uint16_t CompileOptions::*field;  // null: a text option or none
  uint16_t value;
};

class Options : public ::testing::TestWithParam<OptionCase> {};

// The options start from their defaults, so a refused argument with a field, such as STK=16, also
// shows that the field was left at 0.
TEST_P(Options, Apply) {
  CompileOptions options;
  EXPECT_EQ(ApplyOption(options, GetParam().argument), GetParam().valid) << GetParam().argument;
  if (GetParam().field) {
    EXPECT_EQ(options.*GetParam().field, GetParam().value) << GetParam().argument;
  }
}

// Upper and lower case spellings stand side by side because option names ignore case. For the
// stack size 17 is the lowest value taken; 65553 is 65536 + 17, so its low 16 bits pass as 17. The
// test names carry Valid_ or Invalid_ before the argument.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Options,
    ::testing::Values(OptionCase{"C", true, &CompileOptions::PauseAfterErrors, 0},
                      OptionCase{"c", true, &CompileOptions::PauseAfterErrors, 0},
                      OptionCase{"L", true, &CompileOptions::ListAll, 1},
                      OptionCase{"S", true, &CompileOptions::SymbolFile, 1},
                      OptionCase{"P", true, &CompileOptions::PrinterListing, 1},
                      OptionCase{"D", true, &CompileOptions::DiskListing, 1},
                      OptionCase{"X", true, &CompileOptions::DebugInfo, 1},
                      OptionCase{"E", true, &CompileOptions::ExtendedMath, 1},
                      OptionCase{"B/COM", true, &CompileOptions::OutputKind, 0},
                      OptionCase{"b/exe", true, &CompileOptions::OutputKind, 1},
                      OptionCase{"B/OBJ", true, &CompileOptions::OutputKind, 2},
                      OptionCase{"DEC", true, &CompileOptions::DecimalMath, 1},
                      OptionCase{"DECIMAL", true, &CompileOptions::DecimalMath, 1},
                      OptionCase{"dec", true, &CompileOptions::DecimalMath, 1},
                      OptionCase{"DEX", false, nullptr, 0},
                      OptionCase{"STK=17", true, &CompileOptions::StackRequest, 17},
                      OptionCase{"stk=3000", true, &CompileOptions::StackRequest, 3000},
                      OptionCase{"STK=16", false, &CompileOptions::StackRequest, 0},
                      OptionCase{"STK=0", false, &CompileOptions::StackRequest, 0},
                      OptionCase{"STK=abc", false, &CompileOptions::StackRequest, 0},
                      OptionCase{"STK=40000", false, &CompileOptions::StackRequest, 0},  // negative as 16 bits
                      OptionCase{"STK=65553", true, &CompileOptions::StackRequest, 17},  // low 16 bits
                      OptionCase{"LIB=x", true, nullptr, 0},
                      OptionCase{"CC", false, nullptr, 0},
                      OptionCase{"B/BIN", false, nullptr, 0},
                      OptionCase{"", false, nullptr, 0}),
    [](const auto& info) { return (info.param.valid ? "Valid_" : "Invalid_") + testing::TestNameOf(info.param.argument); });

// Besides the quotes, a line end at the end of the value is dropped, as the OBJ case shows; blanks
// inside the value stay.
TEST(CommandLine, TextOptionsDropQuotesAndKeepTheirCase) {
  CompileOptions options;
  EXPECT_TRUE(ApplyOption(options, "lib=\"/opt/Libs/a.lib\""));
  EXPECT_TRUE(ApplyOption(options, "OBJ=one.obj two.obj\r\n"));
  EXPECT_TRUE(ApplyOption(options, "LNK=/usr/Local/bin"));
  EXPECT_EQ(options.LinkLibraries, "/opt/Libs/a.lib");
  EXPECT_EQ(options.ExtraObjects, "one.obj two.obj");
  EXPECT_EQ(options.LinkerPath, "/usr/Local/bin");
  // A text that is too long is still accepted, but cut to kOptionTextLimit characters.
  EXPECT_TRUE(ApplyOption(options, "LIB=" + std::string(200, 'x')));
  EXPECT_EQ(options.LinkLibraries.size(), kOptionTextLimit);
}

TEST(CommandLine, InvalidOptionMessageShowsTheArgumentUpperCased) {
  EXPECT_EQ(InvalidOptionMessage("stk=abc"), "      ** E022 Invalid Option: STK=ABC -- Compile Terminated\n");
}

TEST(CommandLine, StackSize) {
  struct Case {
    uint16_t request;
    uint16_t debug;
    uint16_t size;
  };
  // Without debug information a request of 16 or less gives the default of 2000, and 17 is the
  // first one used as it is. With it 4000 is the least: 100 is raised to 4000, while 4001 stays.
  // 60000 must come through unchanged, so the size has to be handled as unsigned.
  const Case cases[] = {{0, 0, 2000},    {16, 0, 2000},   {17, 0, 17},     {3000, 0, 3000},
                        {0, 1, 4000},    {100, 1, 4000},  {4000, 1, 4000}, {4001, 1, 4001},
                        {60000, 0, 60000}, {60000, 1, 60000}};
  for (const Case& c : cases) {
    CompileOptions options;
    options.StackRequest = c.request;
    options.DebugInfo = c.debug;
    DeriveStackSize(options);
    EXPECT_EQ(options.StackSize, c.size) << c.request << (c.debug ? " with X" : "");
  }
}

TEST(CommandLine, UsageTextStartsWithTheBannerAndEndsWithTheExample) {
  std::string usage = UsageText();
  // 18 is the length of the expected banner text, its last blank included.
  EXPECT_EQ(usage.substr(0, 18), "TAVO Version 5.00 ");
  EXPECT_NE(usage.find("\nFORMAT:  TAVOC progname [option1[option2[optionN]]]\nOptions:\n\nB/COM  "),
            std::string::npos);
  EXPECT_NE(usage.find("\nX      Create DEBUG information  (Default: No DEBUG information is created)\n\n"
                       "For example:  to compile program 'DEMO.TAV' with options 'L' and 'S'\n"),
            std::string::npos);
  // 54 is the length of the last line with its line end, so nothing may follow it.
  EXPECT_EQ(usage.substr(usage.size() - 54), "The executable file created will be called 'DEMO.COM'\n");
}

// Gives each test a scratch folder of its own and a path for one project file in it.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavoc_project_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    path_ = directory_ + "/PROG.PRJ";
  }
  // rmdir removes only an empty folder, so the project file goes first. A test that writes another
  // file there must delete it itself. When no project file was written, the failed remove does no
  // harm.
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(directory_.c_str());
  }
  CompileOptions Read(const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before ReadProjectFile opens it. A later call replaces the old text.
    std::ofstream(path_, std::ios::binary) << text;
    CompileOptions options;
    ReadProjectFile(path_, options);
    return options;
  }
  std::string directory_, path_;
};

// The first line only has to begin with 4, as "4.0 project" does, and the lines may end in CR LF.
TEST_F(ProjectFile, KeysSetTheirOptions) {
  CompileOptions options = Read(
      "4.0 project\r\nOBJ=a.obj b.obj\r\nLIB=\"x.lib\"\r\nLNK=/opt/link\r\nSTK=16\r\nBLD=1\r\nSRC=1\r\n"
      "PRT=1\r\nSYM=1\r\nDBG=1\r\nMTH=1\r\nDEC=1\r\n");
  EXPECT_EQ(options.ExtraObjects, "a.obj b.obj");
  // This differs from the command line, where ApplyOption drops the quotes.
  EXPECT_EQ(options.LinkLibraries, "\"x.lib\"") << "project values are copied as they are";
  EXPECT_EQ(options.LinkerPath, "/opt/link");
  // The same value is refused as STK=16 on the command line.
  EXPECT_EQ(options.StackRequest, 16) << "no lower bound in the project file";
  EXPECT_EQ(options.OutputKind, 1);
  EXPECT_EQ(options.ListAll, 1);
  EXPECT_EQ(options.PrinterListing, 1);
  EXPECT_EQ(options.SymbolFile, 1);
  EXPECT_EQ(options.DebugInfo, 1);
  EXPECT_EQ(options.ExtendedMath, 1);
  EXPECT_EQ(options.DecimalMath, 1);
}

// Each text holds something that must be passed over, and both fields checked must still have
// their default of 0. In most cases a BLD=1 placed after the obstacle would show up in OutputKind
// if it were read.
TEST_F(ProjectFile, WhatSetsNothing) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"first line not 4", "5\nBLD=1\n"},
      {"empty file", ""},
      {"keys are case-sensitive", "4\nbld=1\nstk=300\n"},
      {"unknown keys are ignored", "4\nXYZ=1\n"},
      {"a line without line end is not used", "4\nBLD=1"},
      {"reading stops at an overlong line", "4\n" + std::string(80, 'x') + "\nBLD=1\n"},
      {"unknown output kind", "4\nBLD=7\n"},
  };
  for (const Case& c : cases) {
    CompileOptions options = Read(c.text);
    EXPECT_EQ(options.OutputKind, 0) << c.name;
    EXPECT_EQ(options.StackRequest, 0) << c.name;
  }
}

TEST_F(ProjectFile, LongestLineIsStillRead) {
  // The BLD line after the long one shows that reading went on, in contrast to the overlong line
  // in WhatSetsNothing.
  CompileOptions options = Read("4\nOBJ=" + std::string(74, 'o') + "\nBLD=2\n");  // 78 characters and LF
  EXPECT_EQ(options.ExtraObjects.size(), 74u);
  EXPECT_EQ(options.OutputKind, 2);
}

TEST_F(ProjectFile, MissingFileSetsNothing) {
  CompileOptions options;
  ReadProjectFile(directory_ + "/NONE.PRJ", options);
  // PauseAfterErrors is 1 by default, so a 1 here means the options were not touched.
  EXPECT_EQ(options.PauseAfterErrors, 1);
  EXPECT_EQ(options.OutputKind, 0);
}

}  // namespace
}  // namespace tavoc
