// The pass-1 SymbolList: every mapped variable name, every label name a
// statement refers to (with its colon) and every array-element target text,
// each entered once. New names go to the head, so the list runs from the
// newest name to the oldest; the label names are written to NAME.LBL in
// that order.
#pragma once

#include <string_view>

namespace pass1 {

struct SymbolEntry {
  char* name;         // a copy of the name, zero-terminated
  SymbolEntry* next;  // the next older entry
};

// Finds or adds `name`; the entry becomes the current symbol. Ends pass 1
// with exit code 1 (no memory for the entry) or 2 (none for the name copy).
SymbolEntry* EnterName(std::string_view name);

// The entry returned by the latest EnterName.
const SymbolEntry* CurrentSymbol();

// The newest entry (the head of the list), or nullptr.
const SymbolEntry* FirstSymbol();

// Empties the list (between in-process runs; pass 1 itself never empties it).
void ClearSymbolList();

}  // namespace pass1
