#pragma once
#include <optional>

#include "platform/sys/IWindowing.h"
#include "platform/sys/TXConnection.h"

// Foreground and work area from a window manager's EWMH properties where one runs and keeps them,
// else from the X input focus and the screen.
//
// The on-screen keyboard asks for the foreground many times a second, so what the window manager
// announces is kept: the connection watches the root window's properties and the manager's check
// window, and the answer is read anew from the server only after an event has said it changed.
// With a manager that keeps the active window, an unchanged foreground costs no round trip; without
// one, the one that asks for the input focus (which announces its moves to nobody). The watch
// starts with the first question about the foreground, the manager or the work area, and its
// events are read only at the next question: it suits a caller that asks all the time, as the
// keyboard's guard does. The pointer alone starts no watch.
class TX11Windowing : public IWindowing {
public:
  TX11Windowing();
  HWND GetForegroundWindow() override;
  void SetForegroundWindow(HWND window) override;
  TPoint GetCursorPos() override;
  TRect WorkArea() override;
  bool WindowManagerRuns() override;

private:
  // What the server said last; read again once an event has made it unknown (empty).
  struct TManager {
    unsigned long Check = 0; // the manager's check window, 0 when none runs
    bool KeepsActiveWindow = false;
  };

  void Observe(const XEvent& event);
  // Whether a window manager runs that announces the active window.
  bool ManagerKeepsActiveWindow(Display* display);
  const TManager& Manager(Display* display);

  TXConnection connection_;
  std::optional<TManager> manager_;
  bool watching_root_ = false;
  std::optional<unsigned long> active_; // the active window the manager announced last

  unsigned long last_focus_ = 0;
  HWND last_top_level_ = 0;
};
