/*
 * Reads Markdown text and turns its tavo blocks into DocExample records, in two passes. The first
 * pass goes line by line and cuts the text into a list of pieces, fenced blocks and the text
 * between them. The second pass takes each tavo block, looks ahead in that list for the blocks
 * that belong to it, and fills one example; a malformed one is kept, with a problem text. The
 * folder function does this for each .md file and joins the results.
 */
#include "tests/docs/doc_examples.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/test_names.h"

namespace tavoc::testing {

namespace {

constexpr std::string_view kFence = "```";

struct Block {
  std::string kind;
  std::vector<std::string> words;  // the info string after the kind
  std::string text;                // every line with its line end
  int line = 0;                    // 1-based line of the opening fence
  bool closed = false;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// A heading without its leading #s, and without the backticks, commas and
// colons in it, which would only lengthen the example names.
std::string HeadingText(const std::string& line) {
  std::string text = line.substr(line.find_first_not_of('#'));
  // With the spaces at both ends cut as well, "## B: `C`, D" becomes "B C D".
  for (char dropped : {'`', ',', ':'}) text.erase(std::remove(text.begin(), text.end(), dropped), text.end());
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// What comes between two fenced blocks: only blank lines keep an example's
// blocks together.
struct Piece {
  bool isBlock = false;
  Block block;
  bool blankOnly = true;  // for text between blocks
  std::string section;    // the heading in force where the piece starts
};

}  // namespace

std::vector<DocExample> ExtractDocExamples(const std::string& text, const std::string& stem,
                                           const std::string& displayName) {
  std::vector<Piece> pieces;
  std::string section = "Top";
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Points into the last element of `pieces`. It stays valid because no piece is added while a
  // block is open: each line then goes to the block or closes it.
  Block* open = nullptr;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (open != nullptr) {
      // Only a bare fence closes a block. A line such as "```output" inside an open block is text,
      // so an unclosed block takes in everything up to the next bare fence or the end.
      if (line.rfind(kFence, 0) == 0 && Words(line.substr(kFence.size())).empty()) {
        open->closed = true;
        open = nullptr;
      } else {
        open->text += line + "\n";
      }
      continue;
    }
    if (line.rfind(kFence, 0) == 0) {
      std::vector<std::string> words = Words(line.substr(kFence.size()));
      Piece piece;
      piece.isBlock = true;
      piece.section = section;
      piece.block.line = number;
      if (!words.empty()) {
        piece.block.kind = words.front();
        piece.block.words.assign(words.begin() + 1, words.end());
      }
      pieces.push_back(piece);
      open = &pieces.back().block;
      continue;
    }
    // Reached only outside blocks, so a # that starts a program line never changes the section.
    if (line.rfind('#', 0) == 0) section = HeadingText(line);
    // Neighbouring lines share one gap, so two gaps never stand side by side; nextBlock relies on
    // this when it skips at most one.
    if (pieces.empty() || pieces.back().isBlock) {
      Piece gap;
      gap.section = section;
      pieces.push_back(gap);
    }
    // A heading counts as text here too, so it separates a program from an output block below it.
    if (line.find_first_not_of(" \t") != std::string::npos) pieces.back().blankOnly = false;
  }

  std::vector<DocExample> examples;
  std::map<std::string, int> perSection;
  // The next block after piece i when only blank lines lie between; -1 otherwise.
  auto nextBlock = [&pieces](size_t i) -> int {
    size_t j = i + 1;
    if (j < pieces.size() && !pieces[j].isBlock) {
      if (!pieces[j].blankOnly) return -1;
      ++j;
    }
    return j < pieces.size() && pieces[j].isBlock ? static_cast<int>(j) : -1;
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].isBlock || pieces[i].block.kind != "tavo") continue;
    const Block& program = pieces[i].block;
    DocExample example;
    // Malformed examples take a number too, so the names after them stay the same once they are
    // mended.
    int index = ++perSection[pieces[i].section];
    example.name = TestNameOf(stem) + "_" + TestNameOf(pieces[i].section) + "_" + std::to_string(index);
    example.location = displayName + ":" + std::to_string(program.line);
    example.source = program.text;
    example.compileOptions = program.words;
    int next = nextBlock(i);
    const Block* expectation = next < 0 ? nullptr : &pieces[next].block;
    // Tested first: an unclosed block runs to the end of the text, so it would otherwise be
    // reported as having no output block.
    if (!program.closed) {
      example.problem = "the tavo block is not closed";
    } else if (expectation == nullptr || (expectation->kind != "output" && expectation->kind != "messages")) {
      example.problem = "the tavo block is not followed by an output or messages block";
    } else if (!expectation->closed) {
      example.problem = "the " + expectation->kind + " block is not closed";
    } else {
      example.rejected = expectation->kind == "messages";
      example.expected = expectation->text;
      for (const std::string& word : expectation->words) {
        // "exit=3" gives exit code 3; every other word goes to tavorun in its order.
        if (word.rfind("exit=", 0) == 0) {
          example.exitCode = std::stoi(word.substr(5));
        } else {
          example.runOptions.push_back(word);
        }
      }
      int after = nextBlock(static_cast<size_t>(next));
      if (!example.rejected && after >= 0 && pieces[after].block.kind == "printer") {
        example.printerExpected = true;
        example.printer = pieces[after].block.text;
      }
    }
    examples.push_back(example);
  }
  return examples;
}

std::vector<DocExample> ExtractDocExamplesFromFolder(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  }
  // directory_iterator gives no fixed order; sorting keeps the order of the examples the same on
  // each run.
  std::sort(files.begin(), files.end());
  std::vector<DocExample> examples;
  for (const std::filesystem::path& file : files) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    std::string display = "docs/" + file.filename().string();
    for (DocExample& example : ExtractDocExamples(text.str(), file.stem().string(), display))
      examples.push_back(std::move(example));
  }
  return examples;
}

}  // namespace tavoc::testing
