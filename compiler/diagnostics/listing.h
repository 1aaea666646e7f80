// NAME.LST and the printer listing: every message in full, paged with headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavoc {

struct CompileState;

// Lines on a listing page before a new page starts (56 message lines a page).
inline constexpr int kPageLineLimit = 60;

// "%.5d " of a line number.
std::string LineNumberPrefix(uint16_t lineNumber);

// True when NAME.LST or the printer receives messages.
bool ListingActive(const CompileState& state);
// Writes one message (prefix and text, without line end) to the active listings.
void WriteToListings(CompileState& state, std::string_view prefix, std::string_view text);
// Creates NAME.LST (false when it cannot be created).
bool CreateListing(CompileState& state);
// Closes NAME.LST and ends the print job.
void CloseListings(CompileState& state);

}  // namespace tavoc
