// Every program of the shared GW-BASIC corpus through gwtrans with the real
// passes: each conversion must end with exit code 0 and without a crash or
// a sanitizer report (a file that is not GW-BASIC ASCII text must be
// refused with exit code 1). The programs are read in place (the scratch directory
// only holds a link to each); the counts of converted statements, warning
// lines, error lines and, among them, syntax-error lines per program go to a
// report file in the build tree.
// When tavoc and tavorun are built, every converted program (converted once
// more with NOWARNINGS) is also compiled and run with no input; the report
// then gives the programs converted without error lines, those that
// compile without errors and those that run to their end. The same is done
// with EXTEND NOWARNINGS, the run answering every INPUT with an empty line.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

void FindPrograms(const std::string& directory, std::vector<std::string>& programs) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = directory + "/" + name;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      FindPrograms(path, programs);
    } else if (name.size() > 4) {
      std::string extension = name.substr(name.size() - 4);
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (extension == ".bas") programs.push_back(path);
    }
  }
  ::closedir(dir);
}

struct TavCounts {
  int statements = 0;
  int warnings = 0;
  int errors = 0;
  int syntaxErrors = 0;  // of the errors, the parser's "n: Syntax error" lines
};

bool IsLabelLine(const std::string& line) {
  if (line.size() < 4 || (line[0] != 'L' && line[0] != 'W')) return false;
  size_t i = 1;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  return i > 1 && line.compare(i, std::string::npos, ": ") == 0;
}

bool IsSyntaxErrorLine(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  return i > 0 && line.compare(i, 2, ": ") == 0;
}

// Counts the lines of a NAME.TAV: the REM copies of the source (each after
// an empty line, with its continuation lines) and the labels are not
// statements; "*" lines are warnings, "***" and "n: " lines errors.
TavCounts CountTav(const std::string& text, size_t sourcePiece = 127) {
  TavCounts counts;
  std::istringstream in(text);
  std::string line;
  bool afterEmpty = false, inSourceCopy = false;
  size_t copiedLength = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of('\t');
    std::string body = start == std::string::npos ? "" : line.substr(start);
    if (body.empty()) {
      afterEmpty = true;
      continue;
    }
    // A source line is copied in pieces of `sourcePiece` characters.
    // (A piece that tavoc would join to the REM follows a tab.)
    bool isRem = body.rfind("REM ", 0) == 0 || body.rfind("REM\t", 0) == 0;
    bool continuation = inSourceCopy && copiedLength == sourcePiece && isRem;
    if ((afterEmpty && isRem) || continuation) {
      inSourceCopy = true;
      copiedLength = body.size() - 4;
    } else {
      inSourceCopy = false;
      if (IsSyntaxErrorLine(body)) ++counts.syntaxErrors;
      if (body.rfind("***", 0) == 0 || IsSyntaxErrorLine(body)) ++counts.errors;
      else if (body[0] == '*') ++counts.warnings;
      else if (!IsLabelLine(body)) ++counts.statements;
    }
    afterEmpty = false;
  }
  return counts;
}

// What became of one converted program in the compiler and the emulator.
struct BuildResult {
  bool withoutErrors = false;  // the conversion has no error lines
  bool syntaxErrors = false;   // the conversion has "n: Syntax error" lines
  bool compiled = false;
  bool ranToEnd = false;
};

// The REM lines among the lines tavoc echoes in its output: it echoes a
// line (its five-digit number, a blank, the text) only to report an error
// in it.
std::string RefusedRemLines(const std::string& output) {
  std::istringstream lines(output);
  std::string refused;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 6 || line.find_first_not_of("0123456789") != 5 || line[5] != ' ') continue;
    size_t text = line.find_first_not_of('\t', 6);
    if (text != std::string::npos && line.compare(text, 3, "REM") == 0) refused += line + "\n";
  }
  return refused;
}

constexpr const char* kRunBound = "20000000";  // instructions; INPUT without keys ends sooner
constexpr int kFirstEmulatorCode = 240;         // tavorun's own exit codes begin here
constexpr int kEmptyLines = 300;                // the keys of an extended run

BuildResult CompileAndRun(const std::string& bin, const std::string& scratch, const std::string& name,
                          const std::string& stem, bool extend) {
  BuildResult result;
  std::vector<std::string> options = {name, "NOWARNINGS"};
  if (extend) options.push_back("EXTEND");
  ProgramRun conversion = RunProgram(bin + "/gwtrans", options, scratch);
  std::string tav = stem + (name.back() == 's' ? ".tav" : ".TAV");
  if (conversion.exitCode != 0 || !FileExists(scratch + "/" + tav)) return result;
  // EXTEND copies the source lines in pieces of 70 characters.
  TavCounts counts = CountTav(ReadTextFile(scratch + "/" + tav), extend ? 70 : 127);
  result.withoutErrors = counts.errors == 0;
  result.syntaxErrors = counts.syntaxErrors > 0;
  ProgramRun compile = RunProgram(bin + "/tavoc", {tav, "C", "DEC", "E"}, scratch);
  std::string com = stem + (name.back() == 's' ? ".com" : ".COM");
  // Whatever else of an extended translation tavoc refuses, its copies of
  // the source and its comments compile.
  if (extend) {
    EXPECT_EQ("", RefusedRemLines(compile.output)) << name;
  }
  result.compiled = FileExists(scratch + "/" + com) && compile.output.find("** E") == std::string::npos;
  if (!result.compiled) return result;
  std::vector<std::string> arguments = {"--transcript", "--max-instructions", kRunBound};
  if (extend) {
    WriteTextFile(scratch + "/empty.keys", std::string(kEmptyLines, '\n'));
    arguments.push_back("--keys-file");
    arguments.push_back("empty.keys");
  }
  arguments.push_back(com);
  ProgramRun run = RunProgram(bin + "/tavorun", arguments, scratch);
  result.ranToEnd = run.exitCode >= 0 && run.exitCode < kFirstEmulatorCode;
  return result;
}

bool HasSanitizerReport(const std::string& errors) {
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
    if (errors.find(mark) != std::string::npos) return true;
  return false;
}

TEST(Corpus, EveryProgramConverts) {
  const std::string bin = TAVO_BIN_DIR;
  const std::string corpus = std::string(TAVO_SHARED_DIR) + "/corpus/gwbasic";
  if (!FileExists(corpus)) GTEST_SKIP() << "no GW-BASIC corpus at " << corpus;
  if (!FileExists(bin + "/gwt1")) GTEST_SKIP() << "gwt1 is not built yet: the corpus waits for pass 1";
  std::vector<std::string> programs;
  FindPrograms(corpus, programs);
  std::sort(programs.begin(), programs.end());
  ASSERT_FALSE(programs.empty());

  std::ofstream report(CORPUS_REPORT_FILE, std::ios::trunc);
  report << "# program\tstatements\twarnings\terrors\tsyntax errors\texit\tcompiled\tran"
            "\tEXTEND: without errors\tcompiled\tran\n";
  TavCounts total;
  int failures = 0, refused = 0;
  const bool canBuild = FileExists(bin + "/tavoc") && FileExists(bin + "/tavorun");
  int withoutErrors = 0, compiled = 0, ranToEnd = 0;
  int extendedWithoutErrors = 0, extendedCompiled = 0, extendedRan = 0, extendedSyntaxErrors = 0;
  for (const std::string& program : programs) {
    const std::string relative = program.substr(corpus.size() + 1);
    std::string scratch = MakeScratchDirectory("corpus");
    ASSERT_FALSE(scratch.empty());
    const std::string name = program.substr(program.rfind('/') + 1);
    ASSERT_EQ(0, ::symlink(program.c_str(), (scratch + "/" + name).c_str()));
    ProgramRun run = RunProgram(bin + "/gwtrans", {name}, scratch);
    std::string stem = name.substr(0, name.size() - 4);
    std::string tav = ReadTextFile(scratch + "/" + stem + (name.back() == 's' ? ".tav" : ".TAV"));
    TavCounts counts = CountTav(tav);
    BuildResult build, extended;
    if (canBuild && run.exitCode == 0) build = CompileAndRun(bin, scratch, name, stem, false);
    if (canBuild && run.exitCode == 0) extended = CompileAndRun(bin, scratch, name, stem, true);
    RemoveTree(scratch);
    if (run.exitCode == 0 && counts.errors == 0) ++withoutErrors;
    if (build.compiled) ++compiled;
    if (build.ranToEnd) ++ranToEnd;
    if (extended.withoutErrors) ++extendedWithoutErrors;
    if (extended.syntaxErrors) ++extendedSyntaxErrors;
    if (extended.compiled) ++extendedCompiled;
    if (extended.ranToEnd) ++extendedRan;

    total.statements += counts.statements;
    total.warnings += counts.warnings;
    total.errors += counts.errors;
    total.syntaxErrors += counts.syntaxErrors;
    report << relative << '\t' << counts.statements << '\t' << counts.warnings << '\t' << counts.errors << '\t'
           << counts.syntaxErrors << '\t' << run.exitCode << '\t' << (build.compiled ? "yes" : "no") << '\t' << (build.ranToEnd ? "yes" : "no")
           << '\t' << (extended.withoutErrors ? "yes" : "no") << '\t' << (extended.compiled ? "yes" : "no") << '\t'
           << (extended.ranToEnd ? "yes" : "no") << '\n';
    // A file that does not begin with a line number is not a GW-BASIC ASCII
    // program (the corpus has an annotated listing): gwtrans must refuse it
    // with its instructions instead of converting it.
    std::string head = ReadTextFile(program).substr(0, 1);
    bool ascii = !head.empty() && head[0] >= '0' && head[0] <= '9';
    bool ok = ascii ? run.exitCode == 0 && !tav.empty()
                    : run.exitCode == 1 && run.output.find("is not in GWBASIC ASCII format.") != std::string::npos;
    ok = ok && !HasSanitizerReport(run.errors);
    if (!ascii) {
      ++refused;
      report << "# refused, not GW-BASIC ASCII: " << relative << '\n';
    }
    if (!ok) ++failures;
    EXPECT_TRUE(ok) << relative << ": exit code " << run.exitCode << "\n" << run.output << run.errors;
  }
  report << "# total of " << programs.size() << " programs (" << refused << " refused)\t" << total.statements
         << '\t' << total.warnings << '\t' << total.errors << '\t' << total.syntaxErrors << '\t' << failures
         << " failed\n";
  report << "# converted without error lines: " << withoutErrors << "; compiled without errors: "
         << (canBuild ? std::to_string(compiled) : "not tried (no tavoc or tavorun)")
         << "; ran to the end: " << (canBuild ? std::to_string(ranToEnd) : "not tried") << '\n';
  if (canBuild)
    report << "# with EXTEND: with syntax-error lines: " << extendedSyntaxErrors
           << "; converted without error lines: " << extendedWithoutErrors
           << "; compiled without errors: " << extendedCompiled << "; ran to the end: " << extendedRan << '\n';
  std::cout << "corpus: " << programs.size() << " programs (" << refused << " refused as not ASCII), "
            << total.statements << " statements, " << total.warnings << " warnings, " << total.errors
            << " error lines (" << total.syntaxErrors << " syntax errors); " << failures << " failed to convert; "
            << withoutErrors << " converted without error lines";
  if (canBuild) std::cout << ", " << compiled << " compiled without errors, " << ranToEnd << " ran to the end";
  if (canBuild)
    std::cout << "; with EXTEND " << extendedSyntaxErrors << " with syntax-error lines, " << extendedWithoutErrors
              << " converted without error lines, " << extendedCompiled
              << " compiled without errors, " << extendedRan << " ran to the end";
  std::cout << "; report in " << CORPUS_REPORT_FILE << "\n";
}

}  // namespace
