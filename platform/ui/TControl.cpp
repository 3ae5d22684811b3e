/*
 * Gives every control its common behaviour. A control joins its parent's list when built and
 * leaves it when destroyed. Bounds, visibility, colour and text changes only add rectangles, in
 * form coordinates, to the form's dirty area; drawing waits for the form's paint. A font change
 * made on the control clears ParentFont and is pushed down to its children, each copying it only
 * if it still follows its parent. Coordinates convert by summing offsets up the parent chain.
 * Clicks come from a press and release pair, and the helpers at the end read "&" accelerators from
 * captions.
 */
#include "platform/ui/TControl.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TWinControl.h"

TControl::TControl(TWinControl* parent) : TControl(parent, parent) {}

TControl::TControl(TComponent* owner, TWinControl* parent) : TComponent(owner), parent_(parent) {
  font_.OnChange = [this] {
    // A font set on the control itself stops following the parent's.
    if (!in_font_change_) parent_font_ = false;
    CMFontChanged();
    // Each child's own OnChange repeats this, so the change reaches every level below.
    if (auto* w = dynamic_cast<TWinControl*>(this))
      for (TControl* c : w->Controls()) c->ParentFontChanged();
  };
  if (parent_) {
    parent_->InsertControl(this);
    // Taken after insertion, so the control starts with its parent's font.
    ParentFontChanged();
  }
}

TControl::~TControl() {
  TForm* form = ParentForm();
  // Skipped while the form itself is being torn down; otherwise the form forgets the control and
  // repaints the area it covered.
  if (form && form != this && !form->destroying_) {
    form->ForgetControl(this, true);
    Invalidate();
  }
  if (parent_) parent_->RemoveControl(this);
}

TForm* TControl::ParentForm() const { return parent_ ? parent_->ParentForm() : nullptr; }

bool TControl::IsLoading() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (c->ComponentState() & csLoading) return true;
  return false;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0: SetBounds(5, 5, -10, 20) stores width 0.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool sized = width != width_ || height != height_;
  // Invalidated before and after the change, so both the old and the new area repaint.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  BoundsChanged();
  // The aligning_ check stops recursion when Realign itself sets the bounds of aligned children.
  if (parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
  // A move alone raises no Resize, and nothing is raised while loading.
  if (sized && !IsLoading()) Resize();
}

TPoint TControl::ClientToForm(TPoint p) const {
  // Stops at the control with no parent, so the form's own position is not added. A control at
  // (10,20) in a panel at (5,5) maps (0,0) to (15,25).
  for (const TControl* c = this; c->parent_; c = c->parent_) {
    p.X += c->left_;
    p.Y += c->top_;
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint p) const {
  const TControl* top = this;
  while (top->parent_) top = top->parent_;
  p = ClientToForm(p);
  // The top-level control's left and top are taken as its screen position.
  return {p.X + top->left_, p.Y + top->top_};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint origin = ClientToScreen({0, 0});
  return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // Invalidate does nothing unless Showing, so hiding invalidates before the flag clears and
  // showing after it is set.
  if (!visible) Invalidate();
  visible_ = visible;
  if (visible) Invalidate();
  if (!visible)
    if (TForm* form = ParentForm(); form && form != this) form->ForgetControl(this, false);
  CMVisibleChanged();
  if (parent_ && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled)
    if (TForm* form = ParentForm(); form && form != this) form->ForgetControl(this, false);
  CMEnabledChanged();
}

void TControl::SetCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  CMTextChanged();
}

void TControl::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  Invalidate();
}

void TControl::SetParentFont(bool v) {
  if (parent_font_ == v) return;
  parent_font_ = v;
  // Turning ParentFont off keeps the current font.
  if (v) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parent_font_ || !parent_) return;
  in_font_change_ = true;
  font_.Assign(parent_->Font());
  in_font_change_ = false;
}

void TControl::Invalidate() {
  if (!Showing()) return;
  TForm* form = ParentForm();
  if (!form) return;
  TPoint p = ClientToForm({0, 0});
  form->InvalidateRect(Bounds(p.X, p.Y, width_, height_));
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Update() {
  TForm* form = ParentForm();
  if (form && form->Visible() && form->HasDirty()) form->PaintNow();
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  auto it = std::find(list.begin(), list.end(), this);
  // The end of controls_ is the top; a control already there, or not in the list, is left alone.
  if (it == list.end() || it + 1 == list.end()) return;
  list.erase(it);
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end() || it == list.begin()) return;
  list.erase(it);
  list.insert(list.begin(), this);
  Invalidate();
}

void TControl::PointerDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft) {
    const bool isDouble = shift & ssDouble;
    // A single left press arms a click only when csClickEvents is set; a double press disarms it.
    clicking_ = !isDouble && (style_ & csClickEvents);
    if (isDouble) DblClick();
  }
  MouseDown(button, shift, x, y);
}

void TControl::PointerUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::mbLeft && clicking_) {
    clicking_ = false;
    // The release point is in client coordinates; one outside the bounds ends the press without
    // Click.
    if (ClientRect().Contains(x, y)) Click();
  }
  MouseUp(button, shift, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

namespace {

// Only ASCII letters fold, so other letters must match exactly.
uint32_t FoldCase(uint32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

} // namespace

uint32_t AcceleratorChar(const std::string& caption) {
  // A trailing "&" has no character after it and is ignored. In "Save && &Quit" the pair is
  // skipped and the result is 'Q'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // Decodes the whole UTF-8 character, so an accelerator can be a non-ASCII letter.
    return utf8::Decode(caption, i + 1).CodePoint;
  }
  return 0;
}

bool IsAccel(uint32_t charCode, const std::string& caption) {
  const uint32_t accel = AcceleratorChar(caption);
  // A caption without an accelerator never matches, whatever character is typed.
  return accel != 0 && FoldCase(accel) == FoldCase(charCode);
}
