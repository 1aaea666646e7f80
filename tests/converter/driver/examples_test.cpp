// GW-BASIC examples converted end to end by gwtrans with the real gwt1 and
// gwt2: examples/NAME.bas -> the expected NAME.tav in examples/NAME.expect
// ("^I" for a tab, "$" ends a line). TAVO_REWRITE_EXPECTATIONS=1 rewrites
// the expectations after a reviewed change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// NAME.TAV with CR LF folded, in the notation of the expect files.
std::string Notation(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    if (raw[i] == '\t') out += "^I";
    else if (raw[i] == '\n') out += "$\n";
    else out += raw[i];
  }
  return out;
}

class Example : public testing::TestWithParam<std::string> {};

TEST_P(Example, ConvertsToExpectedTav) {
  const std::string bin = TAVO_BIN_DIR;
  if (!FileExists(bin + "/gwt1")) GTEST_SKIP() << "gwt1 is not built yet: the end-to-end examples wait for pass 1";
  const std::string name = GetParam();
  const std::string source = std::string(DRIVER_EXAMPLES_DIR) + "/" + name + ".bas";
  const std::string expectFile = std::string(DRIVER_EXAMPLES_DIR) + "/" + name + ".expect";
  std::string scratch = MakeScratchDirectory("example");
  ASSERT_FALSE(scratch.empty());
  ASSERT_TRUE(CopyFile(source, scratch + "/" + name + ".bas"));

  ProgramRun run = RunProgram(bin + "/gwtrans", {name + ".bas"}, scratch);
  std::string actual = Notation(ReadTextFile(scratch + "/" + name + ".tav"));
  bool leftovers = FileExists(scratch + "/" + name + ".tmp") || FileExists(scratch + "/" + name + ".lbl");
  RemoveTree(scratch);

  EXPECT_EQ(0, run.exitCode) << run.output << run.errors;
  EXPECT_EQ("", run.errors);
  EXPECT_FALSE(leftovers) << "the temporary files must be gone after success";
  if (std::getenv("TAVO_REWRITE_EXPECTATIONS") != nullptr) {
    WriteTextFile(expectFile, actual);
    return;
  }
  EXPECT_EQ(ReadTextFile(expectFile), actual) << "(^I is a tab, $ ends a line)";
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, testing::ValuesIn(CaseNames(DRIVER_EXAMPLES_DIR, ".bas")),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
