#pragma once
#include <vector>

class TForm;

// One modal showing of a form: the program's other windows are disabled, a nested loop runs
// (timers keep firing) until the form's ModalResult is set and the form agrees to close, then
// the windows are enabled again and the one that was active gets the focus back. Every modal
// form (dialogs, message boxes, confirmations) is shown through one of these.
class TModalLoop {
public:
  explicit TModalLoop(TForm& form) : form_(form) {}
  TModalLoop(const TModalLoop&) = delete;
  TModalLoop& operator=(const TModalLoop&) = delete;

  // Shows the form and returns its modal result (mrCancel when the program is ending).
  int Run();

private:
  void Finish();
  // A modal result ends the loop only when the form agrees to close.
  bool FormAgreesToClose();

  TForm& form_;
  TForm* was_active_ = nullptr;
  std::vector<TForm*> disabled_;
};
