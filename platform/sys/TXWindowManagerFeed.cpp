#include "platform/sys/TXWindowManagerFeed.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

TXWindowManagerFeed::TXWindowManagerFeed(Display* display)
    : display_(display), root_(DefaultRootWindow(display)),
      check_atom_(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)),
      supported_atom_(XInternAtom(display, "_NET_SUPPORTED", False)),
      active_atom_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)) {}

std::optional<TWindowManagerModel::TEvent> TXWindowManagerFeed::EventOf(const XEvent& event) const {
  using TEvent = TWindowManagerModel::TEvent;
  if (event.type == DestroyNotify) return TEvent{TEvent::WindowChanged, event.xdestroywindow.window};
  if (event.type != PropertyNotify) return std::nullopt;
  if (event.xproperty.window != root_) return TEvent{TEvent::WindowChanged, event.xproperty.window};
  const Atom atom = event.xproperty.atom;
  if (atom == check_atom_) return TEvent{TEvent::CheckChanged};
  if (atom == supported_atom_) return TEvent{TEvent::SupportedChanged};
  if (atom == active_atom_) return TEvent{TEvent::ActiveChanged};
  return std::nullopt;
}

TWindowManagerModel::TAnnouncement TXWindowManagerFeed::ReadAnnouncement() const {
  TWindowManagerModel::TAnnouncement announcement;
  std::vector<long> check = Property(display_, root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty() || check[0] == 0) return announcement;
  announcement.RootCheck = (unsigned long)(check[0]);
  // Watched before it is read: a manager that ended leaves its property on the root, and its check
  // window is then gone or no longer names itself.
  XSelectInput(display_, announcement.RootCheck, StructureNotifyMask | PropertyChangeMask);
  std::vector<long> self = Property(display_, announcement.RootCheck, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (self.empty()) return announcement;
  announcement.CheckSelf = (unsigned long)(self[0]);
  if (announcement.CheckSelf != announcement.RootCheck) return announcement;
  std::vector<long> supported = Property(display_, root_, "_NET_SUPPORTED", XA_ATOM);
  announcement.SupportsActive = std::find(supported.begin(), supported.end(), long(active_atom_)) != supported.end();
  return announcement;
}

unsigned long TXWindowManagerFeed::ReadActiveWindow() const {
  std::vector<long> active = Property(display_, root_, "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? 0 : (unsigned long)(active[0]);
}

TRect TXWindowManagerFeed::ReadWorkArea(const TRect& screen) const {
  std::vector<long> area = Property(display_, root_, "_NET_WORKAREA", XA_CARDINAL);
  std::vector<long> current = Property(display_, root_, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  size_t desktop = current.empty() ? 0 : size_t(current[0]);
  if (area.size() < 4 * (desktop + 1)) desktop = 0;
  if (area.size() < 4) return screen;
  const long* a = &area[4 * desktop];
  TRect r{int(a[0]), int(a[1]), int(a[0] + a[2]), int(a[1] + a[3])};
  return r.IsEmpty() ? screen : r;
}

std::vector<long> TXWindowManagerFeed::Property(Display* display, unsigned long window, const char* name,
                                                unsigned long type) {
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
