// File names on the host: case-insensitive lookup of inputs and derived
// output names that keep the letter case of the input's extension.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// The extension of the last path component, dot included ("" when none).
std::string_view ExtensionOf(std::string_view path);

// `name` with `extension` (".TAV") appended when its last component has none.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);

// Finds an existing input: `name` as typed if it exists, else the first entry
// (in byte order) of its directory whose name matches ignoring case.
// Returns "" when there is none.
std::string FindExistingFile(const std::string& name);

// `found` with its extension replaced by `extension` (three letters, no dot),
// written in the letter case of the extension it replaces: demo.tav -> demo.com,
// DEMO.TAV -> DEMO.COM. A name without extension gets ".EXT" appended.
std::string DerivedName(const std::string& found, std::string_view extension);

}  // namespace host
