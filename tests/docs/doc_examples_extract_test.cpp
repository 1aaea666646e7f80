// The reading of example blocks out of Markdown: names, options, the blocks
// that belong together, and malformed examples reported rather than lost.
#include <gtest/gtest.h>

#include "tests/docs/doc_examples.h"

namespace tavoc::testing {
namespace {

TEST(DocExamples, ReadsProgramOutputAndOptions) {
  std::string text =
      "# Title\n## PRINT and LPRINT\ntext\n```tavo E DEC\nPRINT 5\n```\n\n```output --keys 5\\r exit=3\n     5\n```\n"
      "```printer\nP\n```\n## INKEY$\n```tavo\nEND\n```\n```output\n```\n";
  std::vector<DocExample> examples = ExtractDocExamples(text, "statements", "docs/statements.md");
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].name, "statements_PRINT_and_LPRINT_1");
  EXPECT_EQ(examples[0].location, "docs/statements.md:4");
  EXPECT_EQ(examples[0].source, "PRINT 5\n");
  EXPECT_EQ(examples[0].compileOptions, (std::vector<std::string>{"E", "DEC"}));
  // The info string is split at blanks only: the backslash and the r stay two characters, and
  // exit=3 is taken out of the options.
  EXPECT_EQ(examples[0].runOptions, (std::vector<std::string>{"--keys", "5\\r"}));
  EXPECT_EQ(examples[0].exitCode, 3);
  EXPECT_EQ(examples[0].expected, "     5\n");
  EXPECT_TRUE(examples[0].printerExpected);
  EXPECT_EQ(examples[0].printer, "P\n");
  EXPECT_TRUE(examples[0].problem.empty());
  // TestNameOf writes the $ as Str, and the count starts again at 1 under the new heading.
  EXPECT_EQ(examples[1].name, "statements_INKEYStr_1");
  // An empty output block is a valid expectation of an empty screen, not a missing one.
  EXPECT_EQ(examples[1].expected, "");
  EXPECT_FALSE(examples[1].printerExpected);
}

TEST(DocExamples, NumbersExamplesWithinTheirSection) {
  std::string text = "## A\n```tavo\nEND\n```\n```output\n```\n```tavo\nEND\n```\n```output\n```\n## B: `C`, D\n"
                     "```tavo\nEND\n```\n```messages\n00001 X\n```\n";
  std::vector<DocExample> examples = ExtractDocExamples(text, "f", "docs/f.md");
  ASSERT_EQ(examples.size(), 3u);
  // Both programs stand under heading A, so the index alone tells them apart.
  EXPECT_EQ(examples[0].name, "f_A_1");
  EXPECT_EQ(examples[1].name, "f_A_2");
  EXPECT_EQ(examples[2].name, "f_B_C_D_1");
  EXPECT_TRUE(examples[2].rejected);
  EXPECT_EQ(examples[2].expected, "00001 X\n");
}

// Other blocks are not examples; a tavo block must be followed, across blank
// lines only, by its output.
TEST(DocExamples, ReportsATavoBlockWithoutOutput) {
  // The text block is passed over, the prose cuts the first program off from the output block, and
  // the second program has no closing fence.
  std::string text = "```text\nPRINT X\n```\n```tavo\nEND\n```\nprose\n```output\n```\n```tavo\nEND\n";
  std::vector<DocExample> examples = ExtractDocExamples(text, "f", "docs/f.md");
  ASSERT_EQ(examples.size(), 2u);
  EXPECT_EQ(examples[0].problem, "the tavo block is not followed by an output or messages block");
  EXPECT_EQ(examples[1].problem, "the tavo block is not closed");
}

}  // namespace
}  // namespace tavoc::testing
