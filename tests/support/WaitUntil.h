#pragma once
#include <chrono>
#include <functional>
#include <thread>

// Polls cond every stepMs until it holds or timeoutMs passes; returns its last answer. Tests wait
// on conditions this way rather than sleeping for a fixed time.
inline bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 5000, int stepMs = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (cond()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}
