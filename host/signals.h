// Ctrl-C and SIGTERM: the kit's programs end as DOS programs do on Ctrl-Break,
// after putting the terminal back the way they found it.
#pragma once

#include "host/output_file.h"

namespace host {

// A restore action runs from a signal handler, so it may only use
// async-signal-safe calls (write, tcsetattr).
using RestoreAction = void (*)();

// Registers an action to run before the program ends on a signal or through
// RunRestoreActions. Registering the same action twice has no effect.
void AddRestoreAction(RestoreAction action);
void RemoveRestoreAction(RestoreAction action);

// Runs the registered actions, newest first (each at most once).
void RunRestoreActions();

// SIGINT and SIGTERM run the restore actions and end the program with `exitCode`.
void InstallBreakHandler(int exitCode);

// A file the program made that a break deletes before the program ends (its
// own temporary files, see OwnTemporaryFile and ReplacementFile; tavorun's
// screenshot before it is drawn), while it is still the file with `identity`.
// The table is fixed (the handler may not allocate) and holds more files
// than any run of the kit makes (kMaxBreakRemovals); a name is at most what
// the host takes for a path (a longer one cannot have been made). False
// when the file could not be taken.
inline constexpr int kMaxBreakRemovals = 32;
bool RemoveOnBreak(const char* path, FileIdentity identity);
void KeepOnBreak(const char* path);

}  // namespace host
