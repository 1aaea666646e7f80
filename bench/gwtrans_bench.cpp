// Speed of gwtrans against three plain copies of the same GW-BASIC program
// (gwtrans is three processes, itself and its two passes, and the text goes
// through a file between each): generated programs of 10,000 and 20,000
// lines of the usual statements (assignments, PRINT, IF with line numbers,
// FOR loops on one line, string functions, GOSUB, INPUT, REM). Each
// repetition runs the conversion plain, with EXTEND, and the three copies,
// one after the other as child processes, so that the ratios of one
// repetition compare runs made under the same load; 11 repetitions (or
// RUNS; a second argument names the gwtrans to time). Printed per size: the times, the ratio to the copies, what EXTEND
// adds and the cost of a line, each as min / median / max over the
// repetitions; then how the cost of a line grows from 10,000 to 20,000
// lines (1.00 is linear). The goals: at most 3 times the copies at 10,000
// lines, linear to 20,000, EXTEND at most 20% more.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_runs.h"

namespace {

namespace fs = std::filesystem;
using bench::RunChild;

// `lines` numbered lines (1, 2, ...), ten kinds in turn; the jumps go a
// few lines ahead.
std::string GwBasicProgram(int lines) {
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    auto ahead = [&](int by) { return std::to_string(line + by <= lines ? line + by : lines); };
    std::string statement;
    switch (line % 10) {
      case 0: statement = "PRINT \"LINE\";I;\" OF THE PROGRAM\";A$"; break;
      case 1: statement = "A=A+B*C-D/2"; break;
      case 2: statement = "IF A>B THEN " + ahead(3) + " ELSE " + ahead(5); break;
      case 3: statement = "FOR I=1 TO 10:X(I)=X(I)+I:NEXT I"; break;
      case 4: statement = "A$=LEFT$(B$,3)+MID$(C$,2,4)+CHR$(65)"; break;
      case 5: statement = "GOSUB " + ahead(7); break;
      case 6: statement = "INPUT \"VALUE\";V"; break;
      case 7: statement = "REM A COMMENT LINE WITH SOME WORDS IN IT"; break;
      case 8: statement = "IF X<0 THEN PRINT \"NEGATIVE\":GOTO " + ahead(2); break;
      default: statement = "Y=INT(RND(1)*100)+ABS(Z)"; break;
    }
    text += std::to_string(line) + " " + statement + "\r\n";
  }
  return text;
}

// Min, median and max of a series (not empty).
struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void PrintSpread(const char* what, const Spread& spread, const char* unit) {
  std::printf("  %-22s %9.3f %9.3f %9.3f  %s\n", what, spread.min, spread.median, spread.max, unit);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path directory = fs::temp_directory_path() / ("gwtrans_bench_" + std::to_string(getpid()));
  fs::create_directories(directory);
  const std::string cp = fs::exists("/bin/cp") ? "/bin/cp" : "/usr/bin/cp";
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  // Another build's gwtrans may be named, to compare two builds on one machine.
  const std::string gwtrans = argc > 2 ? argv[2] : GWTRANS_PROGRAM;

  std::printf("%s against three cp of the same file; %d alternated repetitions\n", gwtrans.c_str(), runs);
  std::printf("  %-22s %9s %9s %9s\n", "", "min", "median", "max");
  int status = 0;
  double medianCostPerLine[2] = {0, 0};
  int sizeIndex = 0;
  for (int lines : {10000, 20000}) {
    fs::path source = directory / ("P" + std::to_string(lines) + ".BAS");
    std::ofstream(source, std::ios::binary) << GwBasicProgram(lines);
    std::vector<double> plain, extend, copies, ratio, extendMore, perLine;
    bool ok = true;
    for (int i = 0; i < runs; ++i) {
      bench::ChildRun run = RunChild({gwtrans, source.string()});
      ok = ok && run.ok;
      const double plainSeconds = run.seconds;
      run = RunChild({gwtrans, source.string(), "EXTEND"});
      ok = ok && run.ok;
      const double extendSeconds = run.seconds;
      double three = 0;
      for (int copy = 0; copy < 3; ++copy)
        three += RunChild({cp, source.string(), (directory / ("COPY" + std::to_string(copy))).string()}).seconds;
      plain.push_back(plainSeconds * 1000);
      extend.push_back(extendSeconds * 1000);
      copies.push_back(three * 1000);
      ratio.push_back(plainSeconds / three);
      extendMore.push_back((extendSeconds / plainSeconds - 1) * 100);
      perLine.push_back(plainSeconds * 1e6 / lines);
    }
    if (!ok) {
      std::printf("%d lines: gwtrans failed\n", lines);
      status = 1;
      continue;
    }
    std::printf("%d lines\n", lines);
    PrintSpread("gwtrans", SpreadOf(plain), "ms");
    PrintSpread("gwtrans EXTEND", SpreadOf(extend), "ms");
    PrintSpread("three cp", SpreadOf(copies), "ms");
    PrintSpread("ratio to three cp", SpreadOf(ratio), "x (goal at 10,000 lines: at most 3)");
    PrintSpread("EXTEND more", SpreadOf(extendMore), "% (goal: at most 20)");
    const Spread cost = SpreadOf(perLine);
    PrintSpread("cost of a line", cost, "us");
    medianCostPerLine[sizeIndex++] = cost.median;
  }
  if (status == 0)
    std::printf("cost of a line at 20,000 / at 10,000 lines (medians): %.2f (1.00 is linear)\n",
                medianCostPerLine[1] / medianCostPerLine[0]);
  fs::remove_all(directory);
  return status;
}
