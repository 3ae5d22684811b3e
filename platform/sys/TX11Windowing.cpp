#include "platform/sys/TX11Windowing.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <vector>

namespace {

// The 32-bit items of a window property, empty when it is missing, of another type, or the window
// is gone (the caller traps errors).
std::vector<long> Property(Display* display, Window window, const char* name, Atom type) {
  std::vector<long> items;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                         &data) == Success &&
      actualType == type && format == 32 && data) {
    const long* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

} // namespace

TX11Windowing::TX11Windowing() : connection_([this](const XEvent& event) { Observe(event); }) {}

// The root window's properties and the check window of the manager are the only things this
// connection watches; what they change is read again at its next use. The atoms are interned once
// and then answered from the library's own table.
void TX11Windowing::Observe(const XEvent& event) {
  Display* d = event.xany.display;
  if (event.type != PropertyNotify && event.type != DestroyNotify) return;
  if (event.xany.window != DefaultRootWindow(d)) {
    // A check window changed or went: the manager may have ended.
    manager_.reset();
    active_.reset();
    return;
  }
  if (event.type != PropertyNotify) return;
  const Atom atom = event.xproperty.atom;
  if (atom == XInternAtom(d, "_NET_ACTIVE_WINDOW", False)) {
    active_.reset();
  } else if (atom == XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False) ||
             atom == XInternAtom(d, "_NET_SUPPORTED", False)) {
    manager_.reset();
    active_.reset();
  }
}

const TX11Windowing::TManager& TX11Windowing::Manager(Display* display) {
  if (manager_) return *manager_;
  TManager manager;
  // The root's properties are watched from the first question about the manager on, not from the
  // connection's start: a program that only asks for the pointer is sent no events it would not
  // read.
  if (!watching_root_) XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
  watching_root_ = true;
  connection_.Trapped([&](Display* d) {
    std::vector<long> check = Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty() || check[0] == 0) return;
    // Watched before it is read, so that nothing it does from here on goes unseen. A manager that
    // ended leaves its property on the root; its check window is then gone or no longer names
    // itself.
    XSelectInput(d, Window(check[0]), StructureNotifyMask | PropertyChangeMask);
    std::vector<long> self = Property(d, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!self.empty() && self[0] == check[0]) manager.Check = Window(check[0]);
  });
  if (manager.Check) {
    std::vector<long> supported = Property(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM);
    const long active = long(XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    manager.KeepsActiveWindow = std::find(supported.begin(), supported.end(), active) != supported.end();
  }
  manager_ = manager;
  return *manager_;
}

bool TX11Windowing::WindowManagerRuns() {
  Display* display = connection_.Get();
  return display && Manager(display).Check != 0;
}

bool TX11Windowing::ManagerKeepsActiveWindow(Display* display) { return Manager(display).KeepsActiveWindow; }

HWND TX11Windowing::GetForegroundWindow() {
  Display* display = connection_.Get();
  if (!display) return 0;
  Window root = DefaultRootWindow(display);
  if (ManagerKeepsActiveWindow(display)) {
    if (!active_) {
      std::vector<long> active = Property(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
      active_ = active.empty() ? 0 : Window(active[0]);
    }
    return HWND(*active_);
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == root) return 0;
  // The window that holds the focus stays inside the same top-level window: the walk up to it is
  // made once for each new focus, not at every call.
  if (focus == last_focus_) return last_top_level_;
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
  last_focus_ = focus;
  last_top_level_ = HWND(result);
  return HWND(result);
}

void TX11Windowing::SetForegroundWindow(HWND window) {
  if (window == 0) return;
  Display* display = connection_.Get();
  if (!display) return;
  if (ManagerKeepsActiveWindow(display)) {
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
  Display* display = connection_.Get();
  if (!display) return {};
  int screen = DefaultScreen(display);
  TRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  if (!Manager(display).Check) return whole;
  Window root = DefaultRootWindow(display);
  std::vector<long> area = Property(display, root, "_NET_WORKAREA", XA_CARDINAL);
  std::vector<long> current = Property(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  size_t desktop = current.empty() ? 0 : size_t(current[0]);
  if (area.size() < 4 * (desktop + 1)) desktop = 0;
  if (area.size() < 4) return whole;
  const long* a = &area[4 * desktop];
  TRect r{int(a[0]), int(a[1]), int(a[0] + a[2]), int(a[1] + a[3])};
  return r.IsEmpty() ? whole : r;
}
