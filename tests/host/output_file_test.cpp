// OutputFile, the one way the kit writes a file: what may be in an output's
// place and what becomes of it, and what becomes of the files around it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/host/temp_dir.h"

#include "host/output_file.h"
#include "host/signals.h"

namespace fs = std::filesystem;

namespace {

using Folder = host_test::TempDir;

// What stands at OUT.LST before the output is created.
enum class Place { kNothing, kOldFile, kSymlinkToInput, kSymlinkOutside, kDanglingSymlink, kHardLinkToInput,
                   kFifo, kDevice, kNullDevice, kDirectory, kReadOnly };

struct PlaceCase {
  const char* name;
  Place place;
  host::OutputPlace expected;
};

class OutputPlaces : public testing::TestWithParam<PlaceCase> {};

// The input SRC.TAV and a file outside the folder a link may point to are
// never written; a link is replaced by the output; what is refused is left
// as it was and nothing is written.
TEST_P(OutputPlaces, OutputLandsOnlyWhereItMay) {
  const PlaceCase& c = GetParam();
  Folder dir;
  Folder outside;
  dir.Write("SRC.TAV", "source");
  outside.Write("victim.txt", "outside");
  const std::string out = dir.File("OUT.LST");
  switch (c.place) {
    case Place::kNothing: break;
    case Place::kOldFile: dir.Write("OUT.LST", "old"); break;
    case Place::kSymlinkToInput: fs::create_symlink(dir.File("SRC.TAV"), out); break;
    case Place::kSymlinkOutside: fs::create_symlink(outside.File("victim.txt"), out); break;
    case Place::kDanglingSymlink: fs::create_symlink(outside.File("created.txt"), out); break;
    case Place::kHardLinkToInput: fs::create_hard_link(dir.File("SRC.TAV"), out); break;
    case Place::kFifo: ASSERT_EQ(::mkfifo(out.c_str(), 0666), 0); break;
    case Place::kDevice:
    case Place::kNullDevice: break;
    case Place::kDirectory: fs::create_directory(out); break;
    case Place::kReadOnly:
      dir.Write("OUT.LST", "keep");
      ::chmod(out.c_str(), 0444);
      break;
  }
  // A device is named directly: a link to it would be replaced.
  const std::string target = c.place == Place::kDevice ? "/dev/zero" : c.place == Place::kNullDevice ? "/dev/null" : out;
  host::InputFiles inputs;
  inputs.Add(dir.File("SRC.TAV"));
  EXPECT_EQ(host::CheckOutputPlace(target, inputs), c.expected);
  host::OutputFile file;
  EXPECT_EQ(file.Create(target, inputs), c.expected);
  EXPECT_EQ(file.IsOpen(), c.expected == host::OutputPlace::kFree);
  if (file.IsOpen() && c.place == Place::kNullDevice) {
    EXPECT_TRUE(file.Write("listing"));
    file.Discard();  // the null device is never removed
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  } else if (file.IsOpen()) {
    EXPECT_TRUE(file.Write("listing"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(dir.Read("OUT.LST"), "listing");
    EXPECT_FALSE(fs::is_symlink(out));
  } else {
    EXPECT_FALSE(file.Write("listing"));
    EXPECT_FALSE(file.Close());
  }
  if (c.expected == host::OutputPlace::kIsInput) {
    EXPECT_EQ(file.ClashingInput(), dir.File("SRC.TAV"));
  }
  EXPECT_EQ(dir.Read("SRC.TAV"), "source");
  EXPECT_EQ(outside.Read("victim.txt"), "outside");
  EXPECT_FALSE(fs::exists(outside.File("created.txt")));
  if (c.place == Place::kReadOnly) {
    EXPECT_EQ(dir.Read("OUT.LST"), "keep");
  }
  if (c.place == Place::kFifo) {
    EXPECT_TRUE(fs::is_fifo(out));
  }
  if (c.place == Place::kDirectory) {
    EXPECT_TRUE(fs::is_directory(out));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, OutputPlaces,
    testing::Values(PlaceCase{"nothing", Place::kNothing, host::OutputPlace::kFree},
                    PlaceCase{"old_file", Place::kOldFile, host::OutputPlace::kFree},
                    PlaceCase{"symlink_to_input", Place::kSymlinkToInput, host::OutputPlace::kFree},
                    PlaceCase{"symlink_outside", Place::kSymlinkOutside, host::OutputPlace::kFree},
                    PlaceCase{"dangling_symlink", Place::kDanglingSymlink, host::OutputPlace::kFree},
                    PlaceCase{"hard_link_to_input", Place::kHardLinkToInput, host::OutputPlace::kIsInput},
                    PlaceCase{"fifo", Place::kFifo, host::OutputPlace::kNotWritable},
                    PlaceCase{"device", Place::kDevice, host::OutputPlace::kNotWritable},
                    PlaceCase{"null_device", Place::kNullDevice, host::OutputPlace::kFree},
                    PlaceCase{"directory", Place::kDirectory, host::OutputPlace::kNotWritable},
                    PlaceCase{"read_only", Place::kReadOnly, host::OutputPlace::kNotWritable}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The input named through a link is still the input: its identity is what counts.
TEST(OutputFile, InputReachedThroughALinkIsRefused) {
  Folder dir;
  dir.Write("SRC.TAV", "source");
  fs::create_symlink(dir.File("SRC.TAV"), dir.File("LINK.TAV"));
  host::InputFiles inputs;
  inputs.Add(dir.File("LINK.TAV"));
  host::OutputFile file;
  EXPECT_EQ(file.Create(dir.File("SRC.TAV"), inputs), host::OutputPlace::kIsInput);
  EXPECT_EQ(file.ClashingInput(), dir.File("LINK.TAV"));
  EXPECT_EQ(dir.Read("SRC.TAV"), "source");
  EXPECT_EQ(host::SameFileText("A.LST", "A.TAV"), "A.LST is the same file as A.TAV, which this run reads");
}

// Discard removes what this object wrote, and only that: a file that took
// the name since stays.
TEST(OutputFile, DiscardRemovesOnlyItsOwnFile) {
  Folder dir;
  host::OutputFile file;
  ASSERT_EQ(file.Create(dir.File("A.EXE")), host::OutputPlace::kFree);
  file.Write("part");
  file.Discard();
  EXPECT_FALSE(fs::exists(dir.File("A.EXE")));

  ASSERT_EQ(file.Create(dir.File("B.EXE")), host::OutputPlace::kFree);
  file.Close();
  fs::rename(dir.File("B.EXE"), dir.File("B.OLD"));  // kept, so its inode is not reused
  dir.Write("B.EXE", "user's");
  file.Discard();
  EXPECT_EQ(dir.Read("B.EXE"), "user's");

  host::OutputFile refused;
  fs::create_directory(dir.File("C.EXE"));
  EXPECT_EQ(refused.Create(dir.File("C.EXE")), host::OutputPlace::kNotWritable);
  refused.Discard();
  EXPECT_TRUE(fs::is_directory(dir.File("C.EXE")));
}

// A stale output goes when it is a link (the link only) or a writable
// regular file that is no input; an input, a read-only file, a FIFO stay.
TEST(OutputFile, StaleOutputsRemovedOnlyWhenTheyMayBe) {
  Folder dir;
  dir.Write("SRC.TAV", "source");
  dir.Write("OLD.COM", "old");
  dir.Write("RO.COM", "ro");
  ::chmod(dir.File("RO.COM").c_str(), 0444);
  fs::create_symlink(dir.File("SRC.TAV"), dir.File("LINK.COM"));
  fs::create_hard_link(dir.File("SRC.TAV"), dir.File("HARD.COM"));
  ASSERT_EQ(::mkfifo(dir.File("FIFO.COM").c_str(), 0666), 0);
  host::InputFiles inputs;
  inputs.Add(dir.File("SRC.TAV"));
  for (const char* name : {"OLD.COM", "RO.COM", "LINK.COM", "HARD.COM", "FIFO.COM", "NONE.COM"})
    host::RemoveStaleOutput(dir.File(name), inputs);
  EXPECT_FALSE(fs::exists(dir.File("OLD.COM")));
  EXPECT_FALSE(fs::is_symlink(dir.File("LINK.COM")));
  EXPECT_EQ(dir.Read("SRC.TAV"), "source");
  EXPECT_EQ(dir.Read("HARD.COM"), "source");
  EXPECT_EQ(dir.Read("RO.COM"), "ro");
  EXPECT_TRUE(fs::is_fifo(dir.File("FIFO.COM")));
}

// The names in a folder other than the given ones (left-over temporaries).
std::vector<std::string> OtherEntries(const Folder& dir, std::vector<std::string> expected) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
  }
  return others;
}

// A ReplacementFile leaves what is at its name exactly as it was until
// Commit: after Discard, a refusal or a failed write the old file, link or
// input is unchanged and no temporary is left; Commit replaces a link, not
// what it points to.
TEST(ReplacementFile, NameKeepsItsOldFileUntilCommit) {
  Folder dir;
  Folder outside;
  dir.Write("SRC.OBJ", "source");
  dir.Write("OLD.EXE", "old");
  outside.Write("victim.txt", "outside");
  fs::create_symlink(outside.File("victim.txt"), dir.File("LINK.EXE"));
  fs::create_hard_link(dir.File("SRC.OBJ"), dir.File("HARD.EXE"));
  dir.Write("RO.EXE", "ro");
  ::chmod(dir.File("RO.EXE").c_str(), 0444);
  host::InputFiles inputs;
  inputs.Add(dir.File("SRC.OBJ"));
  const std::vector<std::string> names = {"SRC.OBJ", "OLD.EXE", "LINK.EXE", "HARD.EXE", "RO.EXE"};

  {
    host::ReplacementFile file;
    ASSERT_EQ(file.Create(dir.File("OLD.EXE"), inputs), host::OutputPlace::kFree);
    EXPECT_TRUE(file.Write("new"));
    EXPECT_EQ(dir.Read("OLD.EXE"), "old") << "written before Commit";
    file.Discard();
    EXPECT_EQ(dir.Read("OLD.EXE"), "old");
  }
  {
    host::ReplacementFile file;  // dropped unfinished: the destructor discards
    ASSERT_EQ(file.Create(dir.File("OLD.EXE"), inputs), host::OutputPlace::kFree);
    file.Write("new");
  }
  EXPECT_EQ(dir.Read("OLD.EXE"), "old");
  EXPECT_EQ(OtherEntries(dir, names), std::vector<std::string>{});

  host::ReplacementFile refused;
  EXPECT_EQ(refused.Create(dir.File("HARD.EXE"), inputs), host::OutputPlace::kIsInput);
  EXPECT_EQ(refused.ClashingInput(), dir.File("SRC.OBJ"));
  EXPECT_FALSE(refused.Commit());
  EXPECT_EQ(refused.Create(dir.File("RO.EXE"), inputs), host::OutputPlace::kNotWritable);
  EXPECT_EQ(refused.Create(dir.File("NO-FOLDER/A.EXE"), inputs), host::OutputPlace::kNotWritable);
  EXPECT_EQ(dir.Read("SRC.OBJ"), "source");
  EXPECT_EQ(dir.Read("RO.EXE"), "ro");

  for (const char* name : {"OLD.EXE", "LINK.EXE", "NEW.EXE"}) {
    host::ReplacementFile file;
    ASSERT_EQ(file.Create(dir.File(name), inputs), host::OutputPlace::kFree) << name;
    EXPECT_TRUE(file.Write("whole"));
    EXPECT_TRUE(file.Commit()) << name;
    EXPECT_EQ(dir.Read(name), "whole") << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File(name)))) << name;
  }
  EXPECT_EQ(outside.Read("victim.txt"), "outside");
  std::vector<std::string> made = names;
  made.push_back("NEW.EXE");
  EXPECT_EQ(OtherEntries(dir, made), std::vector<std::string>{});

  host::ReplacementFile nullDevice;  // written directly, never renamed over
  ASSERT_EQ(nullDevice.Create("/dev/null"), host::OutputPlace::kFree);
  EXPECT_TRUE(nullDevice.Write("gone"));
  EXPECT_TRUE(nullDevice.Commit());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// In a folder where no new file can be made, a file at the name that may be
// written is still replaced: as it was until Commit, the new bytes after it;
// a name with no file there cannot be made. Run as a user without the right
// to make files in the folder (root makes anything, so as nobody when root).
TEST(ReplacementFile, WritableFileInAFolderWithoutRoomForATemporary) {
  Folder dir;
  dir.Write("OLD.EXE", "old");
  uid_t nobody = 65534;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.File("OLD.EXE").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  } else {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  }
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && ::setuid(nobody) != 0) ::_exit(10);
    host::ReplacementFile file;
    if (file.Create(dir.File("OLD.EXE")) != host::OutputPlace::kFree) ::_exit(11);
    if (!file.Write("new ") || !file.Write("bytes")) ::_exit(12);
    std::ifstream before(dir.File("OLD.EXE"));
    std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    if (text != "old") ::_exit(13);
    if (!file.Commit()) ::_exit(14);
    host::ReplacementFile absent;
    if (absent.Create(dir.File("NEW.EXE")) != host::OutputPlace::kNotWritable) ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 setuid, 11 refused, 12 write, 13 changed before Commit, 14 Commit, 15 new name made";
  EXPECT_EQ(dir.Read("OLD.EXE"), "new bytes");
  EXPECT_EQ(OtherEntries(dir, {"OLD.EXE"}), std::vector<std::string>{});
}

// Two outputs of one run clash on the same name in the same folder however
// the path spells it, and on two names of one existing file; a link in an
// output's place is its own place, the null device is shared.
TEST(OutputNames, TwoOutputsOnOneFileAreFound) {
  Folder dir;
  fs::create_directory(dir.File("SUB"));
  dir.Write("OLD.EXE", "old");
  fs::create_hard_link(dir.File("OLD.EXE"), dir.File("HARD.MAP"));
  fs::create_symlink(dir.File("OLD.EXE"), dir.File("LINK.MAP"));
  struct Case {
    std::string first, second;
    bool clash;
  };
  const Case cases[] = {
      {dir.File("A.EXE"), dir.File("A.EXE"), true},
      {dir.File("A.EXE"), dir.File("SUB/../A.EXE"), true},
      {dir.File("A.EXE"), dir.path() + "//A.EXE", true},
      {dir.File("OLD.EXE"), dir.File("HARD.MAP"), true},
      {dir.File("A.EXE"), dir.File("A.MAP"), false},
      {dir.File("A.EXE"), dir.File("SUB/A.EXE"), false},
      {dir.File("A.EXE"), dir.File("a.exe"), false},
      {dir.File("OLD.EXE"), dir.File("LINK.MAP"), false},
      {"/dev/null", "/dev/null", false},
  };
  for (const Case& c : cases) {
    host::OutputNames outputs;
    EXPECT_EQ(outputs.Add(c.first), nullptr) << c.first;
    const std::string* other = outputs.Add(c.second);
    EXPECT_EQ(other != nullptr, c.clash) << c.first << " and " << c.second;
    if (other != nullptr) {
      EXPECT_EQ(*other, c.first);
    }
  }
  EXPECT_EQ(host::SameOutputText("A.MAP", "A.EXE"), "A.MAP is the same file as A.EXE, which this run writes");
}

// The break-removal table holds every file a run makes: each of its
// entries is taken, with names up to the host's longest path, and a break
// removes all of them (and nothing else).
TEST(BreakRemoval, ABreakRemovesEveryFileTaken) {
  Folder dir;
  std::string deep = dir.path();
  while (deep.size() < 3000) {
    deep += "/" + std::string(200, 'd');
    fs::create_directory(deep);
  }
  dir.Write("KEEP.TXT", "kept");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    host::InstallBreakHandler(7);
    int taken = 0;
    for (int i = 0; i < host::kMaxBreakRemovals; ++i) {
      std::string path = (i == 0 ? deep : dir.path()) + "/F" + std::to_string(i);
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      struct stat info;
      if (fd < 0 || ::fstat(fd, &info) != 0) ::_exit(2);
      ::close(fd);
      if (host::RemoveOnBreak(path.c_str(), {info.st_dev, info.st_ino})) ++taken;
    }
    if (taken != host::kMaxBreakRemovals) ::_exit(3);
    ::raise(SIGTERM);
    ::_exit(4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_FALSE(fs::exists(deep + "/F0"));
  EXPECT_EQ(OtherEntries(dir, {"KEEP.TXT", std::string(200, 'd')}), std::vector<std::string>{});
  EXPECT_EQ(dir.Read("KEEP.TXT"), "kept");
}

}  // namespace
