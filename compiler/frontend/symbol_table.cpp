// The symbol table: lookup by text, creation in order, label definition,
// reference records and their resolution after the last line.
#include "compiler/frontend/symbol_table.h"

#include <new>
#include <utility>

#include "compiler/diagnostics/diagnostics.h"
#include "compiler/diagnostics/terminate.h"
#include "compiler/frontend/compile_state.h"
#include "compiler/frontend/token_codes.h"

namespace tavoc {

namespace {

// Positions are 16-bit numbers; one more entry would have no position.
constexpr size_t kMaxSymbols = 65535;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

[[noreturn]] void SymbolSpaceExhausted(CompileState& state) {
  MessageOut(state, "      ** E010 ** Symbol Table Space Exhausted", true);
  Terminate(state, kExitDataMemory);
}

[[noreturn]] void ReferenceSpaceExhausted(CompileState& state) {
  MessageOut(state, "      ** E011 ** Symbol Incomplete Reference Space Exhausted", true);
  Terminate(state, kExitReferenceMemory);
}

// Takes `bytes` from the lists' memory; false when the limit is reached.
bool TakeMemory(SymbolTable& symbols, size_t bytes) {
  if (symbols.MemoryLimit - symbols.MemoryUsed < bytes || symbols.MemoryUsed > symbols.MemoryLimit) {
    return false;
  }
  symbols.MemoryUsed += bytes;
  return true;
}

// The hash of a name for the index: FNV-1a over its bytes (names are short).
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The index slot holding `name`, or the empty slot where it would go. The
// table is never full, so the probe always ends.
size_t FindSlot(const SymbolTable& symbols, std::string_view name, uint32_t hash) {
  size_t mask = symbols.index.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const SymbolIndexSlot& slot = symbols.index[i];
    if (slot.position == 0) return i;
    if (slot.hash == hash && slot.entry->name == name) return i;
  }
}

// Doubles the index (64 slots at first) and enters the positions again; their
// names all differ, so each goes to the first empty slot of its probe.
void GrowIndex(SymbolTable& symbols) {
  std::vector<SymbolIndexSlot> old = std::move(symbols.index);
  symbols.index.assign(old.empty() ? 64 : old.size() * 2, SymbolIndexSlot{});
  size_t mask = symbols.index.size() - 1;
  for (const SymbolIndexSlot& slot : old) {
    if (slot.position == 0) continue;
    size_t i = slot.hash & mask;
    while (symbols.index[i].position != 0) i = (i + 1) & mask;
    symbols.index[i] = slot;
  }
}

// Enters the entry at `position` unless an earlier entry has its name: a
// name maps to its first entry, as a scan of the list finds it.
void AddToIndex(SymbolTable& symbols, uint16_t position) {
  if ((symbols.indexUsed + 1) * 2 > symbols.index.size()) GrowIndex(symbols);
  const SymbolEntry& entry = symbols.At(position);
  uint32_t hash = NameHash(entry.name);
  SymbolIndexSlot& slot = symbols.index[FindSlot(symbols, entry.name, hash)];
  if (slot.position != 0) return;
  slot = {&entry, hash, position};
  ++symbols.indexUsed;
}

// Adds the entries created since the last lookup to the index, in creation order.
void CatchUpIndex(SymbolTable& symbols) {
  while (symbols.indexed < symbols.Count()) {
    uint16_t position = static_cast<uint16_t>(symbols.indexed + 1);
    if (symbols.At(position).name.empty()) return;
    AddToIndex(symbols, position);
    symbols.indexed = position;
  }
}

}  // namespace

uint16_t LookupSymbolText(CompileState& state, std::string_view name) {
  SymbolTable& symbols = state.symbols;
  CatchUpIndex(symbols);
  if (!symbols.index.empty()) {
    uint16_t found = symbols.index[FindSlot(symbols, name, NameHash(name))].position;
    if (found != 0) {
      symbols.current = found;
      return found;
    }
  }
  // Entries not yet indexed (at most the newest few) are scanned in order.
  for (uint16_t position = static_cast<uint16_t>(symbols.indexed + 1); position != 0 && position <= symbols.Count();
       ++position) {
    if (symbols.At(position).name == name) {
      symbols.current = position;
      return position;
    }
  }
  symbols.current = 0;
  return 0;
}

uint16_t LookupSymbol(CompileState& state, int slot) {
  return LookupSymbolText(state, state.tokens.Text[slot]);
}

void NewSymbol(CompileState& state, size_t length) {
  SymbolTable& symbols = state.symbols;
  if (symbols.entries.size() >= kMaxSymbols || !TakeMemory(symbols, sizeof(SymbolEntry) + length + 1)) {
    SymbolSpaceExhausted(state);
  }
  try {
    symbols.entries.emplace_back();
    symbols.entries.back().name.reserve(length);
  } catch (const std::bad_alloc&) {
    SymbolSpaceExhausted(state);
  }
  symbols.current = static_cast<uint16_t>(symbols.entries.size());
}

void SelectSymbol(CompileState& state, uint16_t position) {
  SymbolTable& symbols = state.symbols;
  symbols.current = position <= symbols.Count() ? position : 0;
}

void RecordReference(CompileState& state, uint16_t position, uint16_t codePosition) {
  SymbolTable& symbols = state.symbols;
  if (!TakeMemory(symbols, sizeof(ReferenceRecord))) ReferenceSpaceExhausted(state);
  try {
    symbols.references.push_back({position, codePosition});
  } catch (const std::bad_alloc&) {
    ReferenceSpaceExhausted(state);
  }
}

void EnterPredefinedSymbols(CompileState& state) {
  struct Predefined {
    std::string_view name;
    uint16_t address;
  };
  constexpr Predefined kPredefined[] = {
      {"ERROR", kErrorCell}, {"EXTENDED", kExtendedCell}, {"DEFSEG", kDefsegCell}};
  for (const Predefined& symbol : kPredefined) {
    NewSymbol(state, symbol.name.size());
    SymbolEntry& entry = state.symbols.Current();
    entry.name = symbol.name;
    entry.value = symbol.address;
    entry.type = kIntVar;
  }
}

// With DebugInfo most lines start with a one-byte NOP, and a label defined at
// the start of such a line is placed on it. Labels the compiler defines
// inside a line's code (FOR loop labels "#n", also "#0"; block IF and WHILE
// exit labels "#0...") stay at the current position.
void DefineLabel(CompileState& state, bool firstSeen) {
  SymbolEntry& entry = state.symbols.Current();
  const std::string& name = entry.name;
  bool stays;
  if (firstSeen) {
    stays = StartsWith(name, "#") && (name == "#0" || (name.size() > 1 && name[1] != '0'));
  } else {
    stays = StartsWith(name, "#0");
  }
  uint16_t position = state.code.CodeCounter;
  if (state.options.DebugInfo && !stays) --position;
  entry.labelPosition = position;
}

void DefineSymbols(CompileState& state) {
  LineTokens& tokens = state.tokens;
  int end = tokens.EndIndex;
  if (tokens.Code[2] == kKeywordRem && end > 2) end = 2;

  for (int slot = 1; slot < end; ++slot) {
    uint8_t code = tokens.Code[slot];
    if (code < kIntCon) continue;
    uint16_t position = LookupSymbol(state, slot);
    if (position == 0) {
      AllocateSymbol(state, slot);
      position = LookupSymbol(state, slot);
    } else if (tokens.Code[1] == kKeywordDim && slot == 2 && state.DimAllowed) {
      MessageOut(state, "** E025 ** Re-DIMension of previously DIMensioned Variable", true);
      CountError(state);
      break;
    } else if (code == kLabel && slot == 1 && state.symbols.At(position).labelPosition != 0 &&
               tokens.Text[slot][0] != '#') {
      ReportError(state, "      ** E017 ** Duplicate Label:  " + tokens.Text[slot]);
    }
    if (position == 0) continue;

    // A label not yet resolved: a use leaves a reference record at the
    // first byte this statement will emit; a definition in slot 1 defines it.
    SelectSymbol(state, position);
    SymbolEntry& entry = state.symbols.Current();
    if (entry.value != 0) continue;
    if (slot != 1) {
      RecordReference(state, position, state.code.CodeCounter);
    } else if (entry.labelPosition == 0) {
      DefineLabel(state, false);
    }
  }
}

void ResolveReferences(CompileState& state) {
  SymbolTable& symbols = state.symbols;
  for (SymbolEntry& entry : symbols.entries) {
    if (entry.value != 0) continue;
    if (entry.labelPosition != 0) {
      entry.value = entry.labelPosition;
      continue;
    }
    // Compiler-made exit labels that were never needed are not reported.
    if (StartsWith(entry.name, "#0")) continue;
    EchoUnlessListed(state);
    MessageOut(state, "      ** E014 ** Undefined Symbol:  " + entry.name, true);
    CountError(state);
  }

  // Each displacement counts from the end of the 3-byte instruction.
  std::vector<uint8_t>& bytes = state.code.bytes;
  for (const ReferenceRecord& reference : symbols.references) {
    if (reference.symbol == 0 || reference.symbol > symbols.Count()) continue;
    const SymbolEntry& entry = symbols.At(reference.symbol);
    if (entry.value == 0) continue;
    size_t at = reference.codePosition;
    if (at + 2 >= bytes.size()) continue;
    uint16_t displacement = static_cast<uint16_t>(entry.value - reference.codePosition - 3);
    bytes[at + 1] = static_cast<uint8_t>(displacement & 0xFF);
    bytes[at + 2] = static_cast<uint8_t>(displacement >> 8);
  }
}

void FreeSymbolLists(CompileState& state) {
  SymbolTable& symbols = state.symbols;
  symbols.entries.clear();
  symbols.references.clear();
  symbols.index.clear();
  symbols.indexUsed = 0;
  symbols.indexed = 0;
  symbols.current = 0;
  symbols.MemoryUsed = 0;
  state.subprograms.ExternalCalls.clear();
}

}  // namespace tavoc
