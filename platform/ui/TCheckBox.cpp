/*
 * Draws and drives a check box: a sunken square centred vertically at the left, a tick set pixel
 * by pixel when checked, and the caption beside it. Click toggles through SetChecked, which raises
 * the base Click, and so OnClick, only when the state really changes.
 */
#include "platform/ui/TCheckBox.h"

#include "platform/ui/ControlPaint.h"

namespace {
constexpr int kBox = 13;
constexpr int kGap = 4;
// The classic tick: a column of three pixels at each of these offsets from the top of the mark.
constexpr int kTickTop[7] = {2, 3, 4, 3, 2, 1, 0};
} // namespace

TCheckBox::TCheckBox(TWinControl* parent) : TButtonControl(parent) { SetBounds(0, 0, 97, 17); }

void TCheckBox::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  Invalidate();
  // Names the base explicitly because this class's own Click calls SetChecked and would recurse.
  TButtonControl::Click();
}

void TCheckBox::Click() { SetChecked(!checked_); }

// With the default height 17, the top is (17 - 13) / 2 = 2.
TRect TCheckBox::BoxRect() const { return Bounds(0, (Height() - kBox) / 2, kBox, kBox); }

int TCheckBox::CMDialogChar(uint32_t charCode) {
  if (!IsAccel(charCode, Caption()) || !CanFocus()) return 0;
  SetFocus();
  // The accelerator counts as taken even if the focus did not arrive, but then nothing toggles.
  if (Focused()) Click();
  return 1;
}

void TCheckBox::PaintWindow(TCanvas& canvas) {
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect(ClientRect());

  TRect box = BoxRect();
  DrawSunkenEdge(canvas, box);
  // The box is grey while disabled or while held pushed in.
  canvas.Brush.Color = Enabled() && !Down() ? clWindow : clBtnFace;
  canvas.FillRect(box);
  if (checked_) {
    TColor mark = ColorToRGB(Enabled() ? clWindowText : clGrayText);
    int left = box.Left + 1, top = box.Top + 1;
    // Seven columns of three pixels, one pixel inside the edge; column 0 covers rows top+2 to
    // top+4.
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 3; ++j) canvas.SetPixel(left + i, top + kTickTop[i] + j, mark);
  }

  if (Caption().empty()) return;
  canvas.Font = Font();
  TRect text{0, 0, 0, 0};
  // DT_CALCRECT only measures the caption into text; nothing is drawn.
  canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_CALCRECT);
  TRect place = Bounds(kBox + kGap, (Height() - text.Height()) / 2, text.Width(), text.Height());
  if (Enabled())
    DrawPlainText(canvas, Caption(), place, DT_SINGLELINE, Font().Color());
  else
    DrawDisabledText(canvas, Caption(), place, DT_SINGLELINE);
  if (Focused()) DrawFocusRect(canvas, {place.Left - 1, place.Top - 1, place.Right + 1, place.Bottom + 1});
}
