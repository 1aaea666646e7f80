// tavoc with B/OBJ and tavolink as a user runs them, on files: the linked
// program, its map, the linker's base name, a linker that cannot be
// started, SUB modules, NASM modules and an OMF library, the response file,
// and tavolink's answer to malformed objects: a message, a non-zero exit
// and no executable left behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emulator/dos/dos_machine.h"
#include "host/process.h"
#include "tests/linker/omf_library.h"
#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
std::string ReadText(const fs::path& path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

const std::string kLinkerDirectory = fs::path(TAVOLINK_PROGRAM).parent_path().string();

class TavolinkFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo-link-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  testing::CommandRun Tavoc(const fs::path& where, std::vector<std::string> arguments) {
    return testing::RunCommand(where, TAVOC_PROGRAM, "tavoc", arguments);
  }
  testing::CommandRun Tavolink(const std::string& commandText) {
    return testing::RunCommand(dir, TAVOLINK_PROGRAM, "tavolink", {commandText});
  }
  // Compiles NAME.tav in `dir` with B/OBJ and the given options.
  void CompileObject(const std::string& name, const std::string& source, std::vector<std::string> options = {}) {
    WriteText(dir / (name + ".tav"), source);
    std::vector<std::string> arguments = {name + ".tav", "C", "B/OBJ", "LNK=" + kLinkerDirectory};
    arguments.insert(arguments.end(), options.begin(), options.end());
    testing::CommandRun run = Tavoc(dir, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(dir / (name + ".obj"))) << run.output;
  }
  void Assemble(const std::string& name, const std::string& text) {
    if (host::FindInPath("nasm").empty()) GTEST_SKIP() << "nasm is not installed";
    WriteText(dir / (name + ".asm"), text);
    host::ChildResult result = host::RunChild(
        host::FindInPath("nasm"), {"-f", "obj", "-o", (dir / (name + ".obj")).string(), (dir / (name + ".asm")).string()});
    ASSERT_TRUE(result.started && result.exitCode == 0) << "nasm failed on " << name;
  }
  // Runs an EXE in the emulated PC; the screen text, or the stop reason.
  std::string Run(const fs::path& exe) {
    emulator::DosMachine machine;
    machine.SetRoot(dir.string());
    std::string error;
    if (!machine.LoadFile(exe.string(), "", &error)) return "load failed: " + error;
    emulator::RunResult result = machine.Run(50'000'000);
    if (result.reason != emulator::StopReason::Exited) return emulator::StopReasonName(result.reason) + (" " + result.message);
    return machine.ScreenText();
  }

  fs::path dir;
};

TEST_F(TavolinkFiles, ObjBuildIsLinkedIntoAProgramWithAMap) {
  CompileObject("prog", "PRINT \"LINKED\"\nA = 6 * 7\nPRINT A\n");
  EXPECT_EQ(Run(dir / "prog.exe"), "LINKED\n    42");
  std::string map = ReadText(dir / "prog.map");
  EXPECT_NE(map.find(" 00000H "), std::string::npos) << map;
  // The segments have the empty class: in the order the module defines them.
  EXPECT_NE(map.find("H _TEXT\r\n"), std::string::npos) << map;
  EXPECT_NE(map.find("H _DATA\r\n"), std::string::npos) << map;
  EXPECT_NE(map.find("H _STACK\r\n"), std::string::npos) << map;
  EXPECT_LT(map.find("_DATA"), map.find("_STACK")) << map;
  EXPECT_NE(map.find("Program entry point at 0000:0000"), std::string::npos) << map;
  EXPECT_NE(map.find("\r\n"), std::string::npos);
}

// The base name is the name before the .TAV, not the text up to the first
// '.' of the path.
TEST_F(TavolinkFiles, SourceInADirectoryWithADotLinksItsOwnName) {
  fs::create_directories(dir / "v1.0");
  fs::create_directories(dir / "work");
  WriteText(dir / "v1.0" / "PROG.TAV", "PRINT \"FROM V1.0\"\n");
  testing::CommandRun run = Tavoc(dir / "work", {"../v1.0/PROG.TAV", "C", "B/OBJ", "LNK=" + kLinkerDirectory});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(fs::exists(dir / "v1.0" / "PROG.EXE")) << run.output;
  EXPECT_TRUE(fs::exists(dir / "v1.0" / "PROG.MAP")) << run.output;
  EXPECT_EQ(Run(dir / "v1.0" / "PROG.EXE"), "FROM V1.0");
}

TEST_F(TavolinkFiles, MissingLinkerIsReportedWithExitCode1) {
  WriteText(dir / "prog.tav", "PRINT 1\n");
  testing::CommandRun run = Tavoc(dir, {"prog.tav", "C", "B/OBJ", "LNK=" + (dir / "no-such-dir").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Unable to find and/or load LINK.EXE"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir / "prog.obj"));
  EXPECT_FALSE(fs::exists(dir / "prog.exe"));
}

TEST_F(TavolinkFiles, SubModuleStartsNoLinker) {
  WriteText(dir / "sub.tav", "SUB \"S\" A\nENDSUB A\n");
  testing::CommandRun run = Tavoc(dir, {"sub.tav", "C", "B/OBJ", "LNK=" + (dir / "no-such-dir").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Unable to find"), std::string::npos) << run.output;
  EXPECT_TRUE(fs::exists(dir / "sub.obj"));
}

TEST_F(TavolinkFiles, SubModulesJoinThroughObjOption) {
  CompileObject("adder", "SUB \"ADDER\" X\nX = X + 1\nENDSUB X\n");
  CompileObject("twice", "SUB \"TWICE\" X\nX = X * 2\nENDSUB X\n");
  CompileObject("main", "A = 20\nCALL SUB \"ADDER\" A\nCALL SUB \"TWICE\" A\nPRINT A\n", {"OBJ=adder.obj+twice.obj"});
  EXPECT_EQ(Run(dir / "main.exe"), "    42");
}

// NASM writes the same object format: a module of its own, called through
// CALL SUB, doubles its one argument in the caller's data segment.
const char* kDoubleAsm =
    "segment NASMCODE public class=CODE align=16\n"
    "global DOUBLE\n"
    "DOUBLE: push bp\n"
    "        mov bp,sp\n"
    "        push es\n"
    "        les bx,[bp+6]\n"
    "        mov ax,[es:bx]\n"
    "        add ax,ax\n"
    "        mov [es:bx],ax\n"
    "        pop es\n"
    "        pop bp\n"
    "        retf\n";
const char* kTripleAsm =
    "segment NASMCODE public class=CODE align=16\n"
    "global TRIPLE\n"
    "TRIPLE: push bp\n"
    "        mov bp,sp\n"
    "        push es\n"
    "        les bx,[bp+6]\n"
    "        mov ax,[es:bx]\n"
    "        mov cx,ax\n"
    "        add ax,ax\n"
    "        add ax,cx\n"
    "        mov [es:bx],ax\n"
    "        pop es\n"
    "        pop bp\n"
    "        retf\n";

TEST_F(TavolinkFiles, NasmModuleIsCalledThroughCallSub) {
  Assemble("double", kDoubleAsm);
  CompileObject("main", "A = 21\nCALL SUB \"DOUBLE\" A\nPRINT A\n", {"OBJ=double.obj"});
  EXPECT_EQ(Run(dir / "main.exe"), "    42");
}

TEST_F(TavolinkFiles, NasmModulesFromAnOmfLibrary) {
  Assemble("double", kDoubleAsm);
  Assemble("triple", kTripleAsm);
  std::vector<uint8_t> library = testing::BuildOmfLibrary(
      {{ReadBytes(dir / "double.obj"), {"DOUBLE"}}, {ReadBytes(dir / "triple.obj"), {"TRIPLE"}}});
  WriteBytes(dir / "MATH.LIB", library);
  CompileObject("main", "A = 7\nCALL SUB \"TRIPLE\" A\nCALL SUB \"DOUBLE\" A\nPRINT A\n", {"LIB=MATH"});
  EXPECT_EQ(Run(dir / "main.exe"), "    42");
  // Only the modules a program calls are linked.
  CompileObject("once", "A = 7\nCALL SUB \"TRIPLE\" A\nPRINT A\n", {"LIB=MATH"});
  std::string map = ReadText(dir / "once.map");
  EXPECT_NE(map.find("TRIPLE"), std::string::npos) << map;
  EXPECT_EQ(map.find("DOUBLE"), std::string::npos) << map;
}

TEST_F(TavolinkFiles, ResponseFileGivesOneFieldALine) {
  CompileObject("prog", "PRINT \"R\"\n");
  fs::remove(dir / "prog.exe");
  fs::remove(dir / "prog.map");
  WriteText(dir / "prog.lnk", "prog\r\nout\r\nlisting\r\n\r\n");
  testing::CommandRun run = Tavolink("@" + (dir / "prog.lnk").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Run(dir / "out.exe"), "R");
  EXPECT_TRUE(fs::exists(dir / "listing.map"));
}

TEST_F(TavolinkFiles, WithoutArgumentsPrintsTheUsage) {
  testing::CommandRun run = testing::RunCommand(dir, TAVOLINK_PROGRAM, "tavolink", {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage: tavolink"), std::string::npos) << run.output;
}

TEST_F(TavolinkFiles, HelpPrintsTheUsageAndSucceeds) {
  for (const char* option : {"--help", "-h"}) {
    testing::CommandRun run = testing::RunCommand(dir, TAVOLINK_PROGRAM, "tavolink", {option});
    EXPECT_EQ(run.exitCode, 0) << option;
    EXPECT_EQ(run.output.find("usage: tavolink"), 0u) << option << ": " << run.output;
    EXPECT_EQ(run.output.find("tavolink:"), std::string::npos) << option << ": " << run.output;
  }
}

// Malformed and unlinkable objects: each gives its message and exit code 1,
// and leaves the program and map an earlier link left as they were, with
// no file of its own beside them.
TEST_F(TavolinkFiles, MalformedObjectsFailLoudlyAndLeaveNoProgram) {
  CompileObject("good", "PRINT 1\n");
  CompileObject("sub", "SUB \"S\"\nENDSUB\n");
  fs::copy_file(dir / "sub.obj", dir / "again.obj");
  CompileObject("caller", "CALL SUB \"NOWHERE\"\n");
  std::vector<uint8_t> good = ReadBytes(dir / "good.obj");

  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> badChecksum = good;
  badChecksum[good[1] + 3 + 5] ^= 0x40;  // a byte of the first LNAMES record
  // A record of type 7Eh with a correct checksum, after THEADR.
  std::vector<uint8_t> unknown(good.begin(), good.begin() + good[1] + 3);
  for (uint8_t byte : {0x7E, 0x02, 0x00, 0x55, 0x2B}) unknown.push_back(byte);
  unknown.insert(unknown.end(), good.begin() + good[1] + 3, good.end());
  std::vector<uint8_t> noModend(good.begin(), good.end() - 10);  // the main module's MODEND
  WriteBytes(dir / "truncated.obj", truncated);
  WriteBytes(dir / "checksum.obj", badChecksum);
  WriteBytes(dir / "unknown.obj", unknown);
  WriteBytes(dir / "nomodend.obj", noModend);
  WriteText(dir / "empty.obj", "");

  struct Case {
    const char* objects;
    const char* message;
  };
  const Case cases[] = {
      {"truncated", "is truncated"},
      {"checksum", "bad checksum"},
      {"unknown", "record 7Eh at offset 000Dh: unsupported record type"},
      {"nomodend", "ends without a MODEND record"},
      {"empty", "ends without a MODEND record"},
      {"caller", "unresolved external\n  NOWHERE in "},
      {"good+sub+again", "public S is defined in both"},
      {"good+missing", "cannot find object file missing.OBJ"},
  };
  size_t entries = 0;
  WriteText(dir / "out.exe", "old program");
  WriteText(dir / "out.map", "old map");
  for (auto& entry : fs::directory_iterator(dir)) entries += entry.exists() ? 1 : 0;
  for (const Case& test : cases) {
    testing::CommandRun run = Tavolink(std::string(test.objects) + ",out,out;");
    EXPECT_EQ(run.exitCode, 1) << test.objects;
    EXPECT_NE(run.output.find("tavolink: "), std::string::npos) << test.objects;
    EXPECT_NE(run.output.find(test.message), std::string::npos) << test.objects << ": " << run.output;
    EXPECT_EQ(ReadText(dir / "out.exe"), "old program") << test.objects;
    EXPECT_EQ(ReadText(dir / "out.map"), "old map") << test.objects;
    size_t now = 0;
    for (auto& entry : fs::directory_iterator(dir)) now += entry.exists() ? 1 : 0;
    EXPECT_EQ(now, entries) << test.objects << ": a file is left beside the outputs";
  }
  // A link that succeeds replaces both.
  ASSERT_EQ(Tavolink("good,out,out;").exitCode, 0);
  EXPECT_EQ(Run(dir / "out.exe"), "     1");
  EXPECT_NE(ReadText(dir / "out.map"), "old map");
}

// tavolink never writes onto one of its inputs (the message names both,
// nothing is written, the input stays), never the map onto the executable
// (the same name however spelt, or a hard link to it: found before either
// is written, so an old executable stays), never through a link (the link
// is replaced), into a FIFO or over a read-only executable; a link that
// fails removes no input.
TEST_F(TavolinkFiles, OutputsNeverLandOnAnInputOrThroughALink) {
  CompileObject("main", "PRINT 1\n");
  CompileObject("sub", "SUB \"S\"\nENDSUB\n");
  WriteText(dir / "empty.obj", "");
  const std::vector<uint8_t> mainObject = ReadBytes(dir / "main.obj");
  const std::vector<uint8_t> subObject = ReadBytes(dir / "sub.obj");
  fs::remove(dir / "main.exe");
  fs::remove(dir / "main.map");
  enum class Place { kNothing, kSymlinkOutside, kDanglingSymlink, kHardLinkToSub, kHardLinkToOldExe, kFifo, kReadOnly };
  struct Case {
    const char* command;
    const char* placeName;  // where `place` is put
    Place place;
    int exitCode;
    std::string message;  // "" for a link that succeeds
  };
  const Case cases[] = {
      {"main+sub,sub.obj;", nullptr, Place::kNothing, 1,
       "tavolink: cannot write sub.obj: sub.obj is a file this run reads\n"},
      {"main+sub,out.exe,sub.obj;", nullptr, Place::kNothing, 1,
       "tavolink: cannot write sub.obj: sub.obj is a file this run reads\n"},
      {"main,out.exe,out.exe;", nullptr, Place::kNothing, 1,
       "tavolink: cannot write out.exe: out.exe is named for two outputs of this run\n"},
      {"main,out.exe,./out.exe;", nullptr, Place::kNothing, 1,
       "tavolink: cannot write ./out.exe: ./out.exe is the same file as out.exe, which this run writes\n"},
      {"main,out.exe,link.map;", "link.map", Place::kHardLinkToOldExe, 1,
       "tavolink: cannot write link.map: link.map is the same file as out.exe, which this run writes\n"},
      {"main+sub,out.exe,link.map;", "link.map", Place::kHardLinkToSub, 1,
       "tavolink: cannot write link.map: link.map is the same file as sub.obj, which this run reads\n"},
      {"main+sub,out.exe;", "out.exe", Place::kHardLinkToSub, 1,
       "tavolink: cannot write out.exe: out.exe is the same file as sub.obj, which this run reads\n"},
      {"empty+sub,sub.obj;", nullptr, Place::kNothing, 1, "tavolink: empty.obj"},
      {"main,out.exe,out.map;", "out.exe", Place::kSymlinkOutside, 0, ""},
      {"main,out.exe,out.map;", "out.map", Place::kDanglingSymlink, 0, ""},
      {"main,out.exe;", "out.exe", Place::kFifo, 1, "tavolink: cannot write out.exe\n"},
      {"main,out.exe,out.map;", "out.map", Place::kFifo, 1, "tavolink: cannot write out.map\n"},
      {"main,out.exe;", "out.exe", Place::kReadOnly, 1, "tavolink: cannot write out.exe\n"},
  };
  fs::path outside = dir / "outside";
  fs::create_directory(outside);
  for (const Case& c : cases) {
    WriteText(outside / "victim.txt", "outside");
    if (c.placeName != nullptr) {
      fs::path place = dir / c.placeName;
      switch (c.place) {
        case Place::kNothing: break;
        case Place::kSymlinkOutside: fs::create_symlink(outside / "victim.txt", place); break;
        case Place::kDanglingSymlink: fs::create_symlink(outside / "new.txt", place); break;
        case Place::kHardLinkToSub: fs::create_hard_link(dir / "sub.obj", place); break;
        case Place::kHardLinkToOldExe:
          WriteText(dir / "out.exe", "old program");
          fs::create_hard_link(dir / "out.exe", place);
          break;
        case Place::kFifo: ASSERT_EQ(::mkfifo(place.c_str(), 0666), 0); break;
        case Place::kReadOnly:
          WriteText(place, "old");
          fs::permissions(place, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
          break;
      }
    }
    testing::CommandRun run = Tavolink(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.command << ": " << run.output;
    if (c.exitCode == 0) {
      EXPECT_EQ(Run(dir / "out.exe"), "     1") << c.command;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out.exe"))) << c.command;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out.map"))) << c.command;
    } else {
      EXPECT_EQ(run.output.substr(0, c.message.size()), c.message) << c.command;
      if (c.place == Place::kHardLinkToOldExe) {
        EXPECT_EQ(ReadText(dir / "out.exe"), "old program") << c.command;
      } else if (c.placeName == nullptr || std::string(c.placeName) != "out.exe") {
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "out.exe"))) << c.command << ": no executable is left";
      }
    }
    for (auto& entry : fs::directory_iterator(dir)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << c.command << ": " << entry.path() << " is left";
    }
    EXPECT_EQ(ReadBytes(dir / "main.obj"), mainObject) << c.command;
    EXPECT_EQ(ReadBytes(dir / "sub.obj"), subObject) << c.command;
    EXPECT_EQ(ReadText(outside / "victim.txt"), "outside") << c.command;
    EXPECT_FALSE(fs::exists(outside / "new.txt")) << c.command;
    if (c.place == Place::kFifo) {
      EXPECT_TRUE(fs::is_fifo(dir / c.placeName)) << c.command;
    }
    if (c.place == Place::kReadOnly) {
      EXPECT_EQ(ReadText(dir / c.placeName), "old") << c.command;
    }
    for (const char* name : {"out.exe", "out.map", "link.map"}) {
      fs::path path = dir / name;
      if (!fs::exists(fs::symlink_status(path))) continue;
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow);
      fs::remove(path);
    }
  }
}

// RUN hands the child an empty command tail: count 0, then CR.
TEST_F(TavolinkFiles, RunGivesTheChildAnEmptyTail) {
  if (host::FindInPath("nasm").empty()) GTEST_SKIP() << "nasm is not installed";
  // The child's exit code: the tail count, plus 10h when a CR follows it.
  WriteText(dir / "tail.asm",
            "org 100h\n"
            "mov al,[80h]\n"
            "cmp byte [81h],0Dh\n"
            "jne done\n"
            "add al,10h\n"
            "done: mov ah,4Ch\n"
            "int 21h\n");
  host::ChildResult made = host::RunChild(host::FindInPath("nasm"),
                                          {"-f", "bin", "-o", (dir / "TAIL.COM").string(), (dir / "tail.asm").string()});
  ASSERT_TRUE(made.started && made.exitCode == 0);
  CompileObject("runner", "RUN \"TAIL.COM\"\nPRINT ERROR\n");
  EXPECT_EQ(Run(dir / "runner.exe"), "    16");
}

}  // namespace
}  // namespace tavoc
