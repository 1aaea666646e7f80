// The REM copies of long GW-BASIC lines compile: a piece that begins with
// '#' (after its blanks) would be joined to the REM by tavoc ("REM#", an
// unknown keyword), so it follows a tab instead of a blank. Each case is
// converted, compiled, and its copy read back whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "converter/driver/summary.h"
#include "run_program.h"

namespace {

constexpr size_t kExtendPiece = 70;
constexpr size_t kPlainPiece = 127;

// A GW-BASIC line 20 whose text `rest` starts at character `at`: a string
// of X in `head` fills the room before it.
std::string LineWithRestAt(size_t at, const std::string& head, const std::string& tail, const std::string& rest) {
  std::string line = "20 " + head + "\"";
  line += std::string(at - line.size() - 1 - tail.size(), 'X') + "\"" + tail;
  return line + rest;
}

struct CopyCase {
  const char* name;
  std::string line;
  bool extend;
};

std::vector<CopyCase> Cases() {
  return {
      {"hash right after the cut", LineWithRestAt(kExtendPiece, "A$=", ": PRINT", "#1, A$"), true},
      {"blank and hash", LineWithRestAt(kExtendPiece, "A$=", ": PRINT", " #1, A$"), true},
      {"blanks and hash", LineWithRestAt(kExtendPiece, "A$=", ": PRINT", "   #1, A$"), true},
      {"hashes of a format", LineWithRestAt(kExtendPiece, "PRINT #1, ", ": PRINT USING \"", "###.##\"; 5"), true},
      {"third piece",
       LineWithRestAt(2 * kExtendPiece, "A$=\"" + std::string(60, 'X') + "\": B$=", ": PRINT", " #1, A$; B$"), true},
      {"plain piece", LineWithRestAt(kPlainPiece, "A$=", ": PRINT", " #1, A$"), false},
  };
}

// The text of the REM lines of a NAME.TAV, one after the other (the REM, its
// blank or tab and the indentation taken off; line ends dropped).
std::string CopiedText(const std::string& tav) {
  std::istringstream lines(tav);
  std::string copied;
  for (std::string text; std::getline(lines, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t start = text.find_first_not_of('\t');
    if (start == std::string::npos) continue;
    if (text.compare(start, 4, "REM ") == 0 || text.compare(start, 4, "REM\t") == 0) copied += text.substr(start + 4);
  }
  return copied;
}

TEST(SourceCopy, LongLinesCopiesCompileAndHoldTheWholeLine) {
  const std::string bin = TAVO_BIN_DIR;
  if (!FileExists(bin + "/gwt1") || !FileExists(bin + "/tavoc")) GTEST_SKIP() << "gwt1 or tavoc is not built";
  for (const CopyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::string scratch = MakeScratchDirectory("copy");
    ASSERT_FALSE(scratch.empty());
    WriteTextFile(scratch + "/P.BAS", "10 OPEN \"O\",#1,\"T.TXT\"\n" + c.line + "\n30 CLOSE #1\n40 END\n");
    std::vector<std::string> options = {"P.BAS", "NOWARNINGS"};
    if (c.extend) options.push_back("EXTEND");
    ProgramRun conversion = RunProgram(bin + "/gwtrans", options, scratch);
    std::string tav = ReadTextFile(scratch + "/P.TAV");
    ProgramRun compile = RunProgram(bin + "/tavoc", {"P.TAV", "C", "DEC"}, scratch);
    RemoveTree(scratch);
    ASSERT_EQ(0, conversion.exitCode) << conversion.output << conversion.errors;
    EXPECT_NE(CopiedText(tav).find(c.line), std::string::npos) << tav;
    EXPECT_NE(tav.find("\tREM\t"), std::string::npos) << tav;
    if (c.extend) {
      EXPECT_EQ(compile.output.find("**"), std::string::npos) << compile.output;
    } else {
      // (The plain copy's first piece of 127 characters is longer than a
      // tavoc line.)
      EXPECT_EQ(compile.output.find("E009"), std::string::npos) << compile.output;
    }
  }
}

// The summary takes a piece after a tab for part of the copy too.
TEST(SourceCopy, PieceAfterTabIsNoTavoLine) {
  for (size_t piece : {kPlainPiece, kExtendPiece}) {
    std::string scratch = MakeScratchDirectory("pieces");
    ASSERT_FALSE(scratch.empty());
    gwtrans::ConverterFileSet files{scratch + "/P.BAS", scratch + "/P.LBL", scratch + "/P.TMP", scratch + "/P.TAV"};
    WriteTextFile(files.input, "10 PRINT X\n");
    WriteTextFile(files.intermediate, "");
    WriteTextFile(files.output, "\n\tREM " + std::string(piece, 'A') + "\n\tREM\t#1, A$\n\tPRINT X\n");
    gwtrans::ConversionSummary summary = gwtrans::CountConversion(files, piece == kExtendPiece);
    RemoveTree(scratch);
    EXPECT_EQ(summary.tavoLines, 1) << "pieces of " << piece;
  }
}

}  // namespace
