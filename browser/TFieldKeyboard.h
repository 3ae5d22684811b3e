#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/TTimer.h"
#include "platform/ui/TWebBrowser.h"

// Brings the on-screen keyboard to a visitor who touches a text entry of the page, and takes it
// away when they are done: when they touch the page outside the entries, or the page changes.
// A field counts as touched only when the report of its focus follows a press in the pane that
// came from the pointer itself; a page that moves the focus by itself (autofocus, a timer) opens
// nothing. The keyboard goes after a short pause, so that moving from one field to the next keeps
// it on the screen. Only a keyboard this opened is closed: one the visitor asked for with the
// keyboard button stays until they close it.
class TFieldKeyboard {
public:
  // A report of a field's focus this soon after a press counts as the press's: the report comes
  // through the page's process, which a loaded machine may keep waiting.
  static constexpr uint64_t kTouchMs = 2000;
  static constexpr unsigned kCloseDelayMs = 300;

  TFieldKeyboard(TComponent* owner, std::function<void()> open, std::function<void()> close);

  // Off, nothing is opened or closed.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

  // A pointer button went down in the page.
  void Touched();
  // What the page reports of its focus.
  void FieldFocus(TFieldFocus focus);

  // Whether the keyboard this opened is meant to be on the screen.
  bool Opened() const { return opened_; }
  bool Closing() const { return timer_.Enabled(); }

private:
  void CloseSoon(bool forNewPage);
  void CloseNow();
  static uint64_t Now();

  std::function<void()> open_;
  std::function<void()> close_;
  TTimer timer_;
  bool enabled_ = false;
  bool opened_ = false;
  bool closing_for_new_page_ = false;
  std::optional<uint64_t> touched_at_;
};
