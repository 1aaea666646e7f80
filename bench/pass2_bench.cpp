// Pass 2 on one long GW-BASIC expression: pass 1 writes a sum of n names as
// a chain of about 2n records in one group, a sum of subscripted elements
// and an AND of string comparisons as longer ones. The time per run grows
// linearly with n (reported as the complexity "oN").
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "converter/pass2/pass2.h"

namespace {

// The shape of pass 1's output for A = B + B + ... (n terms).
std::string SumChain(int terms) {
  std::string text = "L10:\r\nTAVO0@ = B@\r\n";
  for (int i = 1; i < terms; ++i) text += "TAVO1@ = B@\r\nTAVO0@ = TAVO0@ + TAVO1@\r\n";
  return text + "A@ = TAVO0@\r\n";
}

// A = X(I + 1) + X(I + 1) + ...: each element's subscript is computed first.
std::string SubscriptChain(int terms) {
  std::string element = "TAVO2@ = I@\r\nTAVO3@ = 1\r\nTAVO2@ = TAVO2@ + TAVO3@\r\nTAVO1@ = X@ ( TAVO2@ )\r\n";
  std::string text = "L10:\r\n" + element;
  text.replace(text.find("TAVO1@ = X@"), 6, "TAVO0@");
  for (int i = 1; i < terms; ++i) text += element + "TAVO0@ = TAVO0@ + TAVO1@\r\n";
  return text + "A@ = TAVO0@\r\n";
}

void RunOnce(benchmark::State& state, std::string (*shape)(int)) {
  char pattern[] = "/tmp/tavo-pass2-bench-XXXXXX";
  std::string directory = mkdtemp(pattern);
  std::ofstream(directory + "/P.TMP", std::ios::binary) << shape(static_cast<int>(state.range(0)));
  std::ofstream(directory + "/P.LBL", std::ios::binary) << "";
  std::ofstream(directory + "/P.BAS", std::ios::binary) << "10 REM\r\n";
  std::string tmp = directory + "/P.TMP", tav = directory + "/P.TAV", bas = directory + "/P.BAS",
              lbl = directory + "/P.LBL";
  const char* argv[] = {"gwt2", tmp.c_str(), tav.c_str(), bas.c_str(), lbl.c_str(), "x", "x", "x", "gwt2"};
  // The pass prints its banner on standard output.
  std::fflush(stdout);
  int saved = dup(1);
  std::FILE* null = std::fopen("/dev/null", "w");
  dup2(fileno(null), 1);
  for (auto _ : state) benchmark::DoNotOptimize(gwt2::RunPass2(9, argv));
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::fclose(null);
  state.SetComplexityN(state.range(0));
  std::filesystem::remove_all(directory);
}

void BM_SumChain(benchmark::State& state) { RunOnce(state, SumChain); }
void BM_SubscriptChain(benchmark::State& state) { RunOnce(state, SubscriptChain); }

BENCHMARK(BM_SumChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubscriptChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
