// A GW-BASIC program nested 1000 FOR loops deep: gwtrans indents each block
// one tab deeper only up to its cap, so every line of NAME.TAV stays within
// what tavoc reads (it used to write lines of up to 1000 tabs), and the
// levels still close one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "run_program.h"

namespace {

constexpr int kDepth = 1000;
constexpr size_t kTavocLineCharacters = 121;  // tavoc's E005 limit
constexpr size_t kIndentationCap = 20;

TEST(DeepNesting, IndentationStaysWithinTheCompilersLine) {
  const std::string bin = TAVO_BIN_DIR;
  if (!FileExists(bin + "/gwt1")) GTEST_SKIP() << "gwt1 is not built";
  std::string scratch = MakeScratchDirectory("nesting");
  ASSERT_FALSE(scratch.empty());
  std::string program;
  int line = 10;
  for (int i = 0; i < kDepth; ++i, line += 10) program += std::to_string(line) + " FOR I=1 TO 1\n";
  for (int i = 0; i < kDepth; ++i, line += 10) program += std::to_string(line) + " NEXT I\n";
  program += std::to_string(line) + " END\n";
  WriteTextFile(scratch + "/DEEP.BAS", program);

  ProgramRun conversion = RunProgram(bin + "/gwtrans", {"DEEP.BAS", "NOCOMMENTS", "NOWARNINGS"}, scratch);
  std::string tav = ReadTextFile(scratch + "/DEEP.TAV");
  ProgramRun compile;
  if (FileExists(bin + "/tavoc")) compile = RunProgram(bin + "/tavoc", {"DEEP.TAV", "C"}, scratch);
  RemoveTree(scratch);
  ASSERT_EQ(0, conversion.exitCode) << conversion.output << conversion.errors;

  std::istringstream lines(tav);
  size_t deepest = 0, longest = 0, forLines = 0, nextLines = 0;
  std::string last;
  for (std::string text; std::getline(lines, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t tabs = text.find_first_not_of('\t');
    if (tabs == std::string::npos) tabs = text.size();
    deepest = std::max(deepest, tabs);
    longest = std::max(longest, text.size());
    // (Pass 1 adds a message line "FOR statements nested over 25 levels deep".)
    if (text.compare(tabs, 7, "FOR I@ ") == 0) ++forLines;
    if (text.compare(tabs, 7, "NEXT I@") == 0) ++nextLines;
    if (!text.empty()) last = text;
  }
  EXPECT_EQ(deepest, kIndentationCap);
  EXPECT_LE(longest, kTavocLineCharacters);
  EXPECT_EQ(forLines, static_cast<size_t>(kDepth));
  EXPECT_EQ(nextLines, static_cast<size_t>(kDepth));
  EXPECT_EQ(last, "\tEND ");  // back at the outermost level
  EXPECT_EQ(compile.output.find("E005"), std::string::npos) << compile.output.substr(0, 400);
}

}  // namespace
