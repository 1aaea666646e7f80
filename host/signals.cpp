#include "host/signals.h"

#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace host {

namespace {

constexpr int kMaxActions = 8;
std::atomic<RestoreAction> g_actions[kMaxActions];
volatile sig_atomic_t g_exitCode = 0;

// The temporary files a break deletes. A slot is in use while `used` is
// set; it is filled before it is marked used and cleared after.
struct BreakRemoval {
  std::atomic<bool> used{false};
  char path[PATH_MAX];
  FileIdentity identity;
};
BreakRemoval g_removals[kMaxBreakRemovals];

void RemoveOwnFiles() {
  for (BreakRemoval& slot : g_removals) {
    if (!slot.used.load()) continue;
    struct stat info;
    if (::lstat(slot.path, &info) == 0 && info.st_dev == slot.identity.device && info.st_ino == slot.identity.inode)
      ::unlink(slot.path);
  }
}

void OnBreak(int) {
  RunRestoreActions();
  RemoveOwnFiles();
  ::_exit(g_exitCode);
}

}  // namespace

void AddRestoreAction(RestoreAction action) {
  for (auto& slot : g_actions)
    if (slot.load() == action) return;
  for (auto& slot : g_actions) {
    RestoreAction empty = nullptr;
    if (slot.compare_exchange_strong(empty, action)) return;
  }
}

void RemoveRestoreAction(RestoreAction action) {
  for (auto& slot : g_actions) {
    RestoreAction expected = action;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

void RunRestoreActions() {
  for (int i = kMaxActions - 1; i >= 0; --i) {
    RestoreAction action = g_actions[i].exchange(nullptr);
    if (action != nullptr) action();
  }
}

bool RemoveOnBreak(const char* path, FileIdentity identity) {
  size_t length = std::strlen(path);
  if (length >= sizeof(BreakRemoval::path)) return false;
  for (BreakRemoval& slot : g_removals) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path, length + 1);
    slot.identity = identity;
    slot.used.store(true);
    return true;
  }
  return false;
}

void KeepOnBreak(const char* path) {
  for (BreakRemoval& slot : g_removals)
    if (slot.used.load() && std::strcmp(slot.path, path) == 0) slot.used.store(false);
}

void InstallBreakHandler(int exitCode) {
  g_exitCode = exitCode;
  struct sigaction sa = {};
  sa.sa_handler = OnBreak;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace host
