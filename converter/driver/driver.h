// gwtrans: checks its command line and NAME.BAS, runs pass 1 (gwt1) and
// pass 2 (gwt2) in the input file's directory, and cleans up.
#pragma once

#include <string>
#include <vector>

namespace gwtrans {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

// The whole conversion for `arguments` (argv[1]...); the passes are looked
// for in `programDirectory` first. Returns the exit code, with the start
// directory current again.
int RunDriver(const std::vector<std::string>& arguments, const std::string& programDirectory);

}  // namespace gwtrans
