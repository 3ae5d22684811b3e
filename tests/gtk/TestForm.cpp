/*
 * Builds the form and dialog the GTK backend tests drive: each box or key sink takes its name,
 * bounds and colour from a TestLayout part, and each handler turns what it sees into one line
 * passed to the report callback. The dialog box opens a TTestDialog modally and reports the result
 * it ends with, the caption strip's press, move and release handlers drag the window, and the key
 * sink, made the active control, reports key codes and characters. Both constructors call DoCreate
 * only after every handler is set.
 */
#include "tests/gtk/TestForm.h"

#include "platform/ui/TApplication.h"

namespace {

// Splits a 0xRRGGBB value into its three bytes, e.g. 0x336699 gives RGB(0x33, 0x66, 0x99).
TColor ColorOf(uint32_t rgb) { return RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

void Place(TControl& c, const TestLayout::TPart& part) {
  c.SetName(part.name);
  c.SetBounds(part.rect.Left, part.rect.Top, part.rect.Width(), part.rect.Height());
  c.SetColor(ColorOf(part.rgb));
}

} // namespace

TTestBox::TTestBox(TWinControl* parent, const TestLayout::TPart& part) : TGraphicControl(parent) { Place(*this, part); }

// Fills the whole client area, so a pixel read anywhere inside the part shows part.rgb.
void TTestBox::Paint() {
  Canvas()->Brush.Color = Color();
  Canvas()->FillRect(ClientRect());
}

TTestKeySink::TTestKeySink(TWinControl* parent, const TestLayout::TPart& part) : TWinControl(parent) {
  Place(*this, part);
  // A tab stop lets the control take focus, so keys reach it wherever the pointer is.
  SetTabStop(true);
}

TTestDialog::TTestDialog(TComponent* owner, TReport report)
    : TForm(owner), dlgOk(this, TestLayout::kDlgOk), report_(std::move(report)) {
  SetBorderStyle(bsSingle);
  SetBorderIcons(0);
  // Centred over the owner; the backend test checks the client area's centre against the screen
  // centre of the maximised owner.
  SetPosition(poOwnerFormCenter);
  SetCaption(TestLayout::kDialogCaption);
  SetClientWidth(TestLayout::kDialogWidth);
  SetClientHeight(TestLayout::kDialogHeight);
  SetColor(ColorOf(TestLayout::kDialogFace));
  OnShow = [this](TObject*) {
    if (report_) report_("shown dialog");
  };
  dlgOk.OnClick = [this](TObject*) {
    if (report_) report_("clicked dlgOk");
    // Setting the modal result ends ShowModal in TTestForm, which then reports it as "dialog
    // result" and its number.
    SetModalResult(mrOk);
  };
  DoCreate();
}

TTestForm::TTestForm(TComponent* owner, TReport report)
    : TForm(owner), btnA(this, TestLayout::kBtnA), btnB(this, TestLayout::kBtnB),
      btnDialog(this, TestLayout::kBtnDialog), caption(this, TestLayout::kCaption), btnQuit(this, TestLayout::kBtnQuit),
      btnMin(this, TestLayout::kBtnMin), keys(this, TestLayout::kKeys), report_(std::move(report)) {
  const TRect b = TestLayout::kNormalBounds;
  SetBorderStyle(bsNone);
  SetCaption(TestLayout::kMainCaption);
  SetBounds(b.Left, b.Top, b.Width(), b.Height());
  SetColor(ColorOf(TestLayout::kFace));
  SetActiveControl(&keys);

  // Every box gets the generic handler first; the three assignments below replace it for btnQuit,
  // btnMin and btnDialog, so only btnA, btnB and caption keep it.
  for (TTestBox* box : {&btnA, &btnB, &btnDialog, &caption, &btnQuit, &btnMin})
    box->OnClick = [this, box](TObject*) { Say("clicked " + box->Name()); };
  btnQuit.OnClick = [this](TObject*) {
    Say("clicked btnQuit");
    Close();
  };
  btnMin.OnClick = [this](TObject*) {
    Say("clicked btnMin");
    SetWindowState(wsMinimized);
  };
  btnDialog.OnClick = [this](TObject*) {
    Say("clicked btnDialog");
    // The dialog lives only for this handler: ShowModal blocks until dlgOk sets the result, and
    // the dialog is destroyed at the closing brace. It shares report_, so its lines go to the same
    // output.
    TTestDialog dialog(this, report_);
    const int result = dialog.ShowModal();
    Say("dialog result " + std::to_string(result));
  };

  // The skinned window's move: the press point is kept, and each move puts the window so that
  // the point stays under the pointer.
  caption.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    moving_ = true;
    // x and y are relative to the caption, so adding the caption's position gives the press point
    // in form coordinates, e.g. a press at (5, 5) on a caption at (100, 0) keeps (105, 5).
    move_offset_ = {x + caption.Left(), y + caption.Top()};
  };
  caption.OnMouseMove = [this](TObject*, TShiftState, int, int) {
    if (!moving_ || WindowState() == wsMaximized) return;
    // The backend's cursor position is used instead of the event's x and y, which are relative to
    // a window that moves with each step.
    const TPoint p = Application->Backend().CursorPos();
    SetTop(p.Y - move_offset_.Y);
    SetLeft(p.X - move_offset_.X);
  };
  caption.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (!moving_) return;
    moving_ = false;
    Say("moved " + std::to_string(Left()) + " " + std::to_string(Top()));
  };

  // key is the key code, e.g. 65 for both a and A, while OnKeyPress gets the character, 97 or 65.
  keys.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { Say("key " + std::to_string(key)); };
  keys.OnKeyPress = [this](TObject*, uint32_t& ch) { Say("char " + std::to_string(ch)); };
  OnActivate = [this](TObject*) { Say("activate"); };
  OnClose = [this](TObject*, TCloseAction&) { Say("close"); };
  DoCreate();
}
