// Pass 2 of the converter (GWT2): reads NAME.TMP, NAME.LBL and NAME.BAS and
// writes NAME.TAV.
#pragma once

namespace gwt2 {

// Exit codes.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;        // bad invocation, token too long, files
inline constexpr int kExitNoLabelFile = 2;    // NAME.LBL cannot be opened
inline constexpr int kExitTooManyTokens = 3;  // a statement of more than 10 tokens

// The whole pass, for the command line
// gwt2 NAME.TMP NAME.TAV NAME.BAS NAME.LBL option option option gwt2.
int RunPass2(int argc, const char* const* argv);

}  // namespace gwt2
