// The DOS LINK command text: "objects,executable,map,libraries;" with the
// objects (and libraries) joined by '+', and its defaults: an empty
// executable field names the program after the first object, an empty map
// field writes no map, a ';' leaves the remaining fields at their defaults.
// "@FILE" reads the text from a response file, one field a line.
#pragma once

#include <string>
#include <vector>

namespace tavolink {

struct LinkRequest {
  std::vector<std::string> objects;    // as written, extension added when missing (".OBJ")
  std::string executable;              // "" = derived from the first object
  std::string map;                     // "" = no map file
  std::vector<std::string> libraries;  // ".LIB" added when missing
};

// Parses the command text (LinkError on an empty object list or more than
// four fields).
LinkRequest ParseCommandText(const std::string& text);

// The text of a response file: its lines become the fields in order, a line
// ending in '+' continuing the list of the line before.
std::string ResponseFileText(const std::string& contents);

}  // namespace tavolink
