// How gwt2 checks its invocation: exactly eight arguments after its name,
// the last one the pass marker "gwt2"; anything else is refused with exit
// code 1 and touches no file.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
