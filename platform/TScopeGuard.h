#pragma once
#include <utility>

// Runs a function when the scope ends, however it ends: the one way this code base puts state
// back after a call that may throw (a flag set for the length of a call, a press ended even
// when its handler fails).
template <typename TFunction>
class TScopeGuard {
public:
  explicit TScopeGuard(TFunction onExit) : on_exit_(std::move(onExit)) {}
  ~TScopeGuard() { on_exit_(); }
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

private:
  TFunction on_exit_;
};
