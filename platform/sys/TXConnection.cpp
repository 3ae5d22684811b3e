#include "platform/sys/TXConnection.h"

#include <X11/Xlib.h>

#include <utility>

namespace {

Display* gTrapDisplay = nullptr;
bool gTrapFailed = false;
XErrorHandler gPreviousHandler = nullptr;

int TrapHandler(Display* display, XErrorEvent* error) {
  if (display == gTrapDisplay) {
    gTrapFailed = true;
    return 0;
  }
  return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

// Waits until the server has handled every request sent so far, unless it has already answered
// the last one: a round trip less for each trapped call that follows another.
void SyncUnlessHandled(Display* display) {
  if (XNextRequest(display) - 1 != LastKnownRequestProcessed(display)) XSync(display, False);
}

} // namespace

TXConnection::TXConnection(std::function<void(const XEvent&)> onEvent) : on_event_(std::move(onEvent)) {}

TXConnection::~TXConnection() {
  if (display_) XCloseDisplay(display_);
}

Display* TXConnection::Get() {
  if (!display_) display_ = XOpenDisplay(nullptr);
  if (!display_) return nullptr;
  // The server sends every client the news of a changed keyboard map, asked for or not; without
  // taking it in, keysyms would go on resolving to the old keycodes. XPending reads what the
  // socket holds and never waits for the server.
  while (XPending(display_) > 0) {
    XEvent ev;
    XNextEvent(display_, &ev);
    if (ev.type == MappingNotify) XRefreshKeyboardMapping(&ev.xmapping);
    if (on_event_) on_event_(ev);
  }
  return display_;
}

bool TXConnection::Trapped(const std::function<void(Display*)>& work) {
  Display* display = Get();
  if (!display) return false;
  SyncUnlessHandled(display);
  Display* outerDisplay = gTrapDisplay;
  bool outerFailed = gTrapFailed;
  gTrapDisplay = display;
  gTrapFailed = false;
  XErrorHandler previous = XSetErrorHandler(TrapHandler);
  if (previous != TrapHandler) gPreviousHandler = previous;
  work(display);
  SyncUnlessHandled(display);
  bool ok = !gTrapFailed;
  if (previous != TrapHandler) XSetErrorHandler(previous);
  gTrapDisplay = outerDisplay;
  gTrapFailed = outerFailed;
  return ok;
}
