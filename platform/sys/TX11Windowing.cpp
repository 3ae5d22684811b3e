#include "platform/sys/TX11Windowing.h"

#include <X11/Xlib.h>

TX11Windowing::TX11Windowing()
    : connection_([this](const XEvent& event) {
        if (!feed_) return;
        if (auto change = feed_->EventOf(event)) model_.Observe(*change);
      }) {}

Display* TX11Windowing::Watched() {
  Display* display = connection_.Get();
  if (display && !feed_) {
    // The root's properties are watched from the first question about the manager on, not from the
    // connection's start: a program that only asks for the pointer is sent no events it would not
    // read.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    feed_.emplace(display);
  }
  return display;
}

const TWindowManagerModel& TX11Windowing::Manager() {
  if (!model_.ManagerKnown()) {
    TWindowManagerModel::TAnnouncement announcement;
    connection_.Trapped([&](Display*) { announcement = feed_->ReadAnnouncement(); });
    model_.ManagerRead(announcement);
  }
  return model_;
}

bool TX11Windowing::WindowManagerRuns() {
  Display* display = Watched();
  return display && Manager().ManagerRuns();
}

HWND TX11Windowing::GetForegroundWindow() {
  Display* display = Watched();
  if (!display) return 0;
  Window root = DefaultRootWindow(display);
  if (Manager().ForegroundFromManager()) {
    if (!model_.ActiveWindow()) model_.ActiveWindowRead(feed_->ReadActiveWindow());
    return HWND(*model_.ActiveWindow());
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == root) return 0;
  // The window that holds the focus stays inside the same top-level window: the walk up to it is
  // made once for each new focus, not at every call.
  if (std::optional<unsigned long> topLevel = model_.TopLevelOfFocus(focus)) return HWND(*topLevel);
  // The focus may rest on a child of the program's window; the answer is the program's own
  // top-level window, the one that carries WM_STATE, or else the one just below the root.
  Window result = 0;
  connection_.Trapped([&](Display* d) {
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    for (Window w = focus; w != root && w != None;) {
      int format = 0;
      unsigned long count = 0, after = 0;
      Atom type = None;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
              Success &&
          type != None) {
        if (data) XFree(data);
        result = w;
        return;
      }
      if (data) XFree(data);
      Window rootReturn = None, parent = None, *children = nullptr;
      unsigned childCount = 0;
      if (!XQueryTree(d, w, &rootReturn, &parent, &children, &childCount)) return;
      if (children) XFree(children);
      if (parent == root) result = w;
      w = parent;
    }
  });
  model_.TopLevelOfFocusRead(focus, result);
  return HWND(result);
}

void TX11Windowing::SetForegroundWindow(HWND window) {
  if (window == 0) return;
  Display* display = Watched();
  if (!display) return;
  if (Manager().ForegroundFromManager()) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Window(window);
    ev.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    // Source 2 speaks for the user, as a pager does: the request answers a touch on our own
    // surface, and managers that prevent focus stealing let only such requests through.
    ev.xclient.data.l[0] = 2;
    ev.xclient.data.l[1] = CurrentTime;
    connection_.Trapped([&](Display* d) {
      XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    });
    return;
  }
  connection_.Trapped([&](Display* d) { XSetInputFocus(d, Window(window), RevertToParent, CurrentTime); });
}

TPoint TX11Windowing::GetCursorPos() {
  Display* display = connection_.Get();
  if (!display) return {};
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
  return {rootX, rootY};
}

TRect TX11Windowing::WorkArea() {
  Display* display = Watched();
  if (!display) return {};
  int screen = DefaultScreen(display);
  TRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  return Manager().ManagerRuns() ? feed_->ReadWorkArea(whole) : whole;
}
