/*
 * Keeps the cached manager and focus answers current: events clear what they may have changed, and
 * the owner's reads refill them.
 */
#include "platform/sys/TWindowManagerModel.h"

void TWindowManagerModel::Observe(const TEvent& event) {
  switch (event.Kind) {
  case TEvent::ActiveChanged: active_.reset(); break;
  case TEvent::CheckChanged:
  case TEvent::SupportedChanged:
    manager_.reset();
    active_.reset();
    break;
  case TEvent::WindowChanged:
    // The check window of the manager named itself no more, or went with its manager.
    if (event.Window == 0 || event.Window != WatchedCheckWindow()) return;
    manager_.reset();
    active_.reset();
    break;
  }
}

void TWindowManagerModel::ManagerRead(const TAnnouncement& announcement) {
  TManager manager;
  manager.Watched = announcement.RootCheck;
  // A manager counts only when its check window names itself: with RootCheck 5 and CheckSelf 5,
  // Check becomes 5; with CheckSelf 0, Check stays 0 while window 5 stays watched.
  if (announcement.RootCheck != 0 && announcement.CheckSelf == announcement.RootCheck) {
    manager.Check = announcement.RootCheck;
    manager.SupportsActive = announcement.SupportsActive;
  }
  manager_ = manager;
}

std::optional<TWindowManagerModel::TXid> TWindowManagerModel::TopLevelOfFocus(TXid focus) const {
  // A zero focus or any focus other than the last one read is unknown, so the owner walks up
  // again.
  if (focus == 0 || focus != focus_) return std::nullopt;
  return focus_top_level_;
}

void TWindowManagerModel::TopLevelOfFocusRead(TXid focus, TXid topLevel) {
  focus_ = focus;
  focus_top_level_ = topLevel;
}
