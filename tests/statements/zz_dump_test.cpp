/*
 * Compiles a list of statements with extended and decimal math on and prints each one's code
 * listing and messages, to be read by eye since nothing is compared.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "compiler/frontend/compile_state.h"
#include "tests/codegen/program_listing.h"
namespace tavoc { namespace {
TEST(Dump, All) {
  const char* lines[] = {"A$ = DATE$", "A$ = TIME$", "DATE$ = A$", "TIME$ = A$", "T = TIMER", "T& = TIMER", "RANDOMIZE", "R = RND 0", "R& = RND 0",
    "BEEP", "SOUND D C", "SOUND F L& SYNC", "SCREEN M", "WIDTH W", "Z = ZMODE", "Z& = ZMODE", "READ I", "READ L&", "READ S$", "READ D@", "RESTORE"};
  // Each statement gets its own compile, so no symbols or errors carry over.
  for (const char* l : lines) {
    CompileOptions o = testing::TestOptions(); o.ExtendedMath = 1; o.DecimalMath = 1;
    auto r = testing::CompileLines(std::string(l) + "\n", o);
    std::cout << l << "\n  " << testing::ListingAfterPrologue(*r.state) << "\n";
    for (auto& m : r.Messages()) std::cout << "  MSG " << m << "\n";
  }
}
}}
