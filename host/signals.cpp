#include "host/signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace host {

namespace {

constexpr int kMaxActions = 8;
std::atomic<RestoreAction> g_actions[kMaxActions];
volatile sig_atomic_t g_exitCode = 0;

void OnBreak(int) {
  RunRestoreActions();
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

void InstallBreakHandler(int exitCode) {
  g_exitCode = exitCode;
  struct sigaction sa = {};
  sa.sa_handler = OnBreak;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace host
