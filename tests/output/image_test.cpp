// The COM and EXE images: layout, header fields, padding, the stub's
// relocation, and the COM size limit (E015).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"
#include "compiler/output/image_writers.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

uint16_t WordAt(const std::vector<uint8_t>& image, size_t at) {
  return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}

const std::vector<uint8_t> kPrologue = {0x33, 0xDB, 0xB4, 0x03, 0xCD, 0x10, 0x89, 0x16, 0x5F, 0x01};

TEST(ComImage, OneLineEndProgram) {
  auto result = testing::CompileForTest("END\n");
  ASSERT_FALSE(result.terminated);
  const CompileState& state = *result.state;
  const std::vector<uint8_t>& image = state.code.ComImage;
  size_t dataLength = state.data.DataTop - 0x100u;
  // The jump over the data, the data area with the routines, the prologue,
  // and no exit sequence after an END line.
  ASSERT_EQ(image.size(), dataLength + state.code.CodeCounter - 1);
  EXPECT_EQ(image[0], 0xE9);
  EXPECT_EQ(WordAt(image, 1), state.data.DataTop - 0x103);
  EXPECT_EQ(WordAt(image, 0x16C - 0x100), 0x0196);  // PrintText right after the fixed cells
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + static_cast<long>(dataLength),
                                 image.begin() + static_cast<long>(dataLength) + 10),
            kPrologue);
}

TEST(ComImage, ExitSequenceUnlessTheLastLineIsEnd) {
  struct Case {
    const char* source;
    bool exitSequence;
  };
  const Case cases[] = {{"A = 1\n", true}, {"END\n", false}, {"END\nREM done\n", true}, {"END\n\n", true}};
  for (const Case& test : cases) {
    auto result = testing::CompileForTest(test.source);
    const CompileState& state = *result.state;
    const std::vector<uint8_t>& image = state.code.ComImage;
    size_t withoutExit = state.data.DataTop - 0x100u + state.code.CodeCounter - 1u;
    ASSERT_EQ(image.size(), withoutExit + (test.exitSequence ? 5 : 0)) << test.source;
    if (test.exitSequence) {
      std::vector<uint8_t> tail(image.end() - 5, image.end());
      EXPECT_EQ(tail, std::vector<uint8_t>({0xB8, 0x00, 0x4C, 0xCD, 0x21})) << test.source;
    }
  }
}

// A state of a given size, for the limits.
std::unique_ptr<CompileState> SizedState(uint16_t dataTop, uint16_t codeBytes, bool endsWithEnd) {
  auto state = std::make_unique<CompileState>();
  InitializeDataSegment(*state);
  state->data.DataTop = dataTop;
  state->code.CodeCounter = static_cast<uint16_t>(codeBytes + 1);
  state->options.PauseAfterErrors = 0;
  if (endsWithEnd) {
    state->tokens.KeyToken = 1;
    state->tokens.Code[1] = kKeywordEnd;
  }
  return state;
}

TEST(ComImage, SizeLimitIsE015) {
  auto fits = SizedState(0x100 + 63000, 1000, true);  // exactly 64000 bytes
  AssembleComImage(*fits);
  AppendExitSequence(*fits);
  EXPECT_EQ(fits->code.ComImage.size(), 64000u);

  auto over = SizedState(0x100 + 63000, 1001, true);
  try {
    AssembleComImage(*over);
    FAIL() << "no E015";
  } catch (const CompileTerminated& stop) {
    EXPECT_EQ(stop.exitCode, 15);
  }
  EXPECT_EQ(over->ErrorCount, 1);
  EXPECT_EQ(over->diagnostics.Transcript.back(),
            "00000       ** E015 ** Compiled Code Exceeds 64k--Can't fit in .COM file");

  // The exit sequence counts toward the file's size too.
  auto exitOver = SizedState(0x100 + 63000, 998, false);
  AssembleComImage(*exitOver);
  EXPECT_THROW(AppendExitSequence(*exitOver), CompileTerminated);
}

// A real program past the limit: a 61 KB string array and 3.9 KB of code.
TEST(ComImage, LargeProgramStopsAsComAndCompilesAsExe) {
  std::string source = "DIM S$(760)\n";
  for (int i = 0; i < 300; ++i) source += "A = B + C\n";
  auto com = testing::CompileForTest(source);
  EXPECT_TRUE(com.terminated);
  EXPECT_EQ(com.exitCode, 15);
  CompileOptions exe = testing::TestOptions();
  exe.OutputKind = kOutputExe;
  auto built = testing::CompileForTest(source, exe);
  EXPECT_FALSE(built.terminated);
  EXPECT_EQ(built.state->ErrorCount, 0);
}

struct ExeFields {
  uint16_t lastPage, pages, ss, sp, minimum;
};

ExeFields FieldsOf(const std::vector<uint8_t>& image) {
  return {WordAt(image, 2), WordAt(image, 4), WordAt(image, 0x0E), WordAt(image, 0x10), WordAt(image, 0x0A)};
}

TEST(ExeImage, HeaderFieldsAtPageBoundaries) {
  // Code 40 bytes (CodeCounter 41) -> code image 48; DataTop 688 -> data
  // image 944; file 1024.
  auto exact = SizedState(688, 40, true);
  std::vector<uint8_t> image = BuildExeImage(*exact);
  ASSERT_EQ(image.size(), 1024u);
  ExeFields fields = FieldsOf(image);
  EXPECT_EQ(fields.lastPage, 512);
  EXPECT_EQ(fields.pages, 2);
  EXPECT_EQ(fields.ss, (48 + 944) / 16);
  EXPECT_EQ(fields.sp, 0x07CF);
  EXPECT_EQ(fields.minimum, (48 + 944 + 2000) / 16 + 2);
  EXPECT_EQ(WordAt(image, 0x0C), fields.minimum);
  EXPECT_EQ(image[0], 'M');
  EXPECT_EQ(image[1], 'Z');
  EXPECT_EQ(WordAt(image, 6), 1);      // one relocation
  EXPECT_EQ(WordAt(image, 8), 2);      // 32-byte header
  EXPECT_EQ(WordAt(image, 0x14), 0);   // IP
  EXPECT_EQ(WordAt(image, 0x16), 0);   // CS
  EXPECT_EQ(WordAt(image, 0x18), 0x1C);
  EXPECT_EQ(WordAt(image, 0x1C), 1);   // the stub's immediate...
  EXPECT_EQ(WordAt(image, 0x1E), 0);   // ...in the code segment
  // The stub loads the data segment's paragraph: code image / 16.
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + 32, image.begin() + 39),
            std::vector<uint8_t>({0xB8, 3, 0, 0x8E, 0xD8, 0x8E, 0xC0}));

  auto onePastPages = SizedState(689, 40, true);  // data image 960: file 1040
  ExeFields more = FieldsOf(BuildExeImage(*onePastPages));
  EXPECT_EQ(more.lastPage, 1040 % 512);
  EXPECT_EQ(more.pages, 3);

  auto stack = SizedState(688, 40, true);
  stack->options.StackSize = 4096;
  EXPECT_EQ(FieldsOf(BuildExeImage(*stack)).sp, 0x0FFF);
  stack->options.StackSize = 4000;  // the X option's stack
  EXPECT_EQ(FieldsOf(BuildExeImage(*stack)).sp, 0x0F9F);
}

// CodeCounter (the position after the last code byte) is raised until it
// and the 7-byte stub fill whole paragraphs; the code segment then holds
// positions 1 to that value. So a code image always ends with at least the
// one zero byte at the old CodeCounter, and at most 16 zero bytes.
TEST(ExeImage, CodeIsPaddedToAParagraph) {
  struct Case {
    uint16_t codeBytes;
    size_t codeImage;
  };
  const Case cases[] = {{8, 16}, {9, 32}, {23, 32}, {24, 32}, {25, 48}, {40, 48}, {41, 64},
                        {64999, 65008}};  // the fullest code buffer
  for (const Case& test : cases) {
    auto state = SizedState(0x196, test.codeBytes, true);
    for (uint16_t p = 1; p <= test.codeBytes; ++p) state->code.bytes[p] = 0x90;
    std::vector<uint8_t> image = BuildExeImage(*state);
    size_t dataImage = (0x196 + 256 + 15) / 16 * 16;
    ASSERT_EQ(image.size(), 32 + test.codeImage + dataImage) << test.codeBytes;
    // After the stub: the code, then zeros up to the data's low area.
    for (size_t i = 0; i < test.codeImage - 7; ++i) {
      EXPECT_EQ(image[39 + i], i < test.codeBytes ? 0x90 : 0x00) << test.codeBytes << " at " << i;
    }
    EXPECT_EQ(WordAt(image, 32 + 1), test.codeImage / 16);
    EXPECT_EQ(PaddedCodeCounter(*state), test.codeImage - 7) << test.codeBytes;
  }
}

// The data segment: the low area, then the data from 0100h (the fixed cells).
TEST(ExeImage, DataSegmentHoldsTheLowAreaThenTheCells) {
  CompileOptions exe = testing::TestOptions();
  exe.OutputKind = kOutputExe;
  auto result = testing::CompileForTest("A = 1\n", exe);
  const CompileState& state = *result.state;
  std::vector<uint8_t> image = BuildExeImage(state);
  size_t codeImage = static_cast<size_t>(WordAt(image, 33)) * 16;
  size_t data = 32 + codeImage;
  EXPECT_EQ(WordAt(image, data + 2), 1);             // the constant 1 at 0002h
  // The entry jump at 0100h is set for every output kind (only COM uses it).
  EXPECT_EQ(image[data + 0x100], 0xE9);
  EXPECT_EQ(WordAt(image, data + 0x101), state.data.DataTop - 0x103);
  EXPECT_EQ(image[data + 0x15C], 80);                 // ScreenWidthCell
  EXPECT_EQ(image[data + 0x15D], 7);                  // TextAttrCell
  EXPECT_EQ(WordAt(image, data + 0x18E), 0xFFFF);     // DEFSEG
  // The routines follow the code in slot order; without E the long slots
  // all hold the address where the routines end: the code's end + 7.
  EXPECT_LT(WordAt(image, data + 0x16C), WordAt(image, data + 0x16E));
  EXPECT_LT(WordAt(image, data + 0x16E), WordAt(image, data + 0x170));
  EXPECT_LT(WordAt(image, data + 0x170), WordAt(image, data + 0x172));
  EXPECT_EQ(WordAt(image, data + 0x172), state.code.CodeCounter - 1 + 7);
  EXPECT_EQ(WordAt(image, data + 0x178), state.code.CodeCounter - 1 + 7);
}

TEST(ImageWriters, WriteComCreatesTheFile) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavo_output_test";
  std::filesystem::create_directories(dir);
  testing::TestRun run;
  run.sourceName = (dir / "prog.tav").string();
  auto result = testing::CompileForTest("PRINT 5\n", run);
  WriteCom(*result.state);
  std::ifstream file(dir / "prog.com", std::ios::binary);
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, result.state->code.ComImage);
  EXPECT_EQ(result.Messages().back(), "Created:  " + (dir / "prog.com").string());
  std::filesystem::remove_all(dir);
}

// A file that cannot be created is E003 with exit code 0, and nothing is written.
TEST(ImageWriters, UncreatableFileIsE003) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavo_output_missing_dir";
  std::filesystem::remove_all(dir);
  testing::TestRun run;
  run.sourceName = (dir / "prog.tav").string();
  for (uint16_t kind : {kOutputCom, kOutputExe}) {
    run.options.OutputKind = kind;
    auto result = testing::CompileForTest("PRINT 5\n", run);
    ASSERT_FALSE(result.terminated);
    std::string name = (dir / (kind == kOutputCom ? "prog.com" : "prog.exe")).string();
    try {
      if (kind == kOutputCom) {
        WriteCom(*result.state);
      } else {
        WriteExe(*result.state);
      }
      FAIL() << "no stop for " << name;
    } catch (const CompileTerminated& stop) {
      EXPECT_EQ(stop.exitCode, 0);
    }
    EXPECT_EQ(result.Messages().back(), "00001       ** E003 ** Error Opening File: " + name);
    EXPECT_FALSE(std::filesystem::exists(name));
  }
}

}  // namespace
}  // namespace tavoc
