// Behaviour of the environment, string and graphics point statements in
// compiled programs run in the emulated PC:
//   - COMMAND$ and ENVIRON$ with the command tail and environment of a run;
//   - string results stay inside the target's 81 bytes even when the source
//     has lost its zero byte (POKE);
//   - PSET, PRESET and POINT round-trip in every graphics mode: GRAPHICS.COM
//     (programs/graphics.asm) selects the mode and starts the compiled
//     programs/points.tav as POINTS.COM.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/frontend/compile_state.h"
#include "emulator/dos_machine.h"
#include "host/process.h"
#include "tests/statements/function_runs.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;
using testing::CompileProgram;

// A run of a compiled source in a fresh machine.
struct ProgramRun {
  bool exited = false;
  std::string stop, screen;
};

ProgramRun CompileAndRun(const std::string& source, uint16_t outputKind, const std::string& arguments = "") {
  ProgramRun run;
  std::vector<uint8_t> image = CompileProgram(source, outputKind, run.stop);
  if (image.empty()) return run;
  emulator::DosMachine machine;
  std::string error;
  if (!machine.LoadImage(image, outputKind == kOutputCom ? "PROG.COM" : "PROG.EXE", arguments, &error)) {
    run.stop = error;
    return run;
  }
  emulator::RunResult result = machine.Run(20'000'000);
  run.exited = result.reason == emulator::StopReason::Exited;
  run.stop = result.message;
  run.screen = machine.ScreenText();
  return run;
}

struct OutputCase {
  const char* name;
  uint16_t outputKind;
};
constexpr OutputCase kOutputs[] = {{"Com", kOutputCom}, {"Exe", kOutputExe}};
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class EnvironmentTest : public ::testing::TestWithParam<OutputCase> {};

// COMMAND$ is the tail as typed (with its leading blank); ENVIRON$ counts
// the strings from 1, and 0, a negative index or one past the last string
// give the empty string.
TEST_P(EnvironmentTest, CommandTailAndEnvironmentStrings) {
  const std::string source =
      "C$ = COMMAND$\nPRINT C$;\nPRINT \"|\"\n"
      "I = 1\nWHILE I < 4\nE$ = ENVIRON$ I\nPRINT E$;\nPRINT \"|\"\nI = I 1\nWEND\n"
      "E$ = ENVIRON$ 0\nPRINT E$;\nPRINT \"|\"\n"
      "E$ = ENVIRON$ -1\nPRINT E$;\nPRINT \"|\"\n";
  ProgramRun run = CompileAndRun(source, GetParam().outputKind, "hello  world");
  ASSERT_TRUE(run.exited) << run.stop;
  EXPECT_EQ(run.screen, " hello  world|\nPATH=C:\\|\nCOMSPEC=C:\\COMMAND.COM|\n|\n|\n|");

  ProgramRun empty = CompileAndRun(source, GetParam().outputKind);
  ASSERT_TRUE(empty.exited) << empty.stop;
  EXPECT_EQ(empty.screen.substr(0, 2), "|\n");
}

// A tail longer than a string variable gives its first 80 characters; the
// variable after the target keeps its text.
TEST_P(EnvironmentTest, LongCommandTailIsCutTo80Characters) {
  const std::string source = "C$ = G$\nG$ = \"GUARD\"\nC$ = COMMAND$\nN = LEN C$\nPRINT N\nPRINT G$\nPRINT C$\n";
  std::string tail(100, 'x');
  for (size_t i = 0; i < tail.size(); i += 10) tail[i] = static_cast<char>('0' + i / 10);
  ProgramRun run = CompileAndRun(source, GetParam().outputKind, tail);
  ASSERT_TRUE(run.exited) << run.stop;
  EXPECT_EQ(run.screen, "    80\nGUARD\n " + tail.substr(0, 79));
}

INSTANTIATE_TEST_SUITE_P(Outputs, EnvironmentTest, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// S$ loses its zero byte: POKE writes a letter over it, so its text runs on
// into the next variable, G$ (LEN S$ is then 86). Every function that copies
// S$ still writes at most 80 characters and a zero byte into T$, and H$
// after T$ keeps its text.
TEST(FunctionPrograms, CopiesOfAnUnterminatedSourceStayInTheTarget) {
  const char* functions[] = {"MID$ S$ 1 -1", "MID$ S$ 1 200", "LEFT$ S$ -1", "RIGHT$ S$ 200",
                             "LTRIM$ S$",    "RTRIM$ S$",     "UCASE$ S$",   "LCASE$ S$"};
  for (const char* function : functions) {
    // S$, G$, T$ and H$ are allocated one after the other, 81 bytes each.
    std::string source = "S$ = G$\nT$ = H$\nS$ = STRING$ 80 \"a\"\nG$ = \"GUARD\"\nH$ = \"SAFE\"\nPOKE ADDRESS 90\n"
                         "N = LEN S$\nPRINT N\nT$ = " + std::string(function) + "\nN = LEN T$\nPRINT N\nPRINT H$\n";
    for (const OutputCase& output : kOutputs) {
      // A first compile finds the address of S$'s zero byte.
      auto probe = testing::CompileForTest(source, testing::OptionsOf(source, output.outputKind));
      uint16_t zeroByte =
          static_cast<uint16_t>(probe.state->symbols.At(LookupSymbolText(*probe.state, "S$")).value + 80);
      std::string poked = source;
      poked.replace(poked.find("ADDRESS"), 7, std::to_string(zeroByte));
      ProgramRun run = CompileAndRun(poked, output.outputKind);
      ASSERT_TRUE(run.exited) << function << ": " << run.stop;
      EXPECT_EQ(run.screen, "    86\n    80\nSAFE") << function << " (" << output.name << ")";
    }
  }
}

class GraphicsTest : public ::testing::TestWithParam<testing::ModeCase> {
 protected:
  void SetUp() override {
    if (host::FindInPath("nasm").empty()) GTEST_SKIP() << "nasm is not installed";
    char pattern[] = "/tmp/tavo-points-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work = pattern;
    std::string messages;
    std::string points = testing::ReadText(std::string(TAVO_FUNCTION_PROGRAMS_DIR) + "/points.tav");
    ASSERT_TRUE(testing::PrepareGraphicsWork(work, points, GetParam().top, messages)) << messages;
  }
  void TearDown() override {
    if (!work.empty()) fs::remove_all(work);
  }
  std::string work;
};

TEST_P(GraphicsTest, PointReadsWhatPsetAndPresetWrote) {
  emulator::DosMachine machine;
  ASSERT_TRUE(machine.SetRoot(work));
  std::string error;
  ASSERT_TRUE(machine.LoadFile(work + "/GRAPHICS.COM", testing::ModeArgument(GetParam().mode), &error)) << error;
  emulator::RunResult result = machine.Run(20'000'000);
  ASSERT_EQ(result.reason, emulator::StopReason::Exited) << result.message;
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(machine.ScreenText(), testing::ExpectedPoints(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicsTest, ::testing::ValuesIn(testing::kGraphicsModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavoc
