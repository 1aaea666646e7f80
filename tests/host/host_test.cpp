// The platform layer: file-name lookup and derivation, DOS text files,
// child processes, the printer stream, keys from a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/temp_dir.h"

#include "host/clock.h"
#include "host/file_names.h"
#include "host/keyboard.h"
#include "host/printer.h"
#include "host/process.h"
#include "host/text_file.h"

namespace fs = std::filesystem;

namespace {

using host_test::TempDir;

TEST(FileNames, FindsInputIgnoringCaseFirstInByteOrder) {
  TempDir dir;
  dir.Write("demo.tav", "");
  dir.Write("Test.BAS", "");
  dir.Write("TEST.bas", "");
  EXPECT_EQ(host::FindExistingFile(dir.File("demo.tav")), dir.File("demo.tav"));
  EXPECT_EQ(host::FindExistingFile(dir.File("DEMO.TAV")), dir.File("demo.tav"));
  // "TEST.bas" sorts before "Test.BAS" in byte order.
  EXPECT_EQ(host::FindExistingFile(dir.File("test.bas")), dir.File("TEST.bas"));
  EXPECT_EQ(host::FindExistingFile(dir.File("none.tav")), "");
}

TEST(FileNames, DerivedNamesKeepTheExtensionCase) {
  struct Case {
    const char* found;
    const char* extension;
    const char* derived;
  } cases[] = {
      {"demo.tav", "COM", "demo.com"},   {"DEMO.TAV", "COM", "DEMO.COM"},
      {"dir/Prog.Tav", "LST", "dir/Prog.LST"}, {"a.b/prog.tav", "exe", "a.b/prog.exe"},
      {"prog", "COM", "prog.COM"},        {"x.bas", "TMP", "x.tmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(host::DerivedName(c.found, c.extension), c.derived) << c.found;
}

TEST(FileNames, ExtensionsAndDefaults) {
  EXPECT_EQ(host::ExtensionOf("dir.x/prog"), "");
  EXPECT_EQ(host::ExtensionOf("prog.Tav"), ".Tav");
  EXPECT_EQ(host::ExtensionOf(".hidden"), "");
  EXPECT_EQ(host::WithDefaultExtension("prog", ".TAV"), "prog.TAV");
  EXPECT_EQ(host::WithDefaultExtension("prog.prj", ".TAV"), "prog.prj");
  EXPECT_TRUE(host::EqualsIgnoringCase(".prj", ".PRJ"));
  EXPECT_EQ(host::ToUpperAscii("b/exe"), "B/EXE");
}

TEST(TextFiles, ReadsLfAndCrLfLinesUpToCtrlZ) {
  TempDir dir;
  dir.Write("t.txt", "one\r\ntwo\nlonger line\r\nlast\x1Ahidden\n");
  host::TextReader reader;
  ASSERT_TRUE(reader.Open(dir.File("t.txt")));
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line, 100));
  EXPECT_EQ(line, "one\n");
  ASSERT_TRUE(reader.ReadLine(line, 100));
  EXPECT_EQ(line, "two\n");
  // A line longer than the limit arrives in pieces, as fgets gives it.
  ASSERT_TRUE(reader.ReadLine(line, 6));
  EXPECT_EQ(line, "longer");
  ASSERT_TRUE(reader.ReadLine(line, 100));
  EXPECT_EQ(line, " line\n");
  ASSERT_TRUE(reader.ReadLine(line, 100));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(reader.ReadLine(line, 100));
}

// A FIFO would block the reader for ever, /dev/zero never ends, a
// directory is no text: only regular files are opened.
TEST(TextFiles, OnlyRegularFilesAreRead) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("zero.txt"));
  fs::create_directory(dir.File("dir.txt"));
  dir.Write("plain.txt", "x\n");
  fs::create_symlink(dir.File("plain.txt"), dir.File("link.txt"));
  host::TextReader reader;
  for (const char* name : {"fifo.txt", "zero.txt", "dir.txt", "missing.txt"}) {
    EXPECT_FALSE(reader.Open(dir.File(name))) << name;
    EXPECT_EQ(host::OpenRegularFile(dir.File(name)), nullptr) << name;
  }
  EXPECT_TRUE(reader.Open(dir.File("link.txt")));
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line, 10));
  EXPECT_EQ(line, "x\n");
}

// A directory or a read-only file in an output's place is never replaced
// or removed, whoever runs the program (root may write a read-only file).
TEST(TextFiles, OutputsNeverReplaceDirectoriesOrReadOnlyFiles) {
  TempDir dir;
  fs::create_directory(dir.File("dir.tav"));
  dir.Write("locked.tav", "keep");
  ::chmod(dir.File("locked.tav").c_str(), 0444);
  dir.Write("old.tav", "old");
  host::TextWriter writer;
  const host::InputFiles none;
  EXPECT_EQ(writer.Create(dir.File("dir.tav")), host::OutputPlace::kNotWritable);
  EXPECT_EQ(writer.Create(dir.File("locked.tav")), host::OutputPlace::kNotWritable);
  EXPECT_EQ(dir.Read("locked.tav"), "keep");
  EXPECT_EQ(host::CheckOutputPlace(dir.File("dir.tav"), none), host::OutputPlace::kNotWritable);
  EXPECT_EQ(host::CheckOutputPlace(dir.File("locked.tav"), none), host::OutputPlace::kNotWritable);
  EXPECT_EQ(host::CheckOutputPlace(dir.File("old.tav"), none), host::OutputPlace::kFree);
  EXPECT_EQ(host::CheckOutputPlace(dir.File("new.tav"), none), host::OutputPlace::kFree);
  for (const char* name : {"dir.tav", "locked.tav", "old.tav"}) host::RemoveStaleOutput(dir.File(name));
  EXPECT_TRUE(fs::is_directory(dir.File("dir.tav")));
  EXPECT_EQ(dir.Read("locked.tav"), "keep");
  EXPECT_FALSE(fs::exists(dir.File("old.tav")));
}

// The reader takes the file in 16 KB blocks: a CR LF split by a block end
// is still one line end, and a lone CR at a block end is kept with the
// character after it.
TEST(TextFiles, LinesAcrossReadBlocksReadAsInOne) {
  TempDir dir;
  const std::string longA(16383, 'a');  // its CR is the first block's last byte
  const std::string longD(16378, 'd');  // its lone CR is the second block's last byte
  dir.Write("t.txt", longA + "\r\nb\rc\n" + longD + "\re\nend\x1A" + "after\n");
  host::TextReader reader;
  ASSERT_TRUE(reader.Open(dir.File("t.txt")));
  std::string line;
  for (const std::string& expected : {longA + "\n", std::string("b\rc\n"), longD + "\re\n", std::string("end")}) {
    ASSERT_TRUE(reader.ReadLine(line, 20000));
    EXPECT_EQ(line, expected);
  }
  EXPECT_FALSE(reader.ReadLine(line, 20000));
}

TEST(TextFiles, WritesCrLf) {
  TempDir dir;
  host::TextWriter writer;
  ASSERT_EQ(writer.Create(dir.File("out.lst")), host::OutputPlace::kFree);
  writer.Write("a\nbc\n");
  writer.Write("d");
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(dir.Read("out.lst"), "a\r\nbc\r\nd");
}

// The whole-file read gives what TextReader's lines give, joined: CR LF
// folded, lone CRs (also at the end and before a Ctrl-Z) kept, nothing
// after the first Ctrl-Z, and the same over read-block ends.
TEST(TextFiles, WholeTextReadsAsTheLinesDo) {
  TempDir dir;
  const std::string blockLong(16383, 'a');
  const std::vector<std::string> contents = {
      "",
      "one\r\ntwo\nthree",
      "\r\r\n\r\rx\r",
      "a\r\x1A\r\nhidden\n",
      "\x1A",
      "end\r\n\r\n",
      blockLong + "\r\nb\rc\n" + std::string(40000, 'd') + "\r",
  };
  for (size_t i = 0; i < contents.size(); ++i) {
    dir.Write("t.txt", contents[i]);
    host::TextReader reader;
    ASSERT_TRUE(reader.Open(dir.File("t.txt")));
    std::string lines, line;
    while (reader.ReadLine(line, 4096)) lines += line;
    std::string whole = "stale";
    ASSERT_TRUE(host::ReadWholeText(dir.File("t.txt"), whole));
    EXPECT_EQ(whole, lines) << "content " << i;
    // The bytes as they are, up to the first Ctrl-Z.
    std::string bytes = "stale";
    ASSERT_TRUE(host::ReadTextBytes(dir.File("t.txt"), bytes));
    EXPECT_EQ(bytes, contents[i].substr(0, contents[i].find('\x1A'))) << "content " << i;
  }
  std::string whole;
  EXPECT_FALSE(host::ReadWholeText(dir.File("missing.txt"), whole));
  fs::create_directory(dir.File("dir.txt"));
  EXPECT_FALSE(host::ReadWholeText(dir.File("dir.txt"), whole));
}

// Collected writes reach the file at Close, in order with the CR LF line
// ends, also a text longer than one collected block; Discard leaves none.
TEST(TextFiles, CollectedWritesReachTheFileAtClose) {
  TempDir dir;
  host::TextWriter writer;
  ASSERT_EQ(writer.Create(dir.File("out.tmp")), host::OutputPlace::kFree);
  writer.CollectWrites();
  std::string expected;
  const std::string big(70000, 'b');
  for (int i = 0; i < 20000; ++i) {
    writer.Write("L" + std::to_string(i) + ":\n");
    expected += "L" + std::to_string(i) + ":\r\n";
    if (i == 5000) {
      writer.Write(big + "\n");
      expected += big + "\r\n";
    }
  }
  writer.Write("last");
  expected += "last";
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(dir.Read("out.tmp"), expected);

  host::TextWriter discarded;
  ASSERT_EQ(discarded.Create(dir.File("cut.tmp")), host::OutputPlace::kFree);
  discarded.CollectWrites();
  discarded.Write("some text\n");
  discarded.Discard();
  EXPECT_FALSE(fs::exists(dir.File("cut.tmp")));
}

TEST(Processes, RunsWithoutShellAndReportsExitCodes) {
  EXPECT_TRUE(host::RunChild("true", {}).started);
  EXPECT_EQ(host::RunChild("true", {}).exitCode, 0);
  EXPECT_EQ(host::RunChild("sh", {"-c", "exit 7"}).exitCode, 7);
  EXPECT_FALSE(host::RunChild("no-such-program-tavo", {}).started);
  // Shell syntax in an argument stays plain text.
  TempDir dir;
  host::ChildResult r = host::RunChild("touch", {dir.File("a;touch ") + dir.File("b")});
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(fs::exists(dir.File("b")));
  EXPECT_FALSE(host::ExecutableDirectory().empty());
}

TEST(Processes, OutputComesThroughInOrderWithTheExitCode) {
  std::string output;
  host::ChildResult r = host::RunChildWithOutput("sh", {"-c", "printf 'one\\n'; printf 'two'; exit 3"},
                                                 [&](std::string_view piece) { output += piece; });
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(output, "one\ntwo");
  bool called = false;
  EXPECT_FALSE(host::RunChildWithOutput("no-such-program-tavo", {}, [&](std::string_view) { called = true; }).started);
  EXPECT_FALSE(called);
}

TEST(Printer, SendsTextToLprFoundThroughPath) {
  TempDir dir;
  dir.Write("lpr", "#!/bin/sh\ncat > \"$(dirname \"$0\")/printed\"\n");
  ::chmod(dir.File("lpr").c_str(), 0755);
  std::string oldPath = std::getenv("PATH");
  ::setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  {
    host::Printer printer;
    EXPECT_TRUE(printer.Write("page 1\f"));
    EXPECT_TRUE(printer.Write("page 2"));
    printer.Close();
  }
  ::setenv("PATH", dir.path().c_str(), 1);
  fs::remove(dir.File("lpr"));
  host::Printer missing;
  EXPECT_FALSE(missing.Write("x"));
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(dir.Read("printed"), "page 1\fpage 2");
}

TEST(Keyboard, PipeGivesBytesAndNeverHangsAtEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "y\x1b[A", 4), 4);
  ::close(fds[1]);
  host::Keyboard keys(fds[0]);
  EXPECT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKey(), 'y');
  // Escape sequences are only decoded on a terminal; a stream gives its bytes.
  EXPECT_EQ(keys.ReadKey(), 27);
  EXPECT_EQ(keys.ReadKey(), '[');
  EXPECT_EQ(keys.ReadKey(), 'A');
  EXPECT_EQ(keys.ReadKey(), -1);
  EXPECT_EQ(keys.ReadKey(), -1);
  EXPECT_TRUE(keys.AtEnd());
  ::close(fds[0]);
}

TEST(Clock, DateTextHasTheAsctimeShape) {
  std::string date = host::LocalDateText();
  ASSERT_EQ(date.size(), 24u) << date;
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[13], ':');
  EXPECT_EQ(date[16], ':');
}

}  // namespace
