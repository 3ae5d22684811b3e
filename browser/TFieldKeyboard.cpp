#include "browser/TFieldKeyboard.h"

#include "platform/ui/TApplication.h"

TFieldKeyboard::TFieldKeyboard(TComponent* owner, std::function<void()> open, std::function<void()> close)
    : open_(std::move(open)), close_(std::move(close)), timer_(owner) {
  timer_.SetEnabled(false);
  timer_.SetInterval(kCloseDelayMs);
  timer_.OnTimer = [this](TObject*) { CloseNow(); };
}

uint64_t TFieldKeyboard::Now() { return Application ? Application->TickCount() : 0; }

void TFieldKeyboard::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    timer_.SetEnabled(false);
    opened_ = false;
    touched_at_.reset();
  }
}

void TFieldKeyboard::Touched() {
  if (enabled_) touched_at_ = Now();
}

void TFieldKeyboard::FieldFocus(TFieldFocus focus) {
  if (!enabled_) return;
  switch (focus) {
  case TFieldFocus::Field: {
    const bool touched = touched_at_ && Now() - *touched_at_ <= kTouchMs;
    // Focus moving on by itself (the keyboard's Tab, a page that rebuilds its field) keeps the
    // keyboard; on a new page only a touch does.
    if (timer_.Enabled() && (touched || !closing_for_new_page_)) timer_.SetEnabled(false);
    if (!touched) return;
    // One touch opens once; its later reports repeat what it did.
    touched_at_.reset();
    opened_ = true;
    if (open_) open_();
    return;
  }
  case TFieldFocus::Other: CloseSoon(false); return;
  case TFieldFocus::NewPage:
    // The touch was on the page before (a link, a button): what the new page focuses is its own.
    touched_at_.reset();
    CloseSoon(true);
    return;
  }
}

void TFieldKeyboard::CloseSoon(bool forNewPage) {
  if (!opened_) return;
  // A pause that is running keeps its end: reports that come during it do not put it off.
  if (timer_.Enabled()) {
    closing_for_new_page_ = closing_for_new_page_ || forNewPage;
    return;
  }
  closing_for_new_page_ = forNewPage;
  timer_.SetEnabled(true);
}

void TFieldKeyboard::CloseNow() {
  timer_.SetEnabled(false);
  closing_for_new_page_ = false;
  if (!opened_) return;
  opened_ = false;
  if (close_) close_();
}
