/*
 * Runs the program's one-thread message loop: posted messages wait in a deque and pass first
 * through the OnMessage filter, then to the form whose handle matches. Due timers fire and dirty
 * forms paint only when no message is waiting. Run repeats HandleMessage, which blocks on the
 * backend only when there is nothing to do, for as long as the nearest timer allows.
 * ProcessMessages drains the same work without blocking. Forms and timers register in vectors;
 * timer firing and painting walk copies and recheck membership, and exceptions from dispatch,
 * timers and paint all end in HandleException.
 */
#include "platform/ui/TApplication.h"

#include <algorithm>
#include <climits>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TTimer.h"

// Set by the constructor; the destructor clears it only while it still points at that application.
TApplication* Application = nullptr;

namespace {

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Maps a key to the shift-state bit it holds; every other key gives 0, so TrackKeyState leaves the
// state unchanged for it.
TShiftState ModifierOf(uintptr_t vk) {
  switch (vk) {
  case VK_SHIFT:
  case 0xA0:
  case 0xA1: return ssShift;
  case VK_CONTROL:
  case 0xA2:
  case 0xA3: return ssCtrl;
  case VK_MENU:
  case 0xA4:
  case 0xA5: return ssAlt;
  default: return 0;
  }
}

} // namespace

TApplication::TApplication(IBackend& backend) : backend_(backend) {
  Application = this;
  backend_.SetHost(this);
}

TApplication::~TApplication() {
  // Unhooks only when this is still the host, so a host installed later is not cleared.
  if (backend_.Host() == this) backend_.SetHost(nullptr);
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (main_form_ && !main_form_->Visible()) main_form_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::ProcessMessages() {
  bool timersDone = false;
  while (!terminated_) {
    // Polls without blocking, so events the backend has pending can reach the queue before it is
    // checked.
    backend_.WaitForEvents(0);
    if (!queue_.empty()) {
      TMsg msg = queue_.front();
      queue_.pop_front();
      DispatchMessage(msg);
      continue;
    }
    // Timers fire once per call, so a timer slower than its own interval cannot keep this busy.
    if (!timersDone) {
      timersDone = true;
      if (FireDueTimers()) continue;
    }
    PaintForms();
    // A paint that posted messages sends the loop round again, but timers do not fire a second
    // time in this call.
    if (queue_.empty()) return;
  }
}

// Each call does one thing: dispatch one message, or fire due timers, or paint and then wait.
// Queued messages always come first.
void TApplication::HandleMessage() {
  if (!queue_.empty()) {
    TMsg msg = queue_.front();
    queue_.pop_front();
    DispatchMessage(msg);
    return;
  }
  if (FireDueTimers()) return;
  PaintForms();
  if (!queue_.empty() || terminated_) return;
  // The timeout is the delay to the nearest active timer, so a due timer ends the wait in time;
  // PostMessage and Terminate call Wake to cut it short.
  backend_.WaitForEvents(NextTimerTimeout());
}

void TApplication::PostMessage(const TMsg& msg) {
  queue_.push_back(msg);
  backend_.Wake();
}

bool TApplication::FilterMessage(TMsg& msg) {
  bool handled = false;
  if (OnMessage) OnMessage(msg, handled);
  return handled;
}

void TApplication::TrackKeyState(const TMsg& msg) {
  switch (msg.message) {
  case WM_KEYDOWN:
  // Ctrl down then Shift down leaves ssCtrl|ssShift (5); releasing Ctrl leaves ssShift (1).
  case WM_SYSKEYDOWN: key_state_ |= ModifierOf(msg.wParam); break;
  case WM_KEYUP:
  case WM_SYSKEYUP: key_state_ &= ~ModifierOf(msg.wParam); break;
  case WM_ACTIVATE:
    // The releases of keys held while another program had the focus never come here.
    if ((msg.wParam & 0xFFFF) == WA_INACTIVE) key_state_ = 0;
    break;
  default: break;
  }
}

void TApplication::DispatchMessage(TMsg& msg) {
  // Tracked before the filter, so KeyboardState is already up to date inside OnMessage, and a
  // message the filter swallows still updates it.
  TrackKeyState(msg);
  try {
    // A handled message never reaches a form; one whose handle matches no form is dropped.
    if (FilterMessage(msg)) return;
    if (TForm* form = FindForm(msg.hwnd)) form->WndProc(msg);
  } catch (const std::exception& e) {
    HandleException(e);
  }
}

void TApplication::HandleException(const std::exception& e) {
  if (OnException) {
    OnException(this, e);
    return;
  }
  MessageBox(e.what(), title_, MB_ICONERROR | MB_OK);
}

void TApplication::BringToFront() {
  TForm* form = ModalForm() ? ModalForm() : main_form_;
  if (form && form->Visible() && form->Window()) form->Window()->Activate();
}

void TApplication::Minimize() {
  for (TForm* f : forms_)
    if (f->Visible() && f->Window()) f->Window()->Minimize();
  backend_.MinimizeApp();
}

void TApplication::AddForm(TForm* f) {
  if (!Contains(forms_, f)) forms_.push_back(f);
}

void TApplication::RemoveForm(TForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  // Also leaves the modal stack and the main form, so no list keeps a pointer to a removed form.
  modal_stack_.erase(std::remove(modal_stack_.begin(), modal_stack_.end(), f), modal_stack_.end());
  if (main_form_ == f) main_form_ = nullptr;
}

TForm* TApplication::FindForm(HWND hwnd) const {
  if (!hwnd) return nullptr;
  for (TForm* f : forms_)
    if (f->Handle() == hwnd) return f;
  return nullptr;
}

void TApplication::AddTimer(TTimer* t) {
  if (!Contains(timers_, t)) timers_.push_back(t);
}

void TApplication::RemoveTimer(TTimer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

bool TApplication::FireDueTimers() {
  const uint64_t now = TickCount();
  bool fired = false;
  // A handler may start or free timers, or run a nested loop that fires them.
  const std::vector<TTimer*> list = timers_;
  for (TTimer* t : list) {
    // Skips timers freed by an earlier handler in this pass, inactive ones and those not yet due;
    // Due equal to now fires.
    if (!Contains(timers_, t) || !t->Active() || t->Due() > now) continue;
    fired = true;
    try {
      t->Fire(now);
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
  // True even when a timer threw, so HandleMessage neither paints nor waits in that call.
  return fired;
}

int TApplication::NextTimerTimeout() {
  const uint64_t now = TickCount();
  int64_t best = -1;
  for (TTimer* t : timers_) {
    if (!t->Active()) continue;
    // Compared before subtracting, so an overdue timer gives 0 rather than an unsigned wraparound.
    // With now 1000 and timers due at 1040 and 990, the waits are 40 and 0, and the result is 0.
    const int64_t wait = t->Due() <= now ? 0 : int64_t(t->Due() - now);
    if (best < 0 || wait < best) best = wait;
  }
  // With no active timer, -1 passes through the clamp unchanged.
  return int(std::min<int64_t>(best, INT_MAX));
}

void TApplication::PaintForms() {
  // Walks a copy because a paint handler may create or destroy forms.
  const std::vector<TForm*> list = forms_;
  for (TForm* f : list) {
    if (!Contains(forms_, f) || !f->Visible() || !f->HasDirty()) continue;
    try {
      f->PaintNow();
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
}
