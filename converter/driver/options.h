// The options of the gwtrans command line.
#pragma once

#include <string>
#include <vector>

namespace gwtrans {

// The three pass-2 arguments, "x" unless their option is given, and the
// pause flag of PAUSEONERROR.
struct OptionState {
  std::string comments = "x";
  std::string warnings = "x";
  std::string errors = "x";
  bool pauseOnError = false;
  // EXTEND: both passes translate for a program that tavoc compiles and
  // that runs as the GW-BASIC one did.
  bool extend = false;
};

// Reads the options after the file name, left to right, into `state`.
// Returns false at the first unknown one and leaves its upper-cased text
// (at most 79 characters) in `badOption`.
bool ReadOptions(const std::vector<std::string>& options, OptionState& state, std::string& badOption);

}  // namespace gwtrans
