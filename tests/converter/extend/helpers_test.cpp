// The helper routines the EXTEND translations write after a program, each
// run as a program of its own: the routine's source
// (converter/extend/helpers/NAME.tav) goes behind its driver program here
// (helpers/NAME.tav, which ends with END), together with every other
// routine the two call (found by the labels of their GOSUB lines); tavoc
// compiles it with DEC, as converted programs are compiled, and what it
// prints in tavorun must equal helpers/NAME.screen; where there is a
// helpers/NAME.sound, the tones tavorun logs (--sound) must equal it, and
// where there is a helpers/NAME.png, the final screen's pixels
// (--screenshot) must equal that picture's; where there is a
// helpers/NAME.printer, the bytes tavorun's printer gets (--printer) must
// equal it exactly. Every routine of the
// converter is a case, so a routine without a driver fails.
// TAVO_UPDATE_EXPECTATIONS=1 rewrites the .screen files and the pictures
// there are, for review.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "helper_program.h"
#include "tests/emulator/support/png_decode.h"
#include "tests/support/golden_folder.h"
#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> RoutineNames() {
  std::vector<std::string> names;
  for (const fs::path& source : testing::SourcesIn({TAVO_EXTEND_HELPERS_DIR})) names.push_back(source.stem().string());
  return names;
}

class HelperRoutine : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_extend_helpers_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path directory_;
};

TEST_P(HelperRoutine, PrintsWhatItsDriverExpects) {
  const std::string name = GetParam();
  const std::string driver = testing::ReadFileText(fs::path(EXTEND_DRIVERS_DIR) / (name + ".tav"));
  const std::string expected = testing::ReadFileText(fs::path(EXTEND_DRIVERS_DIR) / (name + ".screen"));
  ASSERT_FALSE(driver.empty()) << "no driver program helpers/" << name << ".tav";
  ASSERT_FALSE(expected.empty()) << "no expected screen helpers/" << name << ".screen";
  const std::string routine = testing::ReadFileText(fs::path(TAVO_EXTEND_HELPERS_DIR) / (name + ".tav"));
  const std::string label = testing::RoutineLabel(routine);
  std::vector<std::string> driverCalls = testing::CalledLabels(driver);
  ASSERT_NE(std::find(driverCalls.begin(), driverCalls.end(), label), driverCalls.end())
      << "the driver does not call " << label;
  // The routine under test is the one of its label where two files share
  // it (DRAW's P with and without PAINT).
  std::map<std::string, std::string> routines = testing::RoutinesByLabel(TAVO_EXTEND_HELPERS_DIR);
  routines[label] = routine;
  const std::string program = testing::ProgramWithRoutines(driver, routines);

  const std::string source = name + ".tav";
  std::ofstream(directory_ / source, std::ios::binary) << program;
  testing::CommandRun compiled = testing::RunTavoc(directory_, TAVOC_PROGRAM, source, {"DEC"}, false);
  ASSERT_EQ(compiled.exitCode, 0) << compiled.output << program;
  ASSERT_EQ(compiled.output, "Created:  " + name + ".com\n") << program;
  // The keys a driver types, when it has helpers/NAME.keys; the tones and
  // the final screen's picture, when it has NAME.sound or NAME.png.
  std::vector<std::string> arguments = {"--transcript"};
  const fs::path keys = fs::path(EXTEND_DRIVERS_DIR) / (name + ".keys");
  const fs::path sound = fs::path(EXTEND_DRIVERS_DIR) / (name + ".sound");
  const fs::path picture = fs::path(EXTEND_DRIVERS_DIR) / (name + ".png");
  if (fs::exists(keys)) arguments.insert(arguments.end(), {"--keys-file", keys.string()});
  if (fs::exists(sound)) arguments.insert(arguments.end(), {"--sound", name + ".log"});
  if (fs::exists(picture)) arguments.insert(arguments.end(), {"--screenshot", name + ".png"});
  const fs::path printer = fs::path(EXTEND_DRIVERS_DIR) / (name + ".printer");
  if (fs::exists(printer)) arguments.insert(arguments.end(), {"--printer", name + ".lpt"});
  arguments.push_back(name + ".com");
  testing::CommandRun ran = testing::RunCommand(directory_, TAVORUN_PROGRAM, "tavorun", arguments);
  EXPECT_EQ(ran.exitCode, 0);
  if (testing::UpdateExpectations()) {
    std::ofstream(fs::path(EXTEND_DRIVERS_DIR) / (name + ".screen"), std::ios::binary) << ran.output;
    if (fs::exists(sound)) fs::copy_file(directory_ / (name + ".log"), sound, fs::copy_options::overwrite_existing);
    if (fs::exists(picture)) fs::copy_file(directory_ / (name + ".png"), picture, fs::copy_options::overwrite_existing);
    return;
  }
  EXPECT_EQ(ran.output, expected) << program;
  if (fs::exists(sound)) {
    EXPECT_EQ(testing::ReadFileText(directory_ / (name + ".log")), testing::ReadFileText(sound));
  }
  if (fs::exists(printer)) {
    EXPECT_EQ(::testing::PrintToString(testing::ReadFileText(directory_ / (name + ".lpt"))),
              ::testing::PrintToString(testing::ReadFileText(printer)));
  }
  if (fs::exists(picture)) {
    emulator_test::DecodedPng shown = emulator_test::DecodePng((directory_ / (name + ".png")).string());
    emulator_test::DecodedPng wanted = emulator_test::DecodePng(picture.string());
    ASSERT_TRUE(shown.ok) << shown.message;
    ASSERT_TRUE(wanted.ok) << wanted.message;
    EXPECT_EQ(shown.width, wanted.width);
    EXPECT_EQ(shown.height, wanted.height);
    EXPECT_TRUE(shown.rgb == wanted.rgb) << "the screen's pixels differ from helpers/" << name << ".png";
  }
}

INSTANTIATE_TEST_SUITE_P(Helpers, HelperRoutine, ::testing::ValuesIn(RoutineNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace tavoc
