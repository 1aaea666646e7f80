// Finding and running the two passes.
#pragma once

#include <string>
#include <vector>

namespace gwtrans {

// The program file of a pass ("gwt1" or "gwt2"): in `programDirectory`
// (the driver's own) if it is there, else in the start directory.
std::string PassPath(const std::string& program, const std::string& programDirectory,
                     const std::string& startDirectory);

struct PassResult {
  bool started = false;
  int systemError = 0;  // why it could not be started
  int exitCode = 0;
};

// Runs a pass with `arguments` and waits for its exit code.
PassResult RunPass(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace gwtrans
