// Ctrl-C and SIGTERM: the kit's programs end as DOS programs do on Ctrl-Break,
// after putting the terminal back the way they found it.
#pragma once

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

}  // namespace host
