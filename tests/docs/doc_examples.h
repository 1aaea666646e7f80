// The example programs of the language reference in docs/: a fenced block
// marked `tavo` (a whole program, compile options after the word) followed by
// an `output` block with the screen tavorun shows at the end (tavorun
// options after the word, `exit=N` for a program that ends with code N), and
// optionally a `printer` block with what it printed; or followed by a
// `messages` block with what tavoc says about a program it rejects.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tavoc::testing {

struct DocExample {
  std::string name;      // file, section and index within the section: statements_PRINT_2
  std::string location;  // docs/statements.md:120, the line of the tavo fence
  std::string source;
  std::vector<std::string> compileOptions;
  std::vector<std::string> runOptions;
  int exitCode = 0;
  bool rejected = false;  // a messages block: the compile's messages are the expectation
  std::string expected;   // the output or messages block, each line with its line end
  bool printerExpected = false;
  std::string printer;
  std::string problem;  // a malformed example (no output block, unclosed fence): the test reports it
};

// GoogleTest shows an example by its name.
inline void PrintTo(const DocExample& example, std::ostream* stream) { *stream << example.name; }

// The examples of one Markdown text; `stem` and `displayName` name the file
// in example names and locations.
std::vector<DocExample> ExtractDocExamples(const std::string& text, const std::string& stem,
                                           const std::string& displayName);

// The examples of every .md file of `directory`, files in name order.
std::vector<DocExample> ExtractDocExamplesFromFolder(const std::filesystem::path& directory);

}  // namespace tavoc::testing
