#include "converter/pass1/symbol_list.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "converter/pass1/output.h"

namespace pass1 {

namespace {

SymbolEntry* g_head = nullptr;
SymbolEntry* g_current = nullptr;
// Index over the list so that a lookup does not walk every entry.
std::unordered_map<std::string_view, SymbolEntry*> g_index;

}  // namespace

SymbolEntry* EnterName(std::string_view name) {
  auto found = g_index.find(name);
  if (found != g_index.end()) return g_current = found->second;

  SymbolEntry* entry = new (std::nothrow) SymbolEntry{nullptr, nullptr};
  if (entry == nullptr) {
    WriteText("Symbol Table out of memory\n");
    ExitPass1(1);
  }
  entry->name = new (std::nothrow) char[name.size() + 1];
  if (entry->name == nullptr) {
    delete entry;
    WriteText("Symbol Table out of memory2\n");
    ExitPass1(2);
  }
  std::memcpy(entry->name, name.data(), name.size());
  entry->name[name.size()] = '\0';
  entry->next = g_head;
  g_head = entry;
  g_index.emplace(std::string_view(entry->name, name.size()), entry);
  return g_current = entry;
}

const SymbolEntry* CurrentSymbol() { return g_current; }

const SymbolEntry* FirstSymbol() { return g_head; }

void ClearSymbolList() {
  g_index.clear();
  while (g_head != nullptr) {
    SymbolEntry* next = g_head->next;
    delete[] g_head->name;
    delete g_head;
    g_head = next;
  }
  g_current = nullptr;
}

}  // namespace pass1
