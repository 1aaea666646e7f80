// NAME.SYM: the symbol table listing of a program compiled with S, every
// symbol in creation order with its type and address, 55 to a page.
#pragma once

#include <string>

namespace tavoc {

struct CompileState;

// The text of NAME.SYM (line ends as '\n'; the writer turns them into CR LF).
std::string SymbolListingText(const CompileState& state);

// Writes NAME.SYM and sends "Created:  NAME.SYM"; E003 and exit code 0 when
// it cannot be written.
void WriteSymbolListing(CompileState& state);

}  // namespace tavoc
