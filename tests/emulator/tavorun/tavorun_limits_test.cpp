// tavorun's limits as a child process: host time (--max-seconds, exit code
// 249, also while the program waits for a key that never comes), disk bytes
// (--max-disk-bytes), and device output streamed to its destination, so that
// a flood of output or port writes does not grow the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/emulator/support/machine_fixture.h"

extern char** environ;

namespace emulator_test {
namespace {

struct Child {
  int status = -1;
  std::string err;
  long maxResidentKilobytes = 0;
  double seconds = 0;
};

// The environment with a small AddressSanitizer quarantine: in the
// sanitizer build freed memory is held back for a while (256 MB by
// default), which would count as resident; a small one leaves the size the
// program itself holds. Other builds ignore the setting.
std::vector<char*> ChildEnvironment() {
  static std::vector<std::string> entries;
  if (entries.empty()) {
    std::string asan = "ASAN_OPTIONS=quarantine_size_mb=4";
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string text = *entry;
      if (text.rfind("ASAN_OPTIONS=", 0) == 0) asan = text + ":quarantine_size_mb=4";
      else entries.push_back(text);
    }
    entries.push_back(asan);
  }
  std::vector<char*> pointers;
  for (std::string& entry : entries) pointers.push_back(entry.data());
  pointers.push_back(nullptr);
  return pointers;
}

class TavorunLimitsTest : public MachineTest {
 protected:
  // Runs tavorun in the root (its current directory) with `arguments`, standard input from `input`,
  // standard output to /dev/null, standard error captured.
  Child Tavorun(std::vector<std::string> arguments, const std::string& input = "/dev/null") {
    return TavorunTo(std::move(arguments), "/dev/null", input);
  }
  // The same with standard output to the file `output`.
  Child TavorunTo(std::vector<std::string> arguments, const std::string& output,
                  const std::string& input = "/dev/null") {
    std::string errPath = root + "-err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {TAVORUN_PATH, "--root", root};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    Child child;
    pid_t pid = 0;
    auto start = std::chrono::steady_clock::now();
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(root);
    int spawned = posix_spawn(&pid, TAVORUN_PATH, &actions, nullptr, pointers.data(), ChildEnvironment().data());
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return child;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child.maxResidentKilobytes = usage.ru_maxrss;
    std::ifstream in(errPath);
    child.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(errPath);
    return child;
  }
  // The resident size of a run of a program that ends at once, in the same
  // build and engine: the floor the streaming tests measure growth from (the
  // sanitizers and the lockstep engine's shadow memory raise it).
  long ResidentBaselineKilobytes() {
    WriteProgram("BASE.COM", "EXIT 0");
    Child child = Tavorun({"BASE.COM"});
    EXPECT_EQ(child.status, 0) << child.err;
    return child.maxResidentKilobytes;
  }
  // How far a run that streams its output or input may grow beyond that
  // floor: far below what keeping the data would take (100 MB and more).
  static constexpr long kStreamGrowthKilobytes = 32 * 1024;
  static std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(TavorunLimitsTest, HelpListsTheLimitsAndTheirExitCode) {
  std::string outPath = root + "/help.txt";
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  char* argv[] = {const_cast<char*>(TAVORUN_PATH), const_cast<char*>("--help"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, TAVORUN_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string help = ReadFile("help.txt");
  for (const char* text : {"--max-seconds N", "--max-disk-bytes N", "249", "REP", "67108864", ": 60;", "4096",
                           "250", "can return 240-250 itself too", "cut short as a full device"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
}

// The instruction bound (20 billion, more than any host runs in a second)
// ends the run with 244 if the time limit never fires.
TEST_F(TavorunLimitsTest, MaxSecondsEndsARunawayLoop) {
  WriteProgram("PROG.COM", "l: jmp l");
  Child child = Tavorun({"--max-instructions", "20000000000", "--max-seconds", "1", "PROG.COM"});
  EXPECT_EQ(child.status, 249) << child.err;
  EXPECT_NE(child.err.find("time limit of 1 s"), std::string::npos) << child.err;
  EXPECT_GE(child.seconds, 1.0);
}

TEST_F(TavorunLimitsTest, MaxSecondsEndsAWaitForAKeyThatNeverComes) {
  // Standard input is a FIFO that stays open and silent.
  std::string fifo = root + "/keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int keep = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(keep, 0);
  WriteProgram("PROG.COM", "mov ah,0\nint 16h\nEXIT 0");
  Child child = Tavorun({"--max-seconds", "1", "PROG.COM"}, fifo);
  close(keep);
  EXPECT_EQ(child.status, 249) << child.err;
  EXPECT_NE(child.err.find("time limit of 1 s"), std::string::npos) << child.err;
  EXPECT_GE(child.seconds, 1.0);
}

TEST_F(TavorunLimitsTest, BadLimitValuesAreUsageErrors) {
  for (const char* option : {"--max-seconds", "--max-disk-bytes"}) {
    for (const char* value : {"", "-1", "10x", "99999999999999999999999"}) {
      Child child = Tavorun({option, value, "PROG.COM"});
      EXPECT_EQ(child.status, 240) << option << " " << value;
      EXPECT_NE(child.err.find(option), std::string::npos) << child.err;
    }
  }
}

TEST_F(TavorunLimitsTest, MaxDiskBytesCutsWritesShort) {
  // A loop writing 64 KB at a time until a write is cut short.
  WriteProgram("PROG.COM", R"(
  mov dx, name
  xor cx, cx
  DOS 3Ch
  mov bx, ax
l:
  mov cx, 0FFFFh
  xor dx, dx
  DOS 40h
  EXIT_IF_CARRY 1
  cmp ax, cx
  je l
  EXIT 0
name db 'OUT.DAT',0
)");
  // 1000 bytes of data after the 4096 the new file itself counts.
  Child child = Tavorun({"--max-disk-bytes", "5096", "PROG.COM"});
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_EQ(ReadFile("OUT.DAT").size(), 1000u);
}

TEST_F(TavorunLimitsTest, PortWriteLoopKeepsTheProcessSmall) {
  // 20 million instructions, a third of them port writes; each used to be kept.
  WriteProgram("PROG.COM", "mov dx,80h\nl: out dx,al\ninc ax\njmp l");
  Child child = Tavorun({"--max-instructions", "20000000", "--sound", "/dev/null", "PROG.COM"});
  EXPECT_EQ(child.status, 244) << child.err;
  EXPECT_LT(child.maxResidentKilobytes, ResidentBaselineKilobytes() + kStreamGrowthKilobytes);
}

TEST_F(TavorunLimitsTest, PrinterAndSerialOutputAreStreamed) {
  // 64 KB to the printer and to AUX, 1000 times each: 131 MB in all.
  WriteProgram("PROG.COM", R"(
  mov si, 1000
l:
  mov bx, 4
  mov cx, 0FFFFh
  xor dx, dx
  DOS 40h
  mov bx, 3
  mov cx, 0FFFFh
  DOS 40h
  dec si
  jnz l
  EXIT 0
)");
  Child child = Tavorun({"--printer", "/dev/null", "--com1", "/dev/null", "PROG.COM"});
  EXPECT_EQ(child.status, 0) << child.err;
  EXPECT_LT(child.maxResidentKilobytes, ResidentBaselineKilobytes() + kStreamGrowthKilobytes);
}

TEST_F(TavorunLimitsTest, StreamedDeviceFilesHoldEverything) {
  WriteProgram("PROG.COM", R"(
  mov si, 20
l:
  mov bx, 4
  mov cx, 1000
  mov dx, text
  DOS 40h
  dec si
  jnz l
  mov al, 'S'
  mov ah, 1
  xor dx, dx
  int 14h
  EXIT 0
text times 1000 db 'p'
)");
  Child child = Tavorun({"--printer", root + "/printer.txt", "--com1", root + "/com1.txt", "PROG.COM"});
  EXPECT_EQ(child.status, 0) << child.err;
  std::string printed = ReadFile("printer.txt");
  EXPECT_EQ(printed.size(), 20000u);
  EXPECT_EQ(printed.find_first_not_of('p'), std::string::npos);
  EXPECT_EQ(ReadFile("com1.txt"), "S");
}

// A device file that cannot be written is refused before the program runs.
TEST_F(TavorunLimitsTest, UnwritableDeviceFileIsReported) {
  WriteProgram("PROG.COM", "mov dl,'P'\nDOS 5\nEXIT 3");
  Child child = Tavorun({"--printer", root + "/missing/printer.txt", "PROG.COM"});
  EXPECT_EQ(child.status, 240) << child.err;
  EXPECT_NE(child.err.find("cannot write " + root + "/missing/printer.txt"), std::string::npos) << child.err;
}

// Every file tavorun writes is refused before the run (240, nothing
// written, the program not run) when it is one of the run's inputs (a hard
// link too), a FIFO, a device, a read-only file or in a folder that is not
// there; a link in its place is replaced, never written through.
TEST_F(TavorunLimitsTest, OutputsNeverLandOnAnInputOrThroughALink) {
  enum class Place { kNone, kProgram, kHardLinkToProgram, kKeysFile, kSymlinkOutside, kFifo, kReadOnly };
  struct Case {
    const char* option;
    const char* path;  // in the root
    Place place;
    int status;
    std::string message;  // "" when the run goes ahead
  };
  const std::string same = " is the same file as PROG.COM, which this run reads";
  const std::string read = " is a file this run reads";
  const Case cases[] = {
      {"--printer", "PROG.COM", Place::kProgram, 240, "cannot write PROG.COM: PROG.COM" + read},
      {"--sound", "PROG.COM", Place::kProgram, 240, "cannot write PROG.COM: PROG.COM" + read},
      {"--com1", "LINK.COM", Place::kHardLinkToProgram, 240, "cannot write LINK.COM: LINK.COM" + same},
      {"--screenshot", "PROG.COM", Place::kProgram, 240, "cannot write PROG.COM: PROG.COM" + read},
      {"--com2", "KEYS.TXT", Place::kKeysFile, 240,
       "cannot write KEYS.TXT: KEYS.TXT is a file this run reads"},
      {"--printer", "OUT.TXT", Place::kSymlinkOutside, 3, ""},
      {"--screenshot", "SHOT.PNG", Place::kSymlinkOutside, 3, ""},
      {"--printer", "OUT.FIFO", Place::kFifo, 240, "cannot write OUT.FIFO"},
      {"--sound", "RO.TXT", Place::kReadOnly, 240, "cannot write RO.TXT"},
      {"--com1", "/dev/zero", Place::kNone, 240, "cannot write /dev/zero"},
      {"--screenshot", "missing/SHOT.PNG", Place::kNone, 240, "cannot write missing/SHOT.PNG"},
  };
  const std::string outside = root + "-outside.txt";
  for (const Case& c : cases) {
    WriteProgram("PROG.COM", "mov dl,'P'\nDOS 5\nEXIT 3");
    WriteFile("KEYS.TXT", "abc");
    std::vector<uint8_t> program;
    {
      std::ifstream in(root + "/PROG.COM", std::ios::binary);
      program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(outside) << "outside";
    std::string path = c.path[0] == '/' ? c.path : root + "/" + c.path;
    switch (c.place) {
      case Place::kNone: case Place::kProgram: case Place::kKeysFile: break;
      case Place::kHardLinkToProgram: ASSERT_EQ(::link((root + "/PROG.COM").c_str(), path.c_str()), 0); break;
      case Place::kSymlinkOutside: ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0); break;
      case Place::kFifo: ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); break;
      case Place::kReadOnly:
        WriteFile(c.path, "old");
        ::chmod(path.c_str(), 0444);
        break;
    }
    Child child = Tavorun({"--keys-file", "KEYS.TXT", c.option, c.path, "PROG.COM"});
    EXPECT_EQ(child.status, c.status) << c.option << " " << c.path << ": " << child.err;
    if (!c.message.empty()) {
      EXPECT_EQ(child.err, "tavorun: " + c.message + " (see tavorun --help)\n") << c.option;
    } else {
      struct stat info;
      ASSERT_EQ(::lstat(path.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode)) << c.option << ": the link is replaced";
      EXPECT_GT(info.st_size, 0) << c.option;
    }
    std::ifstream in(root + "/PROG.COM", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), program)
        << c.option << ": the program is unchanged";
    EXPECT_EQ(ReadFile("KEYS.TXT"), "abc");
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "outside");
    if (c.place == Place::kFifo) {
      EXPECT_TRUE(std::filesystem::is_fifo(path));
    }
    if (c.place == Place::kReadOnly) {
      EXPECT_EQ(ReadFile(c.path), "old");
    }
    if (c.path[0] != '/') {
      ::chmod(path.c_str(), 0644);
      ::unlink(path.c_str());
    }
  }
  std::filesystem::remove(outside);
}

// Two outputs on one file would write over each other: the second is refused.
TEST_F(TavorunLimitsTest, TwoOutputsOnOneFileAreRefused) {
  WriteProgram("PROG.COM", "EXIT 0");
  Child child = Tavorun({"--printer", "OUT.TXT", "--com1", "OUT.TXT", "PROG.COM"});
  EXPECT_EQ(child.status, 240) << child.err;
  EXPECT_EQ(child.err,
            "tavorun: cannot write OUT.TXT: OUT.TXT is named for two outputs of this run (see tavorun "
            "--help)\n");
}

// A refused output refuses the whole run before any output is made: a file
// another output names earlier on the command line keeps what it held.
TEST_F(TavorunLimitsTest, RefusedOutputLeavesTheOthersAsTheyWere) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"--printer", "OUT.TXT", "--screenshot", "PROG.COM"},
       "cannot write PROG.COM: PROG.COM is a file this run reads"},
      {{"--printer", "OUT.TXT", "--com1", "OUT.TXT"},
       "cannot write OUT.TXT: OUT.TXT is named for two outputs of this run"},
      {{"--printer", "OUT.TXT", "--com1", "./OUT.TXT"},
       "cannot write ./OUT.TXT: ./OUT.TXT is the same file as OUT.TXT, which this run writes"},
      {{"--printer", "OUT.TXT", "--com1", "NEW.TXT", "--sound", "./NEW.TXT"},
       "cannot write ./NEW.TXT: ./NEW.TXT is the same file as NEW.TXT, which this run writes"},
      {{"--com2", "OUT.TXT", "--sound", "RO.TXT"}, "cannot write RO.TXT"},
      {{"--printer", "OUT.TXT", "--screenshot", "missing/SHOT.PNG"}, "cannot write missing/SHOT.PNG"},
  };
  for (const Case& c : cases) {
    WriteProgram("PROG.COM", "mov dl,'P'\nDOS 5\nEXIT 3");
    WriteFile("OUT.TXT", "kept");
    WriteFile("RO.TXT", "old");
    ::chmod((root + "/RO.TXT").c_str(), 0444);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("PROG.COM");
    Child child = Tavorun(arguments);
    EXPECT_EQ(child.status, 240) << c.message << ": " << child.err;
    EXPECT_EQ(child.err, "tavorun: " + c.message + " (see tavorun --help)\n");
    EXPECT_EQ(ReadFile("OUT.TXT"), "kept") << c.message;
    EXPECT_FALSE(std::filesystem::exists(root + "/NEW.TXT")) << c.message;
    ::chmod((root + "/RO.TXT").c_str(), 0644);
  }
}

// A flood of each kind of device output ends with its file exactly at the
// disk limit, and tavorun says so at the end; the program goes on.
TEST_F(TavorunLimitsTest, DeviceFloodsEndAtTheDiskLimit) {
  struct Case {
    std::vector<std::string> options;
    const char* file;  // "" for standard output (the transcript)
    const char* named;
    const char* body;
  };
  const char* printerFlood = "l:\nmov bx,4\nmov cx,1000\nxor dx,dx\nDOS 40h\njmp l";
  const Case cases[] = {
      {{"--printer", "OUT.TXT"}, "OUT.TXT", "printer output", printerFlood},
      {{"--com1", "OUT.TXT"}, "OUT.TXT", "--com1 output", "l:\nmov ax,0141h\nxor dx,dx\nint 14h\njmp l"},
      {{"--sound", "OUT.TXT"}, "OUT.TXT", "--sound output",
       "l:\nmov al,0B6h\nout 43h,al\nmov al,bl\nout 42h,al\nout 42h,al\ninc bx\nin al,61h\nor al,3\n"
       "out 61h,al\nand al,0FCh\nout 61h,al\njmp l"},
      {{"--transcript"}, "", "transcript", "l:\nmov bx,1\nmov cx,1000\nmov dx,text\nDOS 40h\njmp l\n"
                                            "text times 1000 db 'x'"},
  };
  constexpr uint64_t kLimit = 10000;
  for (const Case& c : cases) {
    WriteProgram("PROG.COM", c.body);
    std::vector<std::string> arguments = {"--max-disk-bytes", std::to_string(kLimit), "--max-instructions",
                                          "1000000"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("PROG.COM");
    std::string out = root + "-stdout";
    Child child = TavorunTo(arguments, out);
    EXPECT_EQ(child.status, 244) << c.named << ": " << child.err;
    std::string written = *c.file ? ReadFile(c.file) : ReadHostFile(out);
    EXPECT_EQ(written.size(), kLimit) << c.named;
    EXPECT_NE(child.err.find(std::string("tavorun: ") + c.named + " cut short at the disk limit of 10000 bytes"),
              std::string::npos)
        << child.err;
    std::filesystem::remove(out);
    std::filesystem::remove(root + "/OUT.TXT");
  }
}

// --keys-file and --com1-input are read as the program takes them: an
// endless /dev/zero keeps the process small and ends at the instruction bound.
TEST_F(TavorunLimitsTest, EndlessInputFilesAreStreamed) {
  struct Case {
    const char* option;
    const char* body;
  };
  const Case cases[] = {
      {"--keys-file", "l:\nmov ah,0\nint 16h\njmp l"},
      {"--com1-input", "l:\nmov ah,2\nxor dx,dx\nint 14h\njmp l"},
  };
  const long floor = ResidentBaselineKilobytes();
  for (const Case& c : cases) {
    WriteProgram("PROG.COM", c.body);
    Child child = Tavorun({"--max-instructions", "1000000", c.option, "/dev/zero", "PROG.COM"});
    EXPECT_EQ(child.status, 244) << c.option << ": " << child.err;
    EXPECT_LT(child.maxResidentKilobytes, floor + kStreamGrowthKilobytes) << c.option;
  }
}

// A mistake far into a key file (past the part read before the run) ends
// the keys there and is said at the end; one near its start is a usage error.
TEST_F(TavorunLimitsTest, KeyFileMistakesAreReported) {
  WriteProgram("PROG.COM", "l:\nmov ah,0\nint 16h\njmp l");
  WriteFile("EARLY.TXT", "ab\\q");
  Child early = Tavorun({"--keys-file", "EARLY.TXT", "PROG.COM"});
  EXPECT_EQ(early.status, 240);
  EXPECT_EQ(early.err, "tavorun: unknown escape \\q in key script (see tavorun --help)\n");
  WriteFile("LATE.TXT", std::string(10000, 'a') + "{NOKEY}");
  Child late = Tavorun({"--keys-file", "LATE.TXT", "PROG.COM"});
  EXPECT_EQ(late.status, 245) << late.err;
  EXPECT_NE(late.err.find("tavorun: --keys-file LATE.TXT: unknown key {NOKEY} in key script: the keys end there"),
            std::string::npos)
      << late.err;
}

// A program's own return code in tavorun's range and tavorun's own code are
// told apart by --stats.
TEST_F(TavorunLimitsTest, StatsSayWhoEndedTheRun) {
  WriteProgram("PROG.COM", "EXIT 244");
  Child own = Tavorun({"--stats", "PROG.COM"});
  EXPECT_EQ(own.status, 244);
  EXPECT_NE(own.err.find("tavorun: exit status 244: the program's own return code\n"), std::string::npos) << own.err;
  WriteProgram("PROG.COM", "l: jmp l");
  Child bound = Tavorun({"--stats", "--max-instructions", "1000", "PROG.COM"});
  EXPECT_EQ(bound.status, 244);
  EXPECT_NE(bound.err.find("tavorun: exit status 244: tavorun's (timeout)\n"), std::string::npos) << bound.err;
}

}  // namespace
}  // namespace emulator_test
