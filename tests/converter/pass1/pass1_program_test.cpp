// gwt1 as gwtrans runs it: the argument list and pass marker, the exit
// codes, the files it reads and writes, and every program of the GW-BASIC
// corpus.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/process.h"
#include "tests/converter/pass1/pass1_run.h"

namespace {

namespace fs = std::filesystem;
using pass1_test::RunGwt1;
using pass1_test::ScratchDirectory;
using pass1_test::WithDosLineEnds;

// Runs gwt1 with its standard output going to `stdoutFile`.
host::ChildResult RunWithOutput(const std::vector<std::string>& arguments, const std::string& stdoutFile,
                                const std::string& stderrFile) {
  std::vector<std::string> shellFree = {"-c", "exec \"$0\" \"$@\" >\"$OUT\" 2>\"$ERR\"", GWT1_PROGRAM};
  shellFree.insert(shellFree.end(), arguments.begin(), arguments.end());
  ::setenv("OUT", stdoutFile.c_str(), 1);
  ::setenv("ERR", stderrFile.c_str(), 1);
  return host::RunChild("/bin/sh", shellFree);
}

// Every argument list that is not exactly three files, "EXTEND" or nothing,
// and the marker "gwt1" is refused with the one message, exit code 1 and no file touched.
TEST(Pass1Invocation, RefusesAnythingButTheDriversArgumentList) {
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"PROG.BAS"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "GWT1"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "gwt2"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "gwt1", "extra"},
      // EXTEND is taken only in its place before the marker, as written.
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "extend", "gwt1"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "gwt1", "EXTEND"},
      {"PROG.BAS", "PROG.TMP", "PROG.LBL", "EXTEND", "EXTEND", "gwt1"},
  };
  for (const auto& arguments : refused) {
    ScratchDirectory directory;
    directory.Write("PROG.BAS", "10 END\n");
    std::vector<std::string> paths;
    for (const std::string& a : arguments) paths.push_back(a.find('.') != std::string::npos ? directory.File(a) : a);
    host::ChildResult child = RunWithOutput(paths, directory.File("out.txt"), directory.File("err.txt"));
    ASSERT_TRUE(child.started);
    EXPECT_EQ(child.exitCode, 1) << arguments.size() << " arguments";
    EXPECT_EQ(directory.Read("out.txt"), "Run GWTRANS to convert GWBASIC programs to TAVO format\n");
    EXPECT_FALSE(directory.Exists("PROG.TMP"));
    EXPECT_FALSE(directory.Exists("PROG.LBL"));
  }
}

// A normal run prints only its banner line when its output is no terminal,
// writes both files with CR LF line ends and ends with exit code 0.
TEST(Pass1Invocation, WritesDosTextAndOnlyTheBannerOnStandardOutput) {
  ScratchDirectory directory;
  directory.Write("PROG.BAS", "10 GOTO 10\n");
  host::ChildResult child = RunWithOutput(
      {directory.File("PROG.BAS"), directory.File("PROG.TMP"), directory.File("PROG.LBL"), "gwt1"},
      directory.File("out.txt"), directory.File("err.txt"));
  ASSERT_TRUE(child.started);
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(directory.Read("out.txt"), "GWT1 1.0  GW-BASIC to TAVO converter, pass 1: translator\n");
  EXPECT_EQ(directory.Read("err.txt"), "");
  EXPECT_EQ(directory.Read("PROG.TMP"), "L10:\r\nGOTO L10:\r\n");
  EXPECT_EQ(directory.Read("PROG.LBL"), "L10:\r\n");
}

// The driver passes the input name with its extension upper-cased; on the
// host the file is found ignoring case.
TEST(Pass1Invocation, FindsTheInputIgnoringCase) {
  ScratchDirectory directory;
  directory.Write("test.bas", "10 END\n");
  host::ChildResult child = host::RunChild(
      GWT1_PROGRAM, {directory.File("test.BAS"), directory.File("test.TMP"), directory.File("test.LBL"), "gwt1"});
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(directory.Read("test.TMP"),
            WithDosLineEnds("L10:\nEND\n* END statement won't close open files automatically\n"));
}

// The failures of the files themselves: a missing input or an output that
// cannot be created ends with 1, a label file that cannot be created with 99
// (NAME.TMP is complete by then).
TEST(Pass1Invocation, FileFailuresHaveTheirExitCodes) {
  ScratchDirectory directory;
  directory.Write("PROG.BAS", "10 END\n");
  struct Case {
    const char* bas;
    const char* tmp;
    const char* lbl;
    int exitCode;
    bool tmpWritten;
  } cases[] = {
      {"NONE.BAS", "PROG.TMP", "PROG.LBL", 1, false},
      {"PROG.BAS", "no/such/PROG.TMP", "PROG.LBL", 1, false},
      {"PROG.BAS", "PROG.TMP", "no/such/PROG.LBL", 99, true},
  };
  for (const Case& c : cases) {
    fs::remove(directory.File("PROG.TMP"));
    host::ChildResult child = RunWithOutput(
        {directory.File(c.bas), directory.File(c.tmp), directory.File(c.lbl), "gwt1"},
        directory.File("out.txt"), directory.File("err.txt"));
    EXPECT_EQ(child.exitCode, c.exitCode) << c.bas << " " << c.tmp << " " << c.lbl;
    EXPECT_EQ(directory.Exists("PROG.TMP"), c.tmpWritten) << c.tmp;
  }
}

// The token buffer holds a whole GW-BASIC line: a token of 255 characters
// is accepted; one of 256 (only a line longer than GW-BASIC allows has one)
// ends pass 1 with the scanner's message on standard error and exit code 1,
// before NAME.LBL.
TEST(Pass1Invocation, TokenBufferHoldsAWholeGwBasicLine) {
  for (size_t length : {255u, 256u}) {
    ScratchDirectory directory;
    std::string name(length, 'A');
    directory.Write("PROG.BAS", "10 " + name + "=1\n");
    host::ChildResult child = RunWithOutput(
        {directory.File("PROG.BAS"), directory.File("PROG.TMP"), directory.File("PROG.LBL"), "gwt1"},
        directory.File("out.txt"), directory.File("err.txt"));
    if (length == 255) {
      EXPECT_EQ(child.exitCode, 0);
      EXPECT_EQ(directory.Read("PROG.TMP"), WithDosLineEnds("L10:\nTAVO0@ = 1\n" + name + "@ = TAVO0@\n"));
    } else {
      EXPECT_EQ(child.exitCode, 1);
      EXPECT_EQ(directory.Read("err.txt"), "yylex: Token buffer overflow\n");
      EXPECT_EQ(directory.Read("PROG.TMP"), WithDosLineEnds("L10:\n"));
      EXPECT_FALSE(directory.Exists("PROG.LBL"));
    }
  }
}

// Every program of the development corpus converts with exit code 0 (a
// crash or a sanitizer report would end it otherwise) and its labels all
// come from statements.
TEST(Pass1Corpus, ConvertsEveryProgram) {
  const fs::path corpus = fs::path(TAVO_SHARED_DIR) / "corpus" / "gwbasic";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no GW-BASIC corpus at " << corpus;
  std::vector<fs::path> programs;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (entry.is_regular_file() && extension == ".bas") programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  ASSERT_FALSE(programs.empty());

  int lines = 0, syntaxErrors = 0;
  for (const fs::path& program : programs) {
    ScratchDirectory directory;
    pass1_test::Pass1Run run = RunGwt1(directory, pass1_test::ReadFileBytes(program.string()));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << program;
    EXPECT_TRUE(run.lblWritten) << program;
    // Each TMP line ends in CR LF; label lines and syntax-error lines are counted.
    size_t start = 0;
    while (start < run.tmp.size()) {
      size_t end = run.tmp.find("\r\n", start);
      if (end == std::string::npos) break;
      std::string line = run.tmp.substr(start, end - start);
      if (line.size() > 1 && line[0] == 'L' && line.back() == ':') ++lines;
      if (line.find(": Syntax error") != std::string::npos) ++syntaxErrors;
      start = end + 2;
    }
  }
  RecordProperty("programs", static_cast<int>(programs.size()));
  RecordProperty("lines", lines);
  RecordProperty("syntax_errors", syntaxErrors);
  std::printf("corpus: %zu programs, %d GW-BASIC lines, %d syntax-error lines\n", programs.size(), lines,
              syntaxErrors);
  EXPECT_GT(lines, 0);
}

}  // namespace
