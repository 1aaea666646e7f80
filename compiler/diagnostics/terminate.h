// The fatal stop: frees the compiler's lists and ends the compile with an
// exit code, by throwing CompileTerminated. The driver's main catches it and
// exits with the code; tests catch it and read the code.
#pragma once

namespace tavoc {

struct CompileState;

struct CompileTerminated {
  int exitCode;
};

// Exit codes of tavoc.
inline constexpr int kExitNormal = 0;            // also with compile errors
inline constexpr int kExitLinkerNotStarted = 1;
inline constexpr int kExitNameTooLong = 2;       // E002
inline constexpr int kExitForTableEmpty = 6;     // FOR-table consistency stops
inline constexpr int kExitForTableMismatch = 7;
inline constexpr int kExitComTooLarge = 15;      // E015
inline constexpr int kExitInvalidOption = 23;    // E022
inline constexpr int kExitObjectTablesFull = 45;  // E045, E046
inline constexpr int kExitDataMemory = 250;      // E031, E010
inline constexpr int kExitReferenceMemory = 254;  // E011
inline constexpr int kExitCodeMemory = 255;      // E030

[[noreturn]] void Terminate(CompileState& state, int exitCode);

}  // namespace tavoc
