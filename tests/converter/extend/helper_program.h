// A program made of a driver and the EXTEND helper routines it calls: the
// routines' sources (converter/extend/helpers/*.tav) by their labels, and
// the driver followed by each routine it calls and each one those call,
// once (found by the labels of their GOSUB lines).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tavoc::testing {

// The labels a TAVO text jumps to with GOSUB ("TAVO_FIX:").
std::vector<std::string> CalledLabels(const std::string& text);

// A routine's label: its first line that is no comment.
std::string RoutineLabel(const std::string& routine);

// Every routine of `folder` by its label, and by the label of each further
// entry its file holds.
std::map<std::string, std::string> RoutinesByLabel(const std::filesystem::path& folder);

// The driver, then the routines it needs; a driver line "REM+ARC" or
// "REM+VIEW" makes that feature's lines of the routines ("REM+VIEW code")
// code, as in a converted program that draws arcs or has VIEW or WINDOW.
std::string ProgramWithRoutines(const std::string& driver, const std::map<std::string, std::string>& routines);

}  // namespace tavoc::testing
