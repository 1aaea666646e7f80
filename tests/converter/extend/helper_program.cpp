#include "helper_program.h"

#include <algorithm>
#include <sstream>

#include "tests/support/golden_folder.h"

namespace tavoc::testing {

std::vector<std::string> CalledLabels(const std::string& text) {
  std::vector<std::string> labels;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("GOSUB ", 0) == 0) labels.push_back(line.substr(6));
  return labels;
}

std::string RoutineLabel(const std::string& routine) {
  std::istringstream in(routine);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("REM", 0) != 0) return line;
  return "";
}

std::map<std::string, std::string> RoutinesByLabel(const std::filesystem::path& folder) {
  std::map<std::string, std::string> routines;
  for (const std::filesystem::path& source : SourcesIn({folder})) {
    std::string text = ReadFileText(source);
    routines[RoutineLabel(text)] = text;
    // A further entry of the file (TAVO_LOG_MILLIONTHS: in log.tav) is
    // called by its own label.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("TAVO_", 0) == 0 && line.ends_with(':') && line.find(' ') == std::string::npos)
        routines.emplace(line, text);
  }
  return routines;
}

std::string ProgramWithRoutines(const std::string& driver, const std::map<std::string, std::string>& routines) {
  std::string program = driver;
  std::vector<std::string> added;
  std::vector<std::string> pending = CalledLabels(driver);
  while (!pending.empty()) {
    std::string next = pending.back();
    pending.pop_back();
    auto found = routines.find(next);
    if (found == routines.end()) continue;
    const std::string first = RoutineLabel(found->second);
    if (std::find(added.begin(), added.end(), first) != added.end()) continue;
    added.push_back(first);
    program += found->second;
    for (const std::string& called : CalledLabels(found->second)) pending.push_back(called);
  }
  return program;
}

}  // namespace tavoc::testing
