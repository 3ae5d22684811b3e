#pragma once
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TLabel.h"
#include "widgets/TDsFancyButton.h"

// The operator's way out: asks for the exit password and offers to close the browser or to shut
// the computer down. Its modal result says which button ended it.
class TfrmExit : public TForm {
public:
  static constexpr const char* kCaption = "关闭浏览器";
  enum : int { resClose = 1, resShutDown = 2, resCancel = -1 };

  explicit TfrmExit(TComponent* owner);

  TImage img1;
  TLabel lbl1;
  TEdit edtPass;
  TDsFancyButton btnClose;
  TDsFancyButton btnShut;
  TDsFancyButton btnCancel;

  void btnCloseClick(TObject* Sender);
  void btnShutClick(TObject* Sender);
  void btnCancelClick(TObject* Sender);

  // A close request from the system (the window manager's close, Alt+F4) cancels: it must never
  // count as a choice of the buttons.
  void WndProc(TMsg& msg) override;

private:
  void FormShow(TObject* Sender);
};
