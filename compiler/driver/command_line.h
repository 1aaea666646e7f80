// tavoc's command line and project file: the usage text, the options and
// the NAME.PRJ keys, all filling one CompileOptions record.
#pragma once

#include <string>
#include <string_view>

#include "compiler/frontend/compile_options.h"

namespace tavoc {

inline constexpr int kMinArguments = 2;   // program name and source name
inline constexpr int kMaxArguments = 14;  // and up to twelve options

// The text printed when the argument count is wrong.
std::string UsageText();

// Applies one option argument (any letter case). False for an invalid one.
bool ApplyOption(CompileOptions& options, std::string_view argument);

// "      ** E022 Invalid Option: ARG -- Compile Terminated" and a line end.
std::string InvalidOptionMessage(std::string_view argument);

// Reads the project file at `path` into `options`. A missing or empty file,
// or one whose first line does not begin with '4', sets nothing.
void ReadProjectFile(const std::string& path, CompileOptions& options);

// StackSize from StackRequest: at least 4000 with DebugInfo; otherwise the
// request when it is above 16, else 2000.
void DeriveStackSize(CompileOptions& options);

}  // namespace tavoc
