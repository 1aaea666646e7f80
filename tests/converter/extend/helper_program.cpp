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

namespace {

// The features a driver switches on, by lines "REM+ARC" or "REM+VIEW" of
// their own.
std::vector<std::string> FeaturesOf(const std::string& driver) {
  std::vector<std::string> features;
  std::istringstream in(driver);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("REM+", 0) == 0 && line.find(' ') == std::string::npos) features.push_back(line.substr(4));
  return features;
}

// A routine with the lines of the features on ("REM+VIEW code") made code,
// as the converter writes them for a program that uses the feature.
std::string WithFeatureLines(const std::string& routine, const std::vector<std::string>& features) {
  std::string text;
  std::istringstream in(routine);
  for (std::string line; std::getline(in, line);) {
    for (const std::string& feature : features) {
      const std::string mark = "REM+" + feature + " ";
      if (line.rfind(mark, 0) == 0) line = line.substr(mark.size());
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string ProgramWithRoutines(const std::string& driver, const std::map<std::string, std::string>& routines) {
  const std::vector<std::string> features = FeaturesOf(driver);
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
    const std::string routine = WithFeatureLines(found->second, features);
    program += routine;
    for (const std::string& called : CalledLabels(routine)) pending.push_back(called);
  }
  return program;
}

}  // namespace tavoc::testing
