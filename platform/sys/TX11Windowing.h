#pragma once
#include <optional>

#include "platform/sys/IWindowing.h"
#include "platform/sys/TWindowManagerModel.h"
#include "platform/sys/TXConnection.h"
#include "platform/sys/TXWindowManagerFeed.h"

// Foreground and work area from a window manager's EWMH properties where one runs and keeps them,
// else from the X input focus and the screen.
//
// The on-screen keyboard asks for the foreground many times a second, so what the window manager
// announces is kept, in the model the backends keep too: the connection watches the root window's
// properties and the manager's check window, and the answer is read anew from the server only
// after an event has said it changed. With a manager that keeps the active window, an unchanged
// foreground costs no round trip; without one, the one that asks for the input focus (which
// announces its moves to nobody). The watch starts with the first question about the foreground,
// the manager or the work area, and its events are read only at the next question: it suits a
// caller that asks all the time, as the keyboard's guard does. The pointer alone starts no watch.
class TX11Windowing : public IWindowing {
public:
  TX11Windowing();
  HWND GetForegroundWindow() override;
  void SetForegroundWindow(HWND window) override;
  TPoint GetCursorPos() override;
  TRect WorkArea() override;
  bool WindowManagerRuns() override;

private:
  // The connection's display with the root watched and the feed ready, or null without a display.
  Display* Watched();
  // The model, with the manager read if an event made it unknown (needs Watched first).
  const TWindowManagerModel& Manager();

  TXConnection connection_;
  std::optional<TXWindowManagerFeed> feed_;
  TWindowManagerModel model_;
};
