// Every constant, variable, array and label of the program, in creation
// order and addressed by its 1-based position, with the reference records
// that patch jumps to labels after the last line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tavoc {

struct CompileState;

struct SymbolEntry {
  std::string name;            // the token text exactly as met (A$, L1:, "TEXT", -5)
  uint16_t value = 0;          // data address; for a label 0 until resolved, then its code position
  uint16_t labelPosition = 0;  // code position where a label was defined; 0 = not yet
  uint8_t type = 0;            // the token code the entry was created from (200-208)
};

// A jump or call to a label: the displacement after the opcode at
// codePosition is patched at the end.
struct ReferenceRecord {
  uint16_t symbol = 0;        // position of the referenced symbol
  uint16_t codePosition = 0;  // code position of the instruction's opcode byte
};

// One slot of the symbol table's lookup index: an entry's position, the
// entry itself (entries never move) and the hash of its name; position 0
// marks an empty slot.
struct SymbolIndexSlot {
  const SymbolEntry* entry = nullptr;
  uint32_t hash = 0;
  uint16_t position = 0;
};

struct SymbolTable {
  // Entries never move or disappear before the end; entry p is entries[p - 1].
  std::deque<SymbolEntry> entries;
  uint16_t current = 0;  // position of the current entry; 0 = none
  std::deque<ReferenceRecord> references;

  // Lookup index over the entries' names: name -> position of the first entry
  // with that name, kept by open addressing (linear probing over a table
  // whose size is a power of two, at most half full). Entries 1 to `indexed`
  // are in it; a lookup first adds the entries created since (a name is set
  // once, right after its entry is made, so an entry still without a name
  // stops the catch-up and is scanned).
  std::vector<SymbolIndexSlot> index;
  size_t indexUsed = 0;  // slots holding a position
  uint16_t indexed = 0;

  // Memory the two lists may take, in bytes (an entry costs its record and
  // its name, a reference its record). Tests lower it to reach E010 and E011.
  size_t MemoryLimit = static_cast<size_t>(-1);
  size_t MemoryUsed = 0;

  // The current entry; call only while `current` is not 0.
  SymbolEntry& Current() { return entries[current - 1]; }
  SymbolEntry& At(uint16_t position) { return entries[position - 1]; }
  const SymbolEntry& At(uint16_t position) const { return entries[position - 1]; }
  uint16_t Count() const { return static_cast<uint16_t>(entries.size()); }

  // The newest reference record and the one created just before it (nullptr
  // when there is none). A generator whose jump does not start at the first
  // byte of its statement's code adds the jump's offset to their codePosition.
  ReferenceRecord* LastReference() { return references.empty() ? nullptr : &references.back(); }
  ReferenceRecord* PreviousReference() {
    return references.size() < 2 ? nullptr : &references[references.size() - 2];
  }
};

// Positions of the predefined symbols, created before the first line.
inline constexpr uint16_t kSymbolError = 1;     // ERROR at 016Ah
inline constexpr uint16_t kSymbolExtended = 2;  // EXTENDED at 0180h
inline constexpr uint16_t kSymbolDefseg = 3;    // DEFSEG at 018Eh

// Looks up the text of token slot `slot`: its position (and it becomes the
// current entry), or 0 (no current entry) when not found.
uint16_t LookupSymbol(CompileState& state, int slot);
// The same for any text (for compiler-made labels).
uint16_t LookupSymbolText(CompileState& state, std::string_view name);

// Appends an empty entry with room for a name of `length` characters and
// makes it current. No memory: E010 and Terminate(250).
void NewSymbol(CompileState& state, size_t length);

// Makes the entry at `position` current.
void SelectSymbol(CompileState& state, uint16_t position);

// Appends a reference record (symbol position, code position of the opcode).
// No memory: E011 and Terminate(254).
void RecordReference(CompileState& state, uint16_t position, uint16_t codePosition);

// Enters ERROR, EXTENDED and DEFSEG at positions 1, 2, 3.
void EnterPredefinedSymbols(CompileState& state);

// The per-line step: enters new symbols (with their storage), defines a
// label in slot 1 at the current code position, records references to labels
// used in other slots; E017, E025.
void DefineSymbols(CompileState& state);

// Defines the current entry (a label) at the current code position; `firstSeen`
// selects the rule for a label created on this line or one referenced earlier.
void DefineLabel(CompileState& state, bool firstSeen);

// After the last line: gives every label its code position (E014 for the
// undefined ones) and patches every reference's displacement.
void ResolveReferences(CompileState& state);

// Frees the symbol and reference lists.
void FreeSymbolLists(CompileState& state);

}  // namespace tavoc
