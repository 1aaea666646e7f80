// The mathematical helper routines (SIN, COS, TAN, ATN, LOG, EXP) against
// the host's <cmath> over a table of arguments each: one program per
// function calls the routine for every argument and prints the decimal
// result; each printed result must be the host's value rounded to five
// decimal places: at most half a unit of the last place from it (and a
// hundredth of a unit more, for the working precision; for the large
// results of EXP and TAN a part in 10^10 of the value, since the decimals'
// 12 integer digits hold more digits than the work keeps).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helper_program.h"
#include "tests/support/golden_folder.h"
#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;

struct MathCase {
  const char* name;   // the test's name
  const char* label;  // the routine's label
  double (*reference)(double);
  std::vector<const char*> arguments;  // TAVO decimal constants
  // The tangent near a pole: the cosine's error (a part in 10^11) grows by
  // the square of the result.
  bool squareSlack = false;
};

double Sine(double x) { return std::sin(x); }
double Cosine(double x) { return std::cos(x); }
double Tangent(double x) { return std::tan(x); }
double ArcTangent(double x) { return std::atan(x); }
double Logarithm(double x) { return std::log(x); }
double Exponential(double x) { return std::exp(x); }

// Angles of every quadrant, both signs, near the turning points, many
// turns away, and the smallest decimal.
const std::vector<const char*> kAngles = {
    "0",       "0.00001", "0.1",     "0.5",     "0.7854",  "1",       "1.5",    "1.5708",  "2",
    "3.14159", "3.14160", "4",       "4.71239", "5.5",     "6.28318", "6.28319", "7",      "10",
    "-0.5",    "-1",      "-2.5",    "-3.14159", "-4",     "-6.3",    "-100",    "100",    "123.456",
    "1000",    "-1000",   "12345.6789", "100000.0", "0.52360", "9999999.99999", "1.0472",  "2.61799"};

const MathCase kCases[] = {
    {"Sin", "TAVO_SIN:", Sine, kAngles},
    {"Cos", "TAVO_COS:", Cosine, kAngles},
    {"Tan", "TAVO_TAN:", Tangent,
     {"0", "0.00001", "0.1", "0.5", "0.7854", "1", "1.2", "1.5", "-0.5", "-1", "-1.4", "2", "3", "3.14159", "4",
      "5", "-2.5", "10", "100", "-1000", "1.57", "0.52360"},
     true},
    {"Atn", "TAVO_ATN:", ArcTangent,
     {"0", "0.00001", "0.1", "0.3", "0.41421", "0.41422", "0.5", "0.9", "1", "1.00001", "1.5", "2", "2.41421",
      "3", "10", "57.29578", "100", "1000", "100000.0", "999999999.0", "-0.2", "-1", "-5", "-12345.6"}},
    {"Log", "TAVO_LOG:", Logarithm,
     {"0.00001", "0.0001", "0.001", "0.01", "0.1", "0.5", "0.70710", "0.70711", "0.9", "0.99999", "1", "1.00001",
      "1.41421", "1.41422", "2", "2.71828", "3", "10", "100", "1000", "1023.99999", "1024", "1025", "12345.6789",
      "65535.0", "1000000.0", "999999999999.99999"}},
    {"Exp", "TAVO_EXP:", Exponential,
     {"0", "0.00001", "0.1", "0.34657", "0.34658", "0.5", "1", "-1", "2", "2.5", "-2.5", "5", "-5", "10", "-10",
      "-11.5", "-12.2", "-12.21", "-12.5", "-13", "-100", "13.86294", "13.86295", "14", "15", "20", "25",
      "27.63102"}},
};

// The case's name in gtest's messages.
void PrintTo(const MathCase& c, std::ostream* out) { *out << c.name; }

class MathRoutine : public ::testing::TestWithParam<MathCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavo_extend_math_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path directory_;
};

TEST_P(MathRoutine, MatchesTheHostToFivePlaces) {
  const MathCase& c = GetParam();
  std::string driver = "TAVO_R$ = \"10\"\n";
  for (const char* argument : c.arguments)
    driver += std::string("TAVO_X@ = ") + argument + "\nGOSUB " + c.label + "\nPRINT TAVO_Y@\n";
  driver += "END\n";
  const std::string program =
      testing::ProgramWithRoutines(driver, testing::RoutinesByLabel(TAVO_EXTEND_HELPERS_DIR));
  std::ofstream(directory_ / "math.tav", std::ios::binary) << program;
  testing::CommandRun compiled = testing::RunTavoc(directory_, TAVOC_PROGRAM, "math.tav", {"DEC"}, false);
  ASSERT_EQ(compiled.output, "Created:  math.com\n");
  testing::CommandRun ran = testing::RunCommand(directory_, TAVORUN_PROGRAM, "tavorun", {"--transcript", "math.com"});
  ASSERT_EQ(ran.exitCode, 0) << ran.output;

  std::istringstream lines(ran.output);
  for (const char* argument : c.arguments) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << "no result for " << argument;
    double x = std::strtod(argument, nullptr);
    double expected = c.reference(x);
    double got = std::strtod(line.c_str(), nullptr);
    double tolerance = 0.51e-5 + std::fabs(expected) * 1e-10;
    if (c.squareSlack) tolerance += expected * expected * 2e-11;
    EXPECT_NEAR(got, expected, tolerance) << c.name << "(" << argument << ") printed \"" << line << "\"";
  }
}

// x ^ y for fractional exponents (and integral ones, which take the
// multiplication), against the host's pow: the same five places, and for
// large results a part in 2 x 10^7 of the value (the logarithm's last
// place, times y), a tenth of the 7th digit that single precision prints.
struct PowerCase {
  const char* base;
  const char* exponent;
};
const PowerCase kPowers[] = {
    {"2", "0.5"},       {"2", "1.5"},      {"10", "2.5"},     {"81", "0.25"},    {"1000", "0.5"},
    {"12345", "0.5"},   {"2", "10.5"},     {"100", "-0.5"},   {"2", "-0.5"},     {"0.5", "0.5"},
    {"0.001", "0.3"},   {"7", "3.3"},      {"1.00001", "0.5"}, {"1.5", "20.25"}, {"3", "-7.5"},
    {"123.456", "2.1"}, {"0.1", "-3.5"},   {"2", "39.5"},     {"1.01", "1000.5"}, {"2", "3"},
    {"-2", "3"},        {"10", "-2"},      {"0", "2.5"},      {"99999.0", "0.99999"},
    {"1.0001", "30000"}, {"-1.1", "65"},   {"-1.1", "101"},   {"0.99", "-500"}};

TEST_F(MathRoutine, PowerMatchesTheHostToFivePlaces) {
  std::string driver = "TAVO_R$ = \"10\"\n";
  for (const PowerCase& p : kPowers)
    driver += std::string("TAVO_X@ = ") + p.base + "\nTAVO_E@ = " + p.exponent +
              "\nGOSUB TAVO_POWER_REAL:\nPRINT TAVO_Y@\n";
  driver += "END\n";
  const std::string program =
      testing::ProgramWithRoutines(driver, testing::RoutinesByLabel(TAVO_EXTEND_HELPERS_DIR));
  std::ofstream(directory_ / "power.tav", std::ios::binary) << program;
  testing::CommandRun compiled = testing::RunTavoc(directory_, TAVOC_PROGRAM, "power.tav", {"DEC"}, false);
  ASSERT_EQ(compiled.output, "Created:  power.com\n");
  testing::CommandRun ran = testing::RunCommand(directory_, TAVORUN_PROGRAM, "tavorun", {"--transcript", "power.com"});
  ASSERT_EQ(ran.exitCode, 0) << ran.output;
  std::istringstream lines(ran.output);
  for (const PowerCase& p : kPowers) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << "no result for " << p.base << " ^ " << p.exponent;
    double expected = std::pow(std::strtod(p.base, nullptr), std::strtod(p.exponent, nullptr));
    double got = std::strtod(line.c_str(), nullptr);
    EXPECT_NEAR(got, expected, 0.51e-5 + std::fabs(expected) * 5e-8)
        << p.base << " ^ " << p.exponent << " printed \"" << line << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Helpers, MathRoutine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavoc
