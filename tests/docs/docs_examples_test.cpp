// Every example program of the language reference in docs/, compiled by
// tavoc in a pipe (option C and the options of its fence) and run by
// tavorun: the final screen must be the example's output block, and what it
// printed its printer block. An example whose compile is its point shows
// tavoc's messages instead. Each example is a test of its own, named for its
// file, section and place in the section (docs.Docs/Example.statements_PRINT_2).
//
// `docs_examples_tests --report` runs every example and prints one line per
// example that failed, then the counts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/doc_examples.h"
#include "tests/support/golden_folder.h"
#include "tests/support/run_command.h"

namespace tavoc {
namespace {

namespace fs = std::filesystem;
using testing::DocExample;

using testing::ReadFileText;

struct Outcome {
  bool passed = false;
  std::string why;  // what differed
};

std::string Shown(const std::string& text) { return "\n----\n" + text + "----"; }

// Compiles and runs one example in a fresh folder.
Outcome RunExample(const DocExample& example) {
  Outcome outcome;
  if (!example.problem.empty()) {
    outcome.why = example.problem;
    return outcome;
  }
  char pattern[] = "/tmp/tavo_docs_XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    outcome.why = "no scratch folder";
    return outcome;
  }
  fs::path directory = pattern;
  std::ofstream(directory / "PROG.TAV", std::ios::binary) << example.source;
  std::vector<std::string> arguments{"PROG.TAV", "C"};
  arguments.insert(arguments.end(), example.compileOptions.begin(), example.compileOptions.end());
  bool asExe = false;
  for (const std::string& option : example.compileOptions) {
    std::string upper;
    for (char c : option) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "B/EXE") asExe = true;
  }
  std::string program = asExe ? "PROG.EXE" : "PROG.COM";
  testing::CommandRun compiled = testing::RunCommand(directory, TAVOC_PROGRAM, "tavoc", arguments);
  if (example.rejected) {
    if (compiled.output != example.expected)
      outcome.why = "tavoc said" + Shown(compiled.output) + "\nand the messages block says" + Shown(example.expected);
    else
      outcome.passed = true;
    fs::remove_all(directory);
    return outcome;
  }
  if (compiled.exitCode != 0 || compiled.output != "Created:  " + program + "\n") {
    outcome.why = "tavoc (exit code " + std::to_string(compiled.exitCode) + ") said" + Shown(compiled.output);
    fs::remove_all(directory);
    return outcome;
  }
  std::vector<std::string> runArguments = example.runOptions;
  runArguments.insert(runArguments.end(), {"--printer", "PRINTER.TXT", program});
  testing::CommandRun ran = testing::RunCommand(directory, TAVORUN_PROGRAM, "tavorun", runArguments);
  // The printer gets CR LF line ends; a printer block is written with plain ones.
  std::string printed;
  for (char c : ReadFileText(directory / "PRINTER.TXT")) {
    if (c != '\r') printed += c;
  }
  fs::remove_all(directory);
  if (ran.output != example.expected) {
    outcome.why = "the screen is" + Shown(ran.output) + "\nand the output block says" + Shown(example.expected);
  } else if (ran.exitCode != example.exitCode) {
    outcome.why = "tavorun ended with exit code " + std::to_string(ran.exitCode) + ", the example says " +
                  std::to_string(example.exitCode);
  } else if (example.printerExpected && printed != example.printer) {
    outcome.why = "the printer got" + Shown(printed) + "\nand the printer block says" + Shown(example.printer);
  } else {
    outcome.passed = true;
  }
  return outcome;
}

const std::vector<DocExample>& Examples() {
  static const std::vector<DocExample> examples = testing::ExtractDocExamplesFromFolder(TAVO_DOCS_DIR);
  return examples;
}

class Example : public ::testing::TestWithParam<DocExample> {};

TEST_P(Example, CompilesAndShowsItsOutput) {
  const DocExample& example = GetParam();
  Outcome outcome = RunExample(example);
  EXPECT_TRUE(outcome.passed) << example.location << ": " << outcome.why;
}

INSTANTIATE_TEST_SUITE_P(Docs, Example, ::testing::ValuesIn(Examples()),
                         [](const ::testing::TestParamInfo<DocExample>& info) { return info.param.name; });

TEST(DocsFolder, HasExamples) { EXPECT_GT(Examples().size(), 0u) << TAVO_DOCS_DIR; }

// --report: one line per example that did not pass, then the counts; exit
// code 1 when one failed.
int Report() {
  int passed = 0, failed = 0;
  for (const DocExample& example : Examples()) {
    Outcome outcome = RunExample(example);
    if (outcome.passed) {
      ++passed;
      continue;
    }
    ++failed;
    std::string why = outcome.why.substr(0, outcome.why.find('\n'));
    std::cout << "FAIL " << example.name << " (" << example.location << "): " << why
              << "\n";
  }
  std::cout << Examples().size() << " examples: " << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tavoc

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--report") return tavoc::Report();
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
