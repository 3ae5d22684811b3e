#pragma once
#include <cstdint>

#include "platform/ui/Messages.h"

class TControl;
class TForm;

// A form's pointer and key dispatch: the hit test, pointer capture while a button is held, the
// leave notification, double clicks told from the presses' times, keys to the focused control,
// tab order and dialog keys. It only routes: a control decides for itself when it is clicked.
class TFormInput {
public:
  explicit TFormInput(TForm& form) : form_(form) {}
  TFormInput(const TFormInput&) = delete;
  TFormInput& operator=(const TFormInput&) = delete;

  void MouseMessage(const TMsg& msg);
  void MouseLeft() { SetMouseControl(nullptr); }
  void KeyMessage(const TMsg& msg);
  void SelectNext(bool forward);

  TControl* Capture() const { return capture_; }
  TControl* MouseControl() const { return mouse_control_; }
  void ReleaseCapture();
  // The window no longer gets the pointer (hidden or disabled): a press in progress is over and
  // the pointer has left.
  void CancelPointer();
  // A control is going away, or can no longer take input: drop every reference to it and to the
  // controls below it.
  void Forget(TControl* c, bool destroyed);

private:
  bool DialogKey(uint16_t key, TShiftState shift);
  void SetMouseControl(TControl* c);
  void EndPress();

  TForm& form_;
  TControl* capture_ = nullptr;
  TControl* mouse_control_ = nullptr;
  // The control that took the last left press and has not yet had its release.
  TControl* pressed_ = nullptr;
  uint32_t last_press_time_ = 0;
  TPoint last_press_pos_{};
  TControl* last_press_control_ = nullptr;
};
