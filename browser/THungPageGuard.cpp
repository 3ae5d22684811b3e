/*
 * Tells a hung page process from a busy one by pinging it and by the engine's reports of late
 * answers, both measured as silence since the oldest unanswered question. The form's clock drives
 * Tick, which ends a late process and repeats the stored move, or ends one silent too long. An
 * answer from the current process clears what it owed.
 */
#include "browser/THungPageGuard.h"

#include <algorithm>

#include "platform/ui/TApplication.h"

THungPageGuard::THungPageGuard(TWebBrowser& pane) : pane_(pane) {}

uint64_t THungPageGuard::Now() { return Application ? Application->TickCount() : 0; }

void THungPageGuard::Tick() {
  const uint64_t now = Now();
  const std::optional<uint64_t> silence = Silence();
  if (silence && *silence >= kLateMs && move_) {
    // Taken out before End, because End's Forget clears move_.
    const std::function<void()> move = std::move(move_);
    End();
    move();
    return;
  }
  if (silence && *silence >= kGiveUpMs && !pane_.ShowsScriptDialog()) {
    End();
    if (OnGaveUp) OnGaveUp();
    return;
  }
  if (!ping_sent_ && now - last_ping_ >= kPingEveryMs) SendPing(now);
}

void THungPageGuard::SendPing(uint64_t now) {
  ping_sent_ = last_ping_ = now;
  // An answer from an ended process carries an old generation and clears nothing.
  pane_.Ping([this, generation = generation_] {
    if (generation == generation_) Forget();
  });
}

void THungPageGuard::EngineReported(bool responsive) {
  if (responsive)
    engine_said_.reset();
  else if (!engine_said_)
    engine_said_ = Now();
}

void THungPageGuard::Move(std::function<void()> move) {
  if (!Answering()) End();
  move();
  // Kept so that Tick can end a process that answers late and make the move again.
  move_ = std::move(move);
  if (!ping_sent_) SendPing(Now());
}

void THungPageGuard::ProcessEnded() {
  ++generation_;
  Forget();
}

bool THungPageGuard::Answering() const {
  const std::optional<uint64_t> silence = Silence();
  return !silence || *silence < kLateMs;
}

void THungPageGuard::End() {
  pane_.EndPageProcess();
  ProcessEnded();
}

void THungPageGuard::Forget() {
  move_ = nullptr;
  ping_sent_.reset();
  engine_said_.reset();
}

// The engine says so once it has waited a few seconds for an answer: the silence began then.
std::optional<uint64_t> THungPageGuard::Silence() const {
  const uint64_t now = Now();
  std::optional<uint64_t> silence;
  if (ping_sent_) silence = now - *ping_sent_;
  // If the engine spoke 1000 ms ago, the silence is 1000 + 3000 = 4000, which is already late.
  if (engine_said_) silence = std::max(silence.value_or(0), now - *engine_said_ + kLateMs);
  return silence;
}
