/*
 * Shows a form modally: Run disables every other enabled form, remembers an active visible one,
 * marks the form modal and pushes it on the application's modal stack, then handles messages until
 * FormAgreesToClose accepts a modal result or the application terminates. Finish undoes that state
 * on both a normal and an exceptional exit.
 */
#include "platform/ui/TModalLoop.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

namespace {

// A recorded form may be destroyed while the loop runs, so Finish touches it only while it is
// still in the application's list.
bool Alive(const TForm* f) {
  const std::vector<TForm*>& forms = Application->Forms();
  return std::find(forms.begin(), forms.end(), f) != forms.end();
}

} // namespace

int TModalLoop::Run() {
  if (form_.Visible() || form_.modal_) throw std::logic_error("a visible form cannot be shown modally");
  if (!Application) throw std::logic_error("a modal form needs an application");
  for (TForm* f : Application->Forms()) {
    if (f == &form_) continue;
    if (f->Active() && f->Visible()) was_active_ = f;
    if (f->WindowEnabled()) {
      f->SetWindowEnabled(false);
      disabled_.push_back(f);
    }
  }
  form_.modal_ = true;
  form_.modal_result_ = mrNone;
  Application->PushModal(&form_);
  try {
    form_.Show();
    while (true) {
      if (Application->Terminated()) {
        form_.modal_result_ = mrCancel;
        break;
      }
      // A refused close resets the result to mrNone, and the loop goes on.
      if (form_.modal_result_ != mrNone && FormAgreesToClose()) break;
      Application->HandleMessage();
    }
  } catch (...) {
    Finish();
    form_.modal_result_ = mrNone;
    throw;
  }
  Finish();
  const int result = form_.modal_result_;
  form_.modal_result_ = mrNone;
  return result;
}

bool TModalLoop::FormAgreesToClose() {
  bool canClose = true;
  if (form_.OnCloseQuery) form_.OnCloseQuery(&form_, canClose);
  TCloseAction action = canClose ? caHide : caNone;
  if (canClose && form_.OnClose) form_.OnClose(&form_, action);
  if (action != caNone) return true;
  form_.modal_result_ = mrNone;
  return false;
}

void TModalLoop::Finish() {
  Application->PopModal();
  form_.modal_ = false;
  for (TForm* f : disabled_)
    if (Alive(f)) f->SetWindowEnabled(true);
  form_.Hide();
  if (was_active_ && Alive(was_active_) && was_active_->Visible() && was_active_->Window())
    was_active_->Window()->Activate();
}
