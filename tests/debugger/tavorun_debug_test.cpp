// The debugger as a user meets it: tavoc with X, then tavorun with --trace,
// --trace-file, --break and --debug in a pipe (commands on standard input,
// the debugger's text on standard error, the screen on standard output);
// the messages when NAME.DBG or the source is missing or stale; and a
// program compiled with X against DOSBox, whose INT 3 handler ignores it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/dosbox_harness.h"
#include "tests/support/golden_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const kProgram =
    "REM count to two\n"  // 1
    "FOR I = 1 TO 2\n"    // 2
    "  GOSUB SHOW:\n"     // 3
    "NEXT I\n"            // 4
    "S$ = \"DONE\"\n"     // 5
    "PRINT S$\n"          // 6
    "END\n"               // 7
    "SHOW:\n"             // 8
    "  PRINT I\n"         // 9
    "  RETURN\n";         // 10

const char* const kScreen = "     1\n     2\nDONE\n";

using tavoc::testing::ReadFileText;

struct ProcessRun {
  int exitCode = -1;
  std::string out, err;
};

class TavorunDebug : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavorun_debug_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    Write("prog.tav", kProgram);
  }
  void TearDown() override { fs::remove_all(directory_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }

  // Runs `program` in the test directory: standard input from `input`,
  // standard output and standard error each to a file.
  ProcessRun Start(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& input = "") {
    Write(".stdin", input);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(120);
      int in = open(".stdin", O_RDONLY);
      int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      execv(program.c_str(), argv.data());
      _exit(121);
    }
    ProcessRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileText(directory_ / ".stdout");
    run.err = ReadFileText(directory_ / ".stderr");
    return run;
  }

  void Compile(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"prog", "C"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ProcessRun run = Start(TAVOC_PROGRAM, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.out;
  }

  ProcessRun Tavorun(const std::vector<std::string>& arguments, const std::string& input = "") {
    return Start(TAVORUN_PROGRAM, arguments, input);
  }

  fs::path directory_;
};

TEST_F(TavorunDebug, TraceToStandardErrorOrAFile) {
  for (const char* kind : {"B/COM", "B/EXE"}) {
    Compile({"X", kind});
    std::string program = std::string(kind) == "B/COM" ? "prog.com" : "prog.exe";
    const std::string trace =
        "00002 FOR I = 1 TO 2\n00003   GOSUB SHOW:\n00008 SHOW:\n00009   PRINT I\n00010   RETURN\n"
        "00004 NEXT I\n00003   GOSUB SHOW:\n00008 SHOW:\n00009   PRINT I\n00010   RETURN\n00004 NEXT I\n"
        "00005 S$ = \"DONE\"\n00006 PRINT S$\n00007 END\n";
    ProcessRun traced = Tavorun({"--trace", program});
    EXPECT_EQ(traced.exitCode, 0) << kind;
    EXPECT_EQ(traced.err, trace) << kind;
    EXPECT_EQ(traced.out, kScreen) << kind;

    ProcessRun toFile = Tavorun({"--trace-file", "trace.txt", program});
    EXPECT_EQ(toFile.exitCode, 0) << kind;
    EXPECT_EQ(toFile.err, "") << kind;
    EXPECT_EQ(ReadFileText(directory_ / "trace.txt"), trace) << kind;
    EXPECT_EQ(toFile.out, kScreen) << kind;
  }
}

// The instruction bound ends a traced endless loop like any other run.
TEST_F(TavorunDebug, TraceIsBoundedByTheInstructionBound) {
  Write("prog.tav", "L1:\nGOTO L1:\n");
  Compile({"X"});
  ProcessRun run = Tavorun({"--max-instructions", "100", "--trace-file", "trace.txt", "prog.com"});
  EXPECT_EQ(run.exitCode, 244);
  std::string trace = ReadFileText(directory_ / "trace.txt");
  EXPECT_EQ(trace.substr(0, 25), "00001 L1:\n00002 GOTO L1:\n");
  EXPECT_LT(trace.size(), 100u * 16);
}

TEST_F(TavorunDebug, BreakAndQuit) {
  Compile({"X"});
  ProcessRun run = Tavorun({"--break", "9", "--break-quit", "prog.com"});
  EXPECT_EQ(run.exitCode, 248);
  EXPECT_EQ(run.err,
            "Break at line 9:   PRINT I\n  ERROR =      0\n  EXTENDED =      0\n  DEFSEG =     -1\n"
            "  I =      1\n  S$ = \ntavorun: ended at the break at line 9\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(TavorunDebug, ScriptedSessionOnStandardInput) {
  Compile({"X", "B/EXE"});
  ProcessRun run = Tavorun({"--debug", "prog.exe"}, "b 6\nc\np S$\ns\np S$\nwhere\nc\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "Line 2: FOR I = 1 TO 2\n(tavo) b 6\nBreakpoint at line 6\n(tavo) c\n"
            "Break at line 6: PRINT S$\n(tavo) p S$\n  S$ = DONE\n(tavo) s\nLine 7: END\n"
            "(tavo) p S$\n  S$ = DONE\n(tavo) where\nLine 7, GOSUB depth 0\n(tavo) c\n"
            "Program ended with return code 0\n");
  EXPECT_EQ(run.out, kScreen);
}

TEST_F(TavorunDebug, ClearMessagesWhenTheDebugFilesAreMissingOrStale) {
  Compile({});
  ProcessRun noDebugFile = Tavorun({"--trace", "prog.com"});
  EXPECT_EQ(noDebugFile.exitCode, 241);
  EXPECT_EQ(noDebugFile.err, "tavorun: prog.dbg not found: compile the program with the X option to debug it\n");
  EXPECT_EQ(noDebugFile.out, "") << "the program does not run";

  // A debug file left from a compile with X does not fit the program
  // compiled again without it.
  Compile({"X"});
  fs::copy_file(directory_ / "prog.dbg", directory_ / "keep.dbg");
  Compile({});
  fs::copy_file(directory_ / "keep.dbg", directory_ / "prog.dbg");
  ProcessRun stale = Tavorun({"--trace", "prog.com"});
  EXPECT_EQ(stale.exitCode, 241);
  EXPECT_EQ(stale.err,
            "tavorun: prog.dbg does not match prog.com: line 2 has no NOP where the debug file puts it "
            "(compile it again with X)\n");

  Compile({"X"});
  fs::rename(directory_ / "prog.tav", directory_ / "other.tav");
  ProcessRun noSource = Tavorun({"--trace", "prog.com"});
  EXPECT_EQ(noSource.exitCode, 241);
  EXPECT_EQ(noSource.err, "tavorun: source prog.tav not found (name it with --source FILE)\n");
  ProcessRun named = Tavorun({"--source", "other.tav", "--trace", "prog.com"});
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_EQ(named.err.substr(0, 21), "00002 FOR I = 1 TO 2\n");

  Write("short.tav", "PRINT 1\n");
  ProcessRun wrongSource = Tavorun({"--source", "short.tav", "--trace", "prog.com"});
  EXPECT_EQ(wrongSource.exitCode, 241);
  EXPECT_EQ(wrongSource.err,
            "tavorun: short.tav has 1 lines, but prog.dbg names line 2: not the program's source\n");
}

TEST_F(TavorunDebug, OptionErrors) {
  Compile({"X"});
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {{"--break", "x", "prog.com"}, 240, "tavorun: --break wants a source line number (see tavorun --help)\n"},
      {{"--break", "0", "prog.com"}, 240, "tavorun: --break wants a source line number (see tavorun --help)\n"},
      {{"--break-quit", "prog.com"}, 240, "tavorun: --break-quit needs --break LINE (see tavorun --help)\n"},
      {{"--break", "11", "prog.com"}, 240, "tavorun: --break 11: no line with code at or after it\n"},
  };
  for (const Case& c : cases) {
    ProcessRun run = Tavorun(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_EQ(run.err, c.err);
  }
  // A line without code moves to the next line that has code.
  ProcessRun moved = Tavorun({"--break", "1", "--break-quit", "prog.com"});
  EXPECT_EQ(moved.exitCode, 248);
  EXPECT_EQ(moved.err.substr(0, moved.err.find('\n', moved.err.find('\n') + 1) + 1),
            "tavorun: --break 1: that line has no code, stopping at line 2\nBreak at line 2: FOR I = 1 TO 2\n");
}

// A session the debugger refuses (a stale NAME.DBG, a break line without
// code) makes no trace file and no device file, and leaves an old one as it
// was.
TEST_F(TavorunDebug, RefusedSessionLeavesTheTraceFileAsItWas) {
  // A debug file of a compile with X does not fit the program compiled
  // again without it.
  Compile({"X"});
  fs::copy_file(directory_ / "prog.dbg", directory_ / "stale.dbg");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
  };
  const Case cases[] = {
      {"stale debug file", {"--trace-file", "trace.txt", "--printer", "lpt.txt", "prog.com"}, 241},
      {"break line without code", {"--trace-file", "trace.txt", "--printer", "lpt.txt", "--break", "11", "prog.com"}, 240},
  };
  for (const Case& c : cases) {
    for (bool old : {false, true}) {
      if (c.exitCode == 241) {
        Compile({});
        fs::copy_file(directory_ / "stale.dbg", directory_ / "prog.dbg", fs::copy_options::overwrite_existing);
      } else {
        Compile({"X"});
      }
      fs::remove(directory_ / "trace.txt");
      if (old) Write("trace.txt", "old trace");
      ProcessRun run = Tavorun(c.arguments);
      EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
      EXPECT_EQ(fs::exists(directory_ / "trace.txt"), old) << c.what;
      if (old) {
        EXPECT_EQ(ReadFileText(directory_ / "trace.txt"), "old trace") << c.what;
      }
      EXPECT_FALSE(fs::exists(directory_ / "lpt.txt")) << c.what;
    }
  }
}

// DOSBox's INT 3 handler returns at once: a program compiled with X shows
// there the same screen as in tavorun without the debugger.
TEST_F(TavorunDebug, ProgramWithXRunsInDosbox) {
  std::string harness = std::string(TAVO_SHARED_DIR) + "/dosbox";
  std::string missing = tavoc::testing::DosboxMissing(harness);
  if (!missing.empty()) GTEST_SKIP() << missing;
  for (const char* kind : {"B/COM", "B/EXE"}) {
    Compile({"X", kind});
    std::string program = std::string(kind) == "B/COM" ? "PROG.COM" : "PROG.EXE";
    fs::path work = directory_ / "dosbox";
    fs::create_directories(work);
    fs::copy_file(directory_ / (std::string(kind) == "B/COM" ? "prog.com" : "prog.exe"), work / program,
                  fs::copy_options::overwrite_existing);
    tavoc::testing::DosboxRun dosbox = tavoc::testing::RunInDosbox(harness, directory_ / "out", work, program);
    ASSERT_TRUE(dosbox.started);
    std::string rc = dosbox.rc;
    ASSERT_FALSE(rc.empty() || rc[0] == 'E') << "DOSBox harness failed: " << rc;
    EXPECT_EQ(std::stoi(rc), 0) << kind;
    std::string screen = dosbox.screen;

    ProcessRun ours = Tavorun({program == "PROG.COM" ? "prog.com" : "prog.exe"});
    EXPECT_EQ(ours.exitCode, 0) << kind;
    EXPECT_EQ(screen + "\n", ours.out) << kind;
    EXPECT_EQ(ours.out, kScreen) << kind;
  }
}

}  // namespace
