/*
 * Turns a form's pointer and key messages into calls on its controls. For the pointer it
 * hit-tests, captures on a press over a csCaptureMouse control, focuses pressed tab stops, detects
 * double clicks, remembers the pressed control so a press that slides away is cancelled, and sends
 * enter and leave through mouse_control_. Keys go to the focused control, or to the form when none
 * can take them; KeyPreview lets the form see them first, and zeroing the key stops them there.
 * Keys the control does not want become dialog keys (Tab, Enter, Escape), and characters with Alt
 * or unwanted characters go to CMDialogChar. Forget and CancelPointer drop these references when
 * controls go away or input must stop.
 */
#include "platform/ui/TFormInput.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

namespace {

bool IsUnder(const TControl* c, const TControl* ancestor) {
  for (; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

// wParam carries buttons, Shift and Ctrl; Alt is added from the application's keyboard state.
TShiftState MouseShift(uintptr_t keys) {
  TShiftState s = 0;
  if (keys & MK_LBUTTON) s |= ssLeft;
  if (keys & MK_RBUTTON) s |= ssRight;
  if (keys & MK_MBUTTON) s |= ssMiddle;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  return s;
}

// Limits for a double click: a gap in msg.time units, and a distance in form pixels on each axis.
constexpr uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

} // namespace

void TFormInput::MouseMessage(const TMsg& msg) {
  const TPoint p{GetXLParam(msg.lParam), GetYLParam(msg.lParam)};
  TShiftState shift = MouseShift(msg.wParam);
  if (Application) shift |= Application->KeyboardState() & ssAlt;
  // Only points inside the client area are hit-tested.
  TControl* hit = form_.ClientRect().Contains(p.X, p.Y) ? form_.ControlAtPos(p) : nullptr;
  // While a button is held on a capturing control, everything goes to it, wherever the pointer is.
  TControl* target = capture_ ? capture_ : hit;
  if (!target) {
    SetMouseControl(nullptr);
    return;
  }
  // Coordinates handed on are relative to the target, which under capture may lie outside it.
  const TPoint origin = target->ClientToForm({0, 0});
  const int x = p.X - origin.X, y = p.Y - origin.Y;

  // Double-click messages count as plain presses; double clicks are detected below from time and
  // place.
  TMouseButton button = TMouseButton::mbLeft;
  bool down = false, up = false;
  switch (msg.message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: down = true; break;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
    down = true;
    button = TMouseButton::mbRight;
    break;
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
    down = true;
    button = TMouseButton::mbMiddle;
    break;
  case WM_LBUTTONUP: up = true; break;
  case WM_RBUTTONUP:
    up = true;
    button = TMouseButton::mbRight;
    break;
  case WM_MBUTTONUP:
    up = true;
    button = TMouseButton::mbMiddle;
    break;
  default: break;
  }

  if (down) {
    // A capture is taken only when none is held, so a second button pressed during a drag keeps
    // the first target.
    if (!capture_ && (target->ControlStyle() & csCaptureMouse)) {
      capture_ = target;
      if (form_.Window()) form_.Window()->SetPointerCapture(true);
    }
    // A press focuses the control it lands on when that control is a focusable tab stop other than
    // the form.
    if (auto* w = dynamic_cast<TWinControl*>(target); w && w != &form_ && w->TabStop() && w->CanFocus())
      form_.SetActiveControl(w);
    if (button == TMouseButton::mbLeft) {
      // A double click is the second press close in time and place on the same control.
      const bool isDouble = target == last_press_control_ && msg.time - last_press_time_ <= kDoubleClickTime &&
                            std::abs(p.X - last_press_pos_.X) <= kDoubleClickDistance &&
                            std::abs(p.Y - last_press_pos_.Y) <= kDoubleClickDistance;
      // Example: a press at (10,10), then one at (13,12) on the same control within the time
      // limit, is a double. The record is then cleared, so a third quick press starts over instead
      // of making a second double.
      last_press_control_ = isDouble ? nullptr : target;
      last_press_time_ = msg.time;
      last_press_pos_ = p;
      // A new left press on another control cancels the earlier one.
      if (pressed_ && pressed_ != target) EndPress();
      pressed_ = target;
      if (isDouble && (target->ControlStyle() & csDoubleClicks)) shift |= ssDouble;
    }
    target->PointerDown(button, shift, x, y);
  } else if (up) {
    // The capture ends only when the message shows no button still held.
    if (capture_ && !(msg.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
    // A press that began on another control (one that does not capture) ends without a click.
    if (button == TMouseButton::mbLeft && pressed_ != target) EndPress();
    if (button == TMouseButton::mbLeft) pressed_ = nullptr;
    target->PointerUp(button, shift, x, y);
  } else {
    target->MouseMove(shift, x, y);
  }
  // The control under the pointer is found by the hit test, capture or not, so sliding off a
  // pressed control tells it that the pointer left.
  SetMouseControl(hit);
}

void TFormInput::EndPress() {
  // Cleared before CancelPress runs, so a reentrant call from that handler finds nothing to
  // cancel.
  TControl* pressed = pressed_;
  pressed_ = nullptr;
  if (pressed) pressed->CancelPress();
}

void TFormInput::ReleaseCapture() {
  if (!capture_) return;
  capture_ = nullptr;
  if (form_.Window()) form_.Window()->SetPointerCapture(false);
}

void TFormInput::CancelPointer() {
  ReleaseCapture();
  EndPress();
  last_press_control_ = nullptr;
  SetMouseControl(nullptr);
}

void TFormInput::Forget(TControl* c, bool destroyed) {
  if (IsUnder(capture_, c)) ReleaseCapture();
  // A destroyed control only loses the reference; a live one gets CancelPress.
  if (IsUnder(pressed_, c)) {
    if (destroyed)
      pressed_ = nullptr;
    else
      EndPress();
  }
  if (IsUnder(last_press_control_, c)) last_press_control_ = nullptr;
  if (IsUnder(mouse_control_, c)) {
    TControl* m = mouse_control_;
    mouse_control_ = nullptr;
    // A destroyed control gets no leave notification.
    if (!destroyed) m->CMMouseLeave();
  }
}

void TFormInput::SetMouseControl(TControl* c) {
  if (c == mouse_control_) return;
  TControl* old = mouse_control_;
  mouse_control_ = c;
  if (old) old->CMMouseLeave();
  // Rechecked because the leave handler may already have moved mouse_control_. The cursor is that
  // of the nearest control, walking up, whose cursor is not crDefault.
  if (c && c == mouse_control_) {
    c->CMMouseEnter();
    if (form_.Window()) {
      TCursor cursor = crDefault;
      for (const TControl* p = c; p && cursor == crDefault; p = p->Parent()) cursor = p->Cursor();
      form_.Window()->SetCursor(cursor);
    }
  }
}

void TFormInput::KeyMessage(const TMsg& msg) {
  const TShiftState shift = Application ? Application->KeyboardState() : 0;
  TWinControl* active = form_.ActiveControl();
  // An active control that cannot take focus (hidden or disabled) gives the keys to the form
  // instead.
  TWinControl* focused = active && active->CanFocus() ? active : nullptr;
  TWinControl* target = focused ? focused : &form_;
  const bool preview = form_.KeyPreview() && target != &form_;
  switch (msg.message) {
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    uint16_t key = uint16_t(msg.wParam);
    if (preview) {
      form_.KeyDown(key, shift);
      if (!key) return;
    }
    target->KeyDown(key, shift);
    if (!key) return;
    // A focused TEdit wants the arrow keys, so they never become dialog keys, while Tab still goes
    // to DialogKey and moves the focus.
    if (!focused || !focused->WantsKey(key)) DialogKey(key, shift);
    break;
  }
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    uint16_t key = uint16_t(msg.wParam);
    if (preview) {
      form_.KeyUp(key, shift);
      if (!key) return;
    }
    target->KeyUp(key, shift);
    break;
  }
  case WM_CHAR: {
    uint32_t ch = uint32_t(msg.wParam);
    // A character typed with Alt is a system character: it picks an accelerator and is never
    // text, so an edit with the focus does not take it.
    if ((shift & ssAlt) && ch >= 0x20) {
      form_.CMDialogChar(ch);
      break;
    }
    if (preview) {
      form_.KeyPress(ch);
      if (!ch) return;
    }
    target->KeyPress(ch);
    if (!ch) return;
    // Control characters (Enter, Escape, Tab, Backspace) came as dialog keys already.
    if (ch < 0x20) return;
    if ((shift & ssAlt) || !focused || !focused->WantsChars()) form_.CMDialogChar(ch);
    break;
  }
  default: break;
  }
}

bool TFormInput::DialogKey(uint16_t key, TShiftState shift) {
  // Any Alt or Ctrl combination is never a dialog key.
  if (shift & (ssAlt | ssCtrl)) return false;
  switch (key) {
  case VK_TAB: SelectNext(!(shift & ssShift)); return true;
  case VK_RETURN:
  case VK_ESCAPE: {
    // The default (or cancel) button: the first one in the tree that can take a click.
    const bool enter = key == VK_RETURN;
    TControl* found = nullptr;
    // Depth-first in Controls order, stopping at the first match; a hidden or disabled control is
    // skipped together with its children.
    std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
      for (TControl* c : w->Controls()) {
        if (found) return;
        if (!c->Visible() || !c->Enabled()) continue;
        if (enter ? c->IsDefault() : c->IsCancel()) {
          found = c;
          return;
        }
        if (auto* child = dynamic_cast<TWinControl*>(c)) walk(child);
      }
    };
    walk(&form_);
    if (!found) return false;
    found->Click();
    return true;
  }
  default: return false;
  }
}

void TFormInput::SelectNext(bool forward) {
  std::vector<TWinControl*> list;
  form_.GetTabOrderList(list);
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), form_.ActiveControl());
  size_t i;
  // The order wraps around: with three controls, forward from index 2 gives 0 and backward from 0
  // gives 2; with no active control in the list, forward starts at the first and backward at the
  // last.
  if (it == list.end())
    i = forward ? 0 : list.size() - 1;
  else
    i = (size_t(it - list.begin()) + (forward ? 1 : list.size() - 1)) % list.size();
  form_.SetActiveControl(list[i]);
}
