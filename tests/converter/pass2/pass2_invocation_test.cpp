// How gwt2 checks its invocation: exactly eight arguments after its name,
// the last one the pass marker "gwt2"; anything else is refused with exit
// code 1 and touches no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter/pass2/pass2.h"

namespace {

struct InvocationCase {
  std::vector<std::string> arguments;  // after the program name
};

const InvocationCase kRefused[] = {
    {{}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x"}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "gwt1"}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "GWT2"}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "x", "gwt2"}},
    // EXTEND only in its place before the marker.
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "extend", "gwt2"}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "gwt2", "EXTEND"}},
    {{"N.TMP", "N.TAV", "N.BAS", "N.LBL", "x", "x", "x", "EXTEND", "EXTEND", "gwt2"}},
};

TEST(Pass2Invocation, RefusedWithoutPassMarker) {
  const std::string output = testing::TempDir() + "pass2_refused.TAV";
  for (const InvocationCase& c : kRefused) {
    std::vector<std::string> arguments = c.arguments;
    for (std::string& a : arguments)
      if (a == "N.TAV") a = output;
    std::vector<const char*> argv{"gwt2"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    testing::internal::CaptureStdout();
    int code = gwt2::RunPass2(static_cast<int>(argv.size()), argv.data());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gwt2::kExitFailure, code) << arguments.size() << " arguments";
    EXPECT_EQ("Run GWTRANS to convert GWBASIC programs to TAVO format\n", printed);
    struct stat st;
    EXPECT_NE(0, ::stat(output.c_str(), &st)) << "the output file must not be created";
  }
}

// A read-only NAME.TAV (or a directory in its place) is never replaced, even
// when the pass runs as root: the pass ends with its message and exit code 1.
TEST(Pass2Invocation, ReadOnlyOrDirectoryOutputIsNotReplaced) {
  const std::string dir = testing::TempDir();
  const std::string tmp = dir + "pass2_locked.TMP", lbl = dir + "pass2_locked.LBL", bas = dir + "pass2_locked.BAS";
  const std::string locked = dir + "pass2_locked.TAV", folder = dir + "pass2_folder.TAV";
  std::ofstream(tmp) << "L10:\r\nEND\r\n";
  std::ofstream(lbl) << "";
  std::ofstream(bas) << "10 END\r\n";
  std::ofstream(locked) << "keep";
  ::chmod(locked.c_str(), 0444);
  ::mkdir(folder.c_str(), 0755);
  for (const std::string& output : {locked, folder}) {
    const char* argv[] = {"gwt2", tmp.c_str(), output.c_str(), bas.c_str(), lbl.c_str(), "", "", "", "gwt2"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = gwt2::RunPass2(9, argv);
    testing::internal::GetCapturedStdout();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gwt2::kExitFailure, code) << output;
    EXPECT_EQ("Fatal Error--Can't create output file " + output + "\n", errors);
  }
  std::ifstream in(locked);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("keep", text);
  struct stat st;
  EXPECT_TRUE(::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
  ::chmod(locked.c_str(), 0644);
  for (const std::string& file : {tmp, lbl, bas, locked}) std::remove(file.c_str());
  ::rmdir(folder.c_str());
}

}  // namespace
