// Control flow: the generators of IF/ELSE/ENDIF, WHILE/WEND, FOR/NEXT,
// GOTO, GOSUB, RETURN and END, and the bookkeeping that links the lines of
// one structure (the FOR/NEXT table and the IF and WHILE nesting stacks),
// which the end-of-compile checks read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavoc {

struct CompileState;

// Links a FOR line to its NEXT line. Entries stay packed from the front in
// the order the loops were opened; a variable word of 0 marks a free entry.
struct ForNextTable {
  static constexpr int kEntries = 25;

  struct Entry {
    uint16_t label = 0;     // symbol position of the loop label "#n"
    uint16_t variable = 0;  // symbol position of the loop variable; 0 = free
    uint16_t limit = 0;     // symbol position of the limit (variable or constant)
  };

  // What a search for a loop variable finds.
  enum class Search { Found, NotFound, Full };
  struct SearchResult {
    Search result = Search::NotFound;
    int index = 0;  // the entry, when Found
  };

  std::array<Entry, kEntries> entries{};

  // Stops at the first free entry; Full when all entries are in use and none
  // holds `variable`.
  SearchResult Find(uint16_t variable) const;
  // Stores into the first free entry (the caller has checked there is one).
  void Add(uint16_t label, uint16_t variable, uint16_t limit);
  // Removes entry `index`, moving the later entries down one place.
  void Remove(int index);
};

// The open block IFs: level 1 is levels[0]; IfDepth levels are in use.
struct IfStack {
  static constexpr int kLevels = 25;
  struct Level {
    uint16_t line = 0;     // line number of the IF line
    uint16_t elseSeen = 0;  // 1 once the block's ELSE line was compiled
  };
  uint16_t IfDepth = 0;
  std::array<Level, kLevels> levels{};
};

// The open WHILE loops: the line number of each WHILE line.
struct WhileStack {
  static constexpr int kLevels = 25;
  uint16_t WhileDepth = 0;
  std::array<uint16_t, kLevels> lines{};
};

// The control-flow part of the compile state.
struct ControlFlowState {
  ForNextTable forNext;
  IfStack ifStack;
  WhileStack whileStack;
};

// Generators, called by the StatementDispatcher for their KeyToken.
void GenerateThen(CompileState& state);    // IF ... THEN [label]
void GenerateElse(CompileState& state);    // ELSE alone, or IF ... THEN l1 ELSE l2
void GenerateEndif(CompileState& state);   // ENDIF
void GenerateWhile(CompileState& state);   // WHILE left op right (KeyToken set to 1)
void GenerateWend(CompileState& state);    // WEND
void GenerateTo(CompileState& state);      // FOR var = start TO limit
void GenerateNext(CompileState& state);    // NEXT var
void GenerateGoto(CompileState& state);    // GOTO label
void GenerateGosub(CompileState& state);   // GOSUB label
void GenerateReturn(CompileState& state);  // RETURN
void GenerateEnd(CompileState& state);     // END [value]

// The single-line IF and the block ELSE, reached through THEN or ELSE.
void GenerateSingleLineIf(CompileState& state);
void GenerateBlockElse(CompileState& state);

// After the last line: one E021 per FOR loop still open, then one E040 per
// open block IF level and one E043 per open WHILE level.
void ReportOpenStructures(CompileState& state);

// Compiler-made labels. The name is placed on a line of its own, as the
// front end's symbol step expects, so the label is created, defined or
// referenced by the same rules as a label of the source.
//
// Defines `name` at the current code position.
void DefineCompilerLabel(CompileState& state, const std::string& name);
// Records a reference to `name` at the current code position and emits the
// near jump to it (E9 and the label's value word, patched after the last line).
void JumpToCompilerLabel(CompileState& state, const std::string& name);

}  // namespace tavoc
