#include "browser/TfrmExit.h"

#include <algorithm>
#include <functional>

#include "artwork/Artwork.h"
#include "browser/BrowserButtonStyle.h"
#include "keyboard/KeyboardPlace.h"
#include "platform/ui/TApplication.h"

namespace {

// What a window manager's title bar and border add above and around a dialog's client area, at
// most; the dialog keeps this much clear of the keyboard too.
constexpr int kFrameTop = 32, kFrameSide = 4;

void DialogButton(TDsFancyButton& button, const char* name, int left, int top, int width, int height,
                  TNotifyEvent onClick) {
  button.SetName(name);
  button.SetBounds(left, top, width, height);
  ApplyBrowserButtonStyle(button, std::string("frmExit.") + name);
  button.OnClick = std::move(onClick);
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

} // namespace

TfrmExit::TfrmExit(TComponent* owner)
    : TForm(owner), img1(this), lbl1(this), edtPass(this), btnClose(this), btnShut(this), btnCancel(this) {
  BeginLoading();
  SetName("frmExit");
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  SetCaption(kCaption);
  SetPosition(poOwnerFormCenter);
  SetColor(clBtnFace);
  Font().SetName("宋体");
  Font().SetHeight(13);
  SetClientWidth(355);
  SetClientHeight(94);

  img1.SetName("img1");
  img1.SetAlign(alClient);
  img1.SetPicture(Artwork::Get("frmExit.img1"));
  lbl1.SetName("lbl1");
  lbl1.SetBounds(10, 10, lbl1.Width(), lbl1.Height());
  lbl1.SetAutoSize(true);
  lbl1.SetTransparent(true);
  lbl1.SetCaption("请输入关闭浏览器密码：");
  edtPass.SetName("edtPass");
  edtPass.SetBounds(155, 5, 186, 21);
  edtPass.SetPasswordChar('*');
  edtPass.SetTabOrder(0);
  edtPass.SetText("");
  DialogButton(btnClose, "btnClose", 15, 34, 120, 50, std::bind_front(&TfrmExit::btnCloseClick, this));
  DialogButton(btnShut, "btnShut", 155, 34, 80, 50, std::bind_front(&TfrmExit::btnShutClick, this));
  DialogButton(btnCancel, "btnCancel", 260, 34, 80, 50, std::bind_front(&TfrmExit::btnCancelClick, this));
  OnShow = std::bind_front(&TfrmExit::FormShow, this);
  EndLoading();
  DoCreate();
}

void TfrmExit::btnCloseClick(TObject*) { SetModalResult(resClose); }

void TfrmExit::btnShutClick(TObject*) { SetModalResult(resShutDown); }

void TfrmExit::btnCancelClick(TObject*) { SetModalResult(resCancel); }

void TfrmExit::WndProc(TMsg& msg) {
  if (msg.message == WM_CLOSE && Modal()) {
    SetModalResult(resCancel);
    return;
  }
  TForm::WndProc(msg);
}

// Centred on its owner, unless the keyboard that opens with it would cover it there: then, still
// centred across, in the middle of the free space above the keyboard, so its buttons can be
// touched without first dragging the keyboard away.
void TfrmExit::FormShow(TObject*) {
  const TRect screen = Application->Backend().ScreenRect();
  const TRect keyboard = KeyboardPlace(screen);
  const TRect outer{Left() - kFrameSide, Top() - kFrameTop, Left() + Width() + kFrameSide,
                    Top() + Height() + kFrameSide};
  if (!Overlap(outer, keyboard)) return;
  const int outerHeight = Height() + kFrameTop + kFrameSide;
  const int top = screen.Top + std::max(0, (keyboard.Top - screen.Top - outerHeight) / 2) + kFrameTop;
  SetBounds(Left(), top, Width(), Height());
}
