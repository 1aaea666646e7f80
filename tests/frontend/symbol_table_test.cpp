// Symbol positions and lookup, predefined symbols, label definitions and
// references with their resolution, E010, E011, E014, E017 and E025.
#include <gtest/gtest.h>

#include <string>

#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/symbol_table.h"
#include "compiler/frontend/token_codes.h"
#include "tests/support/compile_for_test.h"

namespace tavoc {
namespace {

using testing::CompileForTest;
using testing::TestRun;

// Goes through LookupSymbolText, so it also moves state.symbols.current: to the entry found, or to
// 0 when the name is unknown and 0 is returned.
uint16_t PositionOf(CompileState& state, std::string_view name) {
  return LookupSymbolText(state, name);
}

// An empty source still yields these three entries, so the first symbol of a source gets position
// 4. Later tests build on that number.
TEST(Symbols, PredefinedSymbolsComeFirst) {
  auto result = CompileForTest("");
  CompileState& state = *result.state;
  ASSERT_EQ(state.symbols.Count(), 3);
  struct Case {
    const char* name;
    uint16_t position, address;
  };
  for (const Case& c : {Case{"ERROR", 1, 0x016A}, Case{"EXTENDED", 2, 0x0180}, Case{"DEFSEG", 3, 0x018E}}) {
    EXPECT_EQ(PositionOf(state, c.name), c.position) << c.name;
    EXPECT_EQ(state.symbols.At(c.position).value, c.address) << c.name;
    EXPECT_EQ(state.symbols.At(c.position).type, kIntVar) << c.name;
  }
}

// Entries are keyed by their text, not by their value: the second "5" reuses position 5, while
// "05" gets position 8 of its own although it is the same number. Five new texts after the three
// predefined symbols make the count 8.
TEST(Symbols, EntriesAreCreatedInOrderOncePerText) {
  auto result = CompileForTest("A = 5\nB = 5\nC = 05\n", testing::LinesOnly());
  CompileState& state = *result.state;
  struct Case {
    const char* name;
    uint16_t position;
    uint8_t type;
  };
  const Case cases[] = {{"A", 4, kIntVar}, {"5", 5, kIntCon}, {"B", 6, kIntVar},
                        {"C", 7, kIntVar}, {"05", 8, kIntCon}};
  ASSERT_EQ(state.symbols.Count(), 8);
  for (const Case& c : cases) {
    EXPECT_EQ(PositionOf(state, c.name), c.position) << c.name;
    EXPECT_EQ(state.symbols.current, c.position) << "lookup makes the entry current";
    EXPECT_EQ(state.symbols.At(c.position).type, c.type) << c.name;
  }
  EXPECT_EQ(PositionOf(state, "a"), 0) << "lookup is case-sensitive";
  // A failed lookup does not leave the previous entry current; it resets current to 0.
  EXPECT_EQ(state.symbols.current, 0);
  SelectSymbol(state, 6);
  EXPECT_EQ(state.symbols.Current().name, "B");
}

// Thousands of names (the index grows several times on the way): each is
// found at its own position, a second entry with a taken name leaves the
// name with the first, and names that were never entered are not found.
TEST(Symbols, LookupFindsTheFirstEntryOfEachNameInALargeTable) {
  auto result = CompileForTest("");
  CompileState& state = *result.state;
  // NewSymbol does not look for an existing name, which is what lets this test enter "N17:" twice.
  // The name is filled in after the call, through the entry NewSymbol has just made current, and
  // lookup must still find it.
  auto enter = [&state](const std::string& name) {
    NewSymbol(state, name.size());
    state.symbols.Current().name = name;
    return state.symbols.current;
  };
  constexpr int kNames = 5000;
  for (int n = 0; n < kNames; ++n) enter("N" + std::to_string(n) + ":");
  // Position 4 + 17 = 21, taken before the second "N17:" goes in.
  uint16_t first = LookupSymbolText(state, "N17:");
  uint16_t second = enter("N17:");
  EXPECT_NE(second, first);
  for (int n = 0; n < kNames; ++n) {
    std::string name = "N" + std::to_string(n) + ":";
    EXPECT_EQ(PositionOf(state, name), 4 + n) << name;
  }
  EXPECT_EQ(PositionOf(state, "N17:"), first) << "a taken name stays with its first entry";
  // Near misses: one number past the last name, a name without its colon, the wrong case, the
  // empty text and a negative number.
  for (const char* missing : {"N5000:", "N17", "n17:", "", "N-1:"}) {
    EXPECT_EQ(PositionOf(state, missing), 0) << missing;
    EXPECT_EQ(state.symbols.current, 0);
  }
  // The entries made before the table grew must still be found as well.
  EXPECT_EQ(PositionOf(state, "ERROR"), kSymbolError);
}

// A jump to a label leaves a reference at the first byte of its statement;
// after the last line its displacement is value - position - 3.
TEST(Symbols, ForwardAndBackwardReferencesArePatched) {
  auto result = CompileForTest("L0:\nGOTO L1:\nGOTO L0:\nL1:\n");
  CompileState& state = *result.state;
  EXPECT_TRUE(result.Messages().empty());
  ASSERT_EQ(state.symbols.references.size(), 2u);
  uint16_t l0 = PositionOf(state, "L0:"), l1 = PositionOf(state, "L1:");
  // References stand in source order: the forward jump to L1: comes first, the backward jump to
  // L0: second.
  EXPECT_EQ(state.symbols.references[0].symbol, l1);
  EXPECT_EQ(state.symbols.references[1].symbol, l0);
  for (const ReferenceRecord& reference : state.symbols.references) {
    const SymbolEntry& label = state.symbols.At(reference.symbol);
    EXPECT_EQ(label.value, label.labelPosition);
    // The displacement fills the two bytes after the first byte of the jump, low byte first. The 3
    // subtracted below is the length of the whole jump, since the processor counts from the
    // instruction that follows.
    uint16_t displacement = static_cast<uint16_t>(state.code.bytes[reference.codePosition + 1] |
                                                  state.code.bytes[reference.codePosition + 2] << 8);
    // The cast wraps the negative distance of the backward jump to 16 bits, as the stored word
    // does.
    EXPECT_EQ(displacement, static_cast<uint16_t>(label.value - reference.codePosition - 3)) << label.name;
  }
  EXPECT_LE(state.symbols.At(l0).labelPosition, state.symbols.references[0].codePosition);
  EXPECT_GE(state.symbols.At(l1).labelPosition, state.symbols.references[1].codePosition);
}

TEST(Symbols, ReferenceCursorsFollowTheNewestRecords) {
  CompileState state;
  EXPECT_EQ(state.symbols.LastReference(), nullptr);
  RecordReference(state, 4, 10);
  EXPECT_EQ(state.symbols.PreviousReference(), nullptr);
  RecordReference(state, 5, 20);
  ASSERT_NE(state.symbols.LastReference(), nullptr);
  EXPECT_EQ(state.symbols.LastReference()->codePosition, 20);
  EXPECT_EQ(state.symbols.PreviousReference()->codePosition, 10);
  // LastReference points into the list itself, so the change shows up in the stored record: 20 + 3
  // = 23.
  state.symbols.LastReference()->codePosition += 3;
  EXPECT_EQ(state.symbols.references.back().codePosition, 23);
}

TEST(Symbols, ResolutionPatchesTheDisplacementLittleEndian) {
  CompileState state;
  state.options.PauseAfterErrors = 0;
  // Takes positions 1 to 3, so the label made next is symbol 4, the number both references name.
  EnterPredefinedSymbols(state);
  NewSymbol(state, 3);
  state.symbols.Current().name = "L1:";
  state.symbols.Current().type = kLabel;
  state.symbols.Current().labelPosition = 0x0400;
  RecordReference(state, 4, 0x0100);  // displacement 0400h - 0100h - 3 = 02FDh
  RecordReference(state, 4, 0x0500);  // backwards: 0400h - 0500h - 3 = FEFDh
  ResolveReferences(state);
  EXPECT_EQ(state.symbols.At(4).value, 0x0400);
  EXPECT_EQ(state.code.bytes[0x0101], 0xFD);
  EXPECT_EQ(state.code.bytes[0x0102], 0x02);
  EXPECT_EQ(state.code.bytes[0x0501], 0xFD);
  EXPECT_EQ(state.code.bytes[0x0502], 0xFE);
  EXPECT_TRUE(state.diagnostics.Transcript.empty());
}

// The name becomes part of the GoogleTest test name, so it may hold only letters and digits. The
// messages are compared as a whole list, in order; an empty list demands a silent compile.
struct MessageCase {
  const char* name;
  std::string source;
  std::vector<std::string> messages;
};

class SymbolErrors : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SymbolErrors, Report) {
  auto result = CompileForTest(GetParam().source);
  EXPECT_EQ(result.Messages(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, SymbolErrors,
    ::testing::Values(
        MessageCase{"UndefinedLabel", "GOTO L2:\nL1:\n",
                    {"00002 L1:", "00002       ** E014 ** Undefined Symbol:  L2:"}},
        MessageCase{"DuplicateLabel", "L1:\nL1:\n",
                    {"00002 L1:", "00002       ** E017 ** Duplicate Label:  L1:"}},
        MessageCase{"ReDim", "DIM A(10)\nDIM A(5)\n",
                    {"00002 ** E025 ** Re-DIMension of previously DIMensioned Variable"}},
        MessageCase{"DimOfExistingAfterCodeIsSilent", "DIM A(10)\nB = 1\nDIM A(5)\n", {}}),
    [](const auto& info) { return info.param.name; });

// If the second L1: replaced the first, its position would lie behind the jump and the comparison
// would fail.
TEST(Symbols, FirstDefinitionOfADuplicateLabelStays) {
  auto result = CompileForTest("L1:\nGOTO L1:\nL1:\n");
  CompileState& state = *result.state;
  const SymbolEntry& label = state.symbols.At(PositionOf(state, "L1:"));
  EXPECT_LE(label.labelPosition, state.symbols.references[0].codePosition);
  EXPECT_EQ(state.ErrorCount, 1);
}

TEST(Symbols, CompilerLabelsBeginningWithHashZeroAreNotReported) {
  CompileState state;
  state.options.PauseAfterErrors = 0;
  EnterPredefinedSymbols(state);
  // Neither label gets a position, so both are undefined at resolution, yet only "#5" may be
  // reported.
  for (const char* name : {"#0C1", "#5"}) {
    NewSymbol(state, 4);
    state.symbols.Current().name = name;
    state.symbols.Current().type = kLabel;
  }
  ResolveReferences(state);
  std::vector<std::string> expected = {"00000       ** E014 ** Undefined Symbol:  #5"};
  // The echo of the last line comes first.
  ASSERT_EQ(state.diagnostics.Transcript.size(), 2u);
  EXPECT_EQ(state.diagnostics.Transcript[1], expected[0]);
}

// With DebugInfo a source label points at its line's NOP, one byte earlier.
TEST(Symbols, DebugInfoPutsSourceLabelsOnTheLineNop) {
  struct Case {
    const char* name;
    bool firstSeen;
    int shift;
  };
  // The shift depends on both the name and firstSeen. With DebugInfo on and the counter at 100,
  // "#0C1" lands on 99 when first seen and on 100 when referenced before; "#12" does the reverse.
  const Case cases[] = {
      {"L1:", true, -1},   {"L1:", false, -1}, {"#0", true, 0},   {"#12", true, 0},
      {"#0C1", true, -1},  {"#0C1", false, 0}, {"#12", false, -1},
  };
  for (const Case& c : cases) {
    // With DebugInfo off every case must give the plain counter, 100.
    for (uint16_t debug : {0, 1}) {
      CompileState state;
      state.options.DebugInfo = debug;
      state.code.CodeCounter = 100;
      NewSymbol(state, 4);
      state.symbols.Current().name = c.name;
      DefineLabel(state, c.firstSeen);
      EXPECT_EQ(state.symbols.Current().labelPosition, 100 + (debug ? c.shift : 0))
          << c.name << (c.firstSeen ? " first seen" : " referenced first") << " debug " << debug;
    }
  }
}

TEST(Symbols, SymbolMemoryExhaustedIsE010) {
  // Room for the three predefined symbols and a few more.
  TestRun run;
  // The source brings eight new names, A to H, so the limit is reached before its end.
  run.symbolMemoryLimit = 6 * 64;
  auto result = CompileForTest("A = B\nC = D\nE = F\nG = H\n", run);
  ASSERT_TRUE(result.terminated);
  EXPECT_EQ(result.exitCode, kExitDataMemory);
  ASSERT_FALSE(result.Messages().empty());
  // Dropping the five-digit line number leaves open on which line the memory runs out.
  EXPECT_EQ(result.Messages().back().substr(5), "       ** E010 ** Symbol Table Space Exhausted");
  EXPECT_EQ(result.state->symbols.Count(), 0) << "Terminate frees the lists";
}

TEST(Symbols, ReferenceMemoryExhaustedIsE011) {
  CompileState state;
  // Room for exactly two records: filling the limit to the last byte is allowed, and only the
  // third record fails.
  state.symbols.MemoryLimit = 2 * sizeof(ReferenceRecord);
  RecordReference(state, 1, 1);
  RecordReference(state, 1, 4);
  // The failing call reports E011 and then leaves by throwing CompileTerminated, so FAIL is
  // reached only if it returns normally.
  try {
    RecordReference(state, 1, 7);
    FAIL() << "the third record must not fit";
  } catch (const CompileTerminated& stop) {
    EXPECT_EQ(stop.exitCode, kExitReferenceMemory);
  }
  EXPECT_EQ(state.diagnostics.Transcript.back(),
            "00000       ** E011 ** Symbol Incomplete Reference Space Exhausted");
}

}  // namespace
}  // namespace tavoc
