#pragma once
#include <optional>

// What a program knows of the window manager on its screen: whether one runs, whether it
// announces the active window and which window that is, and, where none announces it, the
// top-level window that holds the X input focus. Every answer is kept until an event says it may
// have changed; then the owner reads it from the server again and tells the model what it read.
//
// The model makes no X call and calls nobody back: its owners (the toolkit's connection, a plain
// one) turn the X events they read anyway into the events below and ask it what they must read,
// so they all follow one set of rules.
class TWindowManagerModel {
public:
  using TXid = unsigned long;

  // An X event that may change an answer.
  struct TEvent {
    enum TKind {
      CheckChanged,     // the root's _NET_SUPPORTING_WM_CHECK changed
      SupportedChanged, // the root's _NET_SUPPORTED changed
      ActiveChanged,    // the root's _NET_ACTIVE_WINDOW changed
      WindowChanged,    // a property of another window changed, or the window was destroyed
    };
    TKind Kind;
    TXid Window = 0; // for WindowChanged
  };

  // What the server holds about the manager: the check window the root names, the one that window
  // names in turn (0 where a property is missing or the window is gone), and whether the root's
  // _NET_SUPPORTED lists _NET_ACTIVE_WINDOW.
  struct TAnnouncement {
    TXid RootCheck = 0;
    TXid CheckSelf = 0;
    bool SupportsActive = false;
  };

  void Observe(const TEvent& event);

  // Whether the owner must read the announcement (and watch the RootCheck window for its
  // changes and its end) before the answers about the manager hold.
  bool ManagerKnown() const { return manager_.has_value(); }
  void ManagerRead(const TAnnouncement& announcement);
  // A manager runs while the check window the root names exists and names itself; one that ended
  // may leave the root's properties behind.
  bool ManagerRuns() const { return manager_ && manager_->Check != 0; }
  // The window whose changes and end the owner must report, 0 for none.
  TXid WatchedCheckWindow() const { return manager_ ? manager_->Watched : 0; }

  // Whether the manager's _NET_ACTIVE_WINDOW names the foreground, and activation goes through
  // the manager's request; otherwise the X input focus is the foreground and is set directly.
  bool ForegroundFromManager() const { return ManagerRuns() && manager_->SupportsActive; }
  // The active window the manager announced, unknown until read after each change.
  std::optional<TXid> ActiveWindow() const { return active_; }
  void ActiveWindowRead(TXid window) { active_ = window; }

  // The top-level window that holds a focus window, as read last for that same focus window: the
  // focus stays inside one top-level window while it moves between its children.
  std::optional<TXid> TopLevelOfFocus(TXid focus) const;
  void TopLevelOfFocusRead(TXid focus, TXid topLevel);

  // Without a manager nobody puts a new or raised window on top and gives it the keys, and nobody
  // hands the focus on when its window goes: the program does it itself.
  bool ProgramMovesFocus() const { return !ManagerRuns(); }

private:
  struct TManager {
    TXid Watched = 0; // the check window the root named when read
    TXid Check = 0;   // the same, where it named itself; 0 when no manager runs
    bool SupportsActive = false;
  };

  std::optional<TManager> manager_;
  std::optional<TXid> active_;
  TXid focus_ = 0, focus_top_level_ = 0;
};
