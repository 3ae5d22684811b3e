/*
 * Joins a tree of controls to one backend window. HandleNeeded creates the window lazily and
 * copies in border, icons, stay-on-top, bounds, enabled state and input purpose; after that each
 * setter forwards its change only when the window exists. Showing runs CMVisibleChanged, which
 * places the form, raises OnShow, picks the first focus and shows the window. WndProc takes the
 * backend's messages: pointer and key input go to the TFormInput member, and moves, sizes and
 * activation go to the Window* methods, where from_window_ stops a change from being sent back.
 * Painting gathers dirty_ rectangles, and PaintNow paints them into back_buffer_ and presents
 * them.
 */
#include "platform/ui/TForm.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "platform/TScopeGuard.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TModalLoop.h"

namespace {

// True when c is ancestor itself or lies below it through Parent links; a null c gives false.
bool IsUnder(const TControl* c, const TControl* ancestor) {
  for (; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

// Example: area 0,0 1920x1080 and a 400x300 form give left 760, top 390; a form larger than the
// area gets a negative offset.
TRect Centered(const TRect& area, int width, int height) {
  return Bounds(area.Left + (area.Width() - width) / 2, area.Top + (area.Height() - height) / 2, width, height);
}

} // namespace

// A form has no parent, starts hidden and is registered with the application when one exists.
TForm::TForm(TComponent* owner) : TWinControl(owner, nullptr) {
  visible_ = false;
  if (Application) Application->AddForm(this);
}

TForm::~TForm() {
  destroying_ = true;
  if (Application) Application->RemoveForm(this);
  // Released here rather than left to member destruction, which would destroy the window after
  // every member declared later, the input dispatch among them.
  window_.reset();
}

void TForm::DoCreate() {
  // The tree is aligned before OnCreate runs, so the handler sees children at their laid-out
  // bounds.
  Realign();
  if (OnCreate) OnCreate(this);
}

HWND TForm::Handle() const { return window_ ? window_->Handle() : 0; }

void TForm::HandleNeeded() {
  if (window_) return;
  if (!Application) throw std::logic_error("a form needs an application for its window");
  // Without an application this throws std::logic_error. Only bsSizeable and bsSizeToolWin frames
  // are resizable; InputPurposeChanged comes last because it does nothing until window_ exists.
  window_ = Application->Backend().CreateWindow(*this);
  window_->SetCaption(Caption());
  window_->SetDecorated(border_style_ != bsNone, border_style_ == bsSizeable || border_style_ == bsSizeToolWin);
  window_->SetBorderIcons(border_icons_);
  window_->SetStayOnTop(form_style_ == fsStayOnTop);
  window_->SetBounds(BoundsRect());
  window_->SetEnabled(window_enabled_);
  InputPurposeChanged();
}

void TForm::RaiseWindow() {
  if (window_ && Visible()) window_->Raise();
}

void TForm::DragMove() {
  if (!window_ || !Visible()) return;
  // The pointer belongs to the move until the button is released.
  input_.CancelPointer();
  window_->DragMove();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // A size change that OnCanResize refuses keeps the old size, yet the move still happens.
  if ((width != Width() || height != Height()) && !CanResize(width, height)) {
    width = Width();
    height = Height();
  }
  const TRect before = BoundsRect();
  TWinControl::SetBounds(left, top, width, height);
  // The window is told only of a real change that did not come from the window itself.
  if (window_ && !from_window_ && BoundsRect() != before) window_->SetBounds(BoundsRect());
}

bool TForm::CanResize(int& width, int& height) {
  bool resize = true;
  // The handler may change width and height through the references as well as refuse.
  if (OnCanResize) OnCanResize(this, width, height, resize);
  return resize;
}

void TForm::SetBorderStyle(TBorderStyle s) {
  if (border_style_ == s) return;
  border_style_ = s;
  if (window_) window_->SetDecorated(s != bsNone, s == bsSizeable || s == bsSizeToolWin);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (border_icons_ == icons) return;
  border_icons_ = icons;
  if (window_) window_->SetBorderIcons(icons);
}

void TForm::SetFormStyle(TFormStyle s) {
  if (form_style_ == s) return;
  form_style_ = s;
  if (window_) window_->SetStayOnTop(s == fsStayOnTop);
}

void TForm::SetWindowState(TWindowState s) {
  if (window_state_ == s) return;
  window_state_ = s;
  // A hidden form only records the state; CMVisibleChanged applies it when the form is shown.
  if (window_ && Visible()) ApplyWindowState();
}

// A maximised form without a border covers the whole screen, as a borderless maximised window
// does on the desktop; one with a border fills the work area.
void TForm::ApplyWindowState() {
  IBackend& backend = Application->Backend();
  switch (window_state_) {
  case wsMaximized:
    // The window first, so it keeps its normal place for a later restore.
    if (border_style_ == bsNone) {
      window_->SetFullScreen(true);
      const TRect r = backend.ScreenRect();
      SetBounds(r.Left, r.Top, r.Width(), r.Height());
    } else {
      window_->Maximize();
      const TRect r = backend.WorkArea();
      SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    break;
  case wsMinimized: window_->Minimize(); break;
  case wsNormal:
    window_->SetFullScreen(false);
    window_->Restore();
    break;
  }
}

void TForm::PlaceWindow() {
  IBackend& backend = Application->Backend();
  TRect area;
  // poDesigned and poDefault keep the form's own bounds.
  switch (position_) {
  case poScreenCenter:
  case poDesktopCenter: area = backend.ScreenRect(); break;
  case poMainFormCenter:
  case poOwnerFormCenter: {
    // The owner form, else the main form. Centring falls back to the screen when that form is this
    // one, is hidden, or there is none.
    TForm* around = position_ == poOwnerFormCenter ? dynamic_cast<TForm*>(Owner()) : nullptr;
    if (!around) around = Application->MainForm();
    area = around && around != this && around->Visible() ? around->BoundsRect() : backend.ScreenRect();
    break;
  }
  default: return;
  }
  const TRect r = Centered(area, Width(), Height());
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TForm::Show() {
  // Showing an already visible form only activates its window.
  if (Visible()) {
    if (window_) window_->Activate();
    return;
  }
  SetVisible(true);
}

void TForm::Hide() { SetVisible(false); }

void TForm::CMVisibleChanged() {
  TWinControl::CMVisibleChanged();
  if (Visible()) {
    // The window exists before OnShow runs, and placing only applies in the normal state, since a
    // maximised or minimised form gets its bounds from ApplyWindowState.
    HandleNeeded();
    if (window_state_ == wsNormal) PlaceWindow();
    if (OnShow) OnShow(this);
    if (!active_control_) SelectFirst();
    // OnShow may have hidden the form again.
    if (!Visible()) return;
    // Bounds, then state, then visibility, so the window appears at its final place; the full
    // client area is then invalidated for the first paint.
    window_->SetBounds(BoundsRect());
    if (window_state_ != wsNormal) ApplyWindowState();
    window_->SetVisible(true);
    InvalidateRect(ClientRect());
  } else {
    // A press or capture in progress ends before the window hides, so no control is left pressed.
    input_.CancelPointer();
    if (window_) window_->SetVisible(false);
    if (OnHide) OnHide(this);
  }
}

void TForm::CMTextChanged() {
  TWinControl::CMTextChanged();
  if (window_) window_->SetCaption(Caption());
}

void TForm::Close() {
  // A modal form only records mrCancel; neither OnCloseQuery nor OnClose runs here.
  if (modal_) {
    modal_result_ = mrCancel;
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // Every action other than caNone and caMinimize hides the form, and hiding the main form this
  // way ends the program.
  if (action == caMinimize) {
    SetWindowState(wsMinimized);
    return;
  }
  Hide();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

int TForm::ShowModal() { return TModalLoop(*this).Run(); }

void TForm::SetWindowEnabled(bool enabled) {
  if (window_enabled_ == enabled) return;
  window_enabled_ = enabled;
  if (window_) window_->SetEnabled(enabled);
  // The pointer now belongs to another window: a press in progress here is over.
  if (!enabled) input_.CancelPointer();
}

TForm* TForm::OwnerForm() const {
  TForm* owner = dynamic_cast<TForm*>(Owner());
  if (!owner && Application) owner = Application->MainForm();
  // Null rather than itself, so the main form has no owner form.
  return owner == this ? nullptr : owner;
}

void TForm::SetActiveControl(TWinControl* c) {
  if (c == this) c = nullptr;
  if (c == active_control_) return;
  TWinControl* old = active_control_;
  active_control_ = c;
  if (old) {
    // DoExit runs after active_control_ already points at the new control, so while it runs the
    // old control is no longer active.
    try {
      old->DoExit();
    } catch (...) {
      // The control refused to let the focus go (an incomplete masked entry): it keeps it, and
      // the one it was to go to never had it.
      active_control_ = old;
      throw;
    }
    old->Invalidate();
  }
  // The recheck skips DoEnter when DoExit moved the focus elsewhere meanwhile.
  if (c && c == active_control_) {
    c->DoEnter();
    c->Invalidate();
  }
  InputPurposeChanged();
}

void TForm::InputPurposeChanged() {
  if (!window_) return;
  TWinControl* c = active_control_;
  if (!c) {
    window_->SetInputPurpose(TInputPurpose::None, {});
    return;
  }
  // The rectangle passed to the window is the control's bounds in form coordinates.
  const TPoint origin = c->ClientToForm({0, 0});
  window_->SetInputPurpose(c->InputPurpose(), Bounds(origin.X, origin.Y, c->Width(), c->Height()));
}

void TForm::SelectFirst() {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (!list.empty()) SetActiveControl(list.front());
}

void TForm::ForgetControl(TControl* c, bool destroyed) {
  input_.Forget(c, destroyed);
  // A destroyed control is only unlinked, so no DoExit runs on it; one that lives on leaves
  // through SetActiveControl and gets DoExit.
  if (IsUnder(active_control_, c)) {
    if (destroyed)
      active_control_ = nullptr;
    else
      SetActiveControl(nullptr);
  }
}

void TForm::WindowMoved(int left, int top) {
  // The base SetBounds bypasses CanResize, and from_window_ keeps the move from being sent back to
  // the window.
  from_window_ = true;
  TWinControl::SetBounds(left, top, Width(), Height());
  from_window_ = false;
}

void TForm::WindowResized(int width, int height) {
  if (width == Width() && height == Height()) return;
  int w = width, h = height;
  // A refused size puts the window back to the form's bounds. An adjusted size is applied and then
  // sent back: a report of 500x400 clamped to 480x400 leaves the form and the window at 480.
  if (!CanResize(w, h)) {
    if (window_) window_->SetBounds(BoundsRect());
    return;
  }
  from_window_ = true;
  TWinControl::SetBounds(Left(), Top(), w, h);
  from_window_ = false;
  if (window_ && (w != width || h != height)) window_->SetBounds(BoundsRect());
}

void TForm::WindowStateChanged(TWindowState s) { window_state_ = s; }

void TForm::WindowActivated(bool active) {
  // Repeated reports of the same state raise no event.
  if (active_ == active) return;
  active_ = active;
  if (active) {
    if (OnActivate) OnActivate(this);
  } else {
    if (OnDeactivate) OnDeactivate(this);
  }
}

void TForm::WndProc(TMsg& msg) {
  switch (msg.message) {
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONUP:
  case WM_MBUTTONDBLCLK:
    // Pointer and key input reach the controls only while the window is enabled and the form
    // visible; leave, close, move and size still pass.
    if (window_enabled_ && Visible()) input_.MouseMessage(msg);
    break;
  case WM_MOUSELEAVE: input_.MouseLeft(); break;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP:
  case WM_CHAR:
    if (window_enabled_ && Visible()) input_.KeyMessage(msg);
    break;
  case WM_CLOSE: Close(); break;
  case WM_MOVE: WindowMoved(GetXLParam(msg.lParam), GetYLParam(msg.lParam)); break;
  case WM_SIZE:
    // Minimising changes only the state, so the form keeps its last client size; other sizes carry
    // the width in the low word and the height in the high word.
    if (msg.wParam == SIZE_MINIMIZED) {
      WindowStateChanged(wsMinimized);
    } else {
      WindowResized(int(msg.lParam & 0xFFFF), int((msg.lParam >> 16) & 0xFFFF));
      WindowStateChanged(msg.wParam == SIZE_MAXIMIZED ? wsMaximized : wsNormal);
    }
    break;
  case WM_ACTIVATE: WindowActivated((msg.wParam & 0xFFFF) != WA_INACTIVE); break;
  default: break;
  }
}

void TForm::InvalidateRect(const TRect& rect) {
  const TRect r = rect.Intersect(ClientRect());
  if (r.IsEmpty()) return;
  // A repaint is requested only when the dirty area goes from empty to not empty, so many
  // invalidations before a paint make one request.
  const bool wasClean = dirty_.IsEmpty();
  dirty_ = dirty_.Union(r);
  if (wasClean && window_ && Visible()) window_->RequestPaint();
}

void TForm::PaintNow() {
  // A paint started while painting, or on a form with no area, does nothing.
  if (in_paint_ || Width() <= 0 || Height() <= 0) return;
  if (back_buffer_.Width() != Width() || back_buffer_.Height() != Height()) {
    back_buffer_.SetSize(Width(), Height());
    // A resized back buffer has no valid pixels, so the whole client area is repainted.
    dirty_ = ClientRect();
  }
  if (dirty_.IsEmpty()) return;
  // What is invalidated while painting (a control that changes its size in its paint) is kept
  // for the next paint.
  const TRect clip = dirty_;
  dirty_ = {};
  {
    in_paint_ = true;
    // The guard clears in_paint_ even if a control's paint throws.
    const TScopeGuard painted([this] { in_paint_ = false; });
    TCanvas canvas(back_buffer_);
    canvas.SetOrigin({0, 0});
    canvas.SetClipRect(clip);
    canvas.Font = Font();
    PaintTo(canvas);
  }
  if (window_ && Visible()) window_->Present(clip);
}

const TBitmap& TForm::Snapshot() {
  // Marks everything dirty first, so the returned buffer is fully repainted whatever was pending.
  dirty_ = ClientRect();
  PaintNow();
  return back_buffer_;
}

void TForm::PaintWindow(TCanvas& canvas) { TWinControl::PaintWindow(canvas); }
