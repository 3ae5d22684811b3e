#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/TWebBrowser.h"

// Tells a page whose process no longer answers from one that is merely busy, and ends the first.
// The page's process is asked for an answer now and then; the engine also says when an answer it
// waited for is late. A page that has left an answer waiting for a few seconds counts as not
// answering. A move of the pane (a touch on 首页, 返回, 刷新, the idle return) ends such a process
// first, since a process that does not answer never goes anywhere; a move while the page still
// seems to answer asks it at once, and when the answer is late the process is ended and the move
// made again. A page that leaves an answer waiting for longer is taken for hung and ended without
// a touch; OnGaveUp then lets the pane's recovery take over. A long script that ends, or a heavy
// layout, answers late but answers, and is left alone; so is a page whose script dialog waits for
// the visitor, though a move still ends it when the answer is late.
class THungPageGuard {
public:
  // How often the page's process is asked, at most.
  static constexpr uint64_t kPingEveryMs = 3000;
  // An answer this late means the process is not answering now.
  static constexpr uint64_t kLateMs = 3000;
  // An answer this late means it will not answer: at most kPingEveryMs + kGiveUpMs after the
  // process stopped answering, it is ended.
  static constexpr uint64_t kGiveUpMs = 7000;

  explicit THungPageGuard(TWebBrowser& pane);

  // The form's clock tick (each second): asks the process, or ends it when it kept silent too long.
  void Tick();
  // The engine's word: it waited for an answer for a few seconds in vain, or got it.
  void EngineReported(bool responsive);
  // Moves the pane; see above.
  void Move(std::function<void()> move);
  // The process ended by itself: what it owed is forgotten.
  void ProcessEnded();

  bool Answering() const;

  std::function<void()> OnGaveUp;

private:
  void End();
  void Forget();
  void SendPing(uint64_t now);
  // For how long the process has left a question unanswered, as far as is known; none while it
  // owes nothing.
  std::optional<uint64_t> Silence() const;
  static uint64_t Now();

  TWebBrowser& pane_;
  std::optional<uint64_t> ping_sent_;   // the ping still waiting for its answer
  std::optional<uint64_t> engine_said_; // when the engine said its question was late
  uint64_t last_ping_ = 0;
  unsigned generation_ = 0;    // answers of a process that was ended or replaced do not count
  std::function<void()> move_; // the last move, made again should the process turn out hung
};
