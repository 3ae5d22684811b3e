/*
 * Runs Xvfb as a child process, learns its display number through a pipe, and opens one Xlib
 * connection that every query and XTest input then shares. Each call wraps its requests in a
 * TXErrorTrap, so a window that vanishes mid-query yields an empty or zero result instead of
 * ending the process. Window look-ups walk the tree down from the root through unnamed frames and
 * read _NET_WM_NAME before WM_NAME. Input calls sync before returning, so the server holds the
 * events when the caller goes on. The destructor stops the window manager, closes the connection
 * and only then stops the server.
 */
#include "TXvfb.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "TXErrorTrap.h"

namespace {

// Reads up to 65536 units as raw bytes; with format 32 Xlib hands back each item as a long, so 3
// items on a 64-bit host take 24 bytes. False when the request fails or the property does not
// exist.
bool GetProperty(Display* dpy, XWindow w, Atom prop, Atom type, std::vector<unsigned char>& out, int& format,
                 unsigned long& count) {
  Atom actual = None;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  out.clear();
  if (XGetWindowProperty(dpy, w, prop, 0, 1 << 16, False, type, &actual, &format, &count, &after, &data) != Success)
    return false;
  bool ok = actual != None && data;
  if (ok) {
    size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    out.assign(data, data + count * unit);
  }
  if (data) XFree(data);
  return ok;
}

// The first window id of a WINDOW-typed property; 0 when it is missing, not 32-bit or empty.
XWindow WindowProperty(Display* dpy, XWindow w, const char* name) {
  std::vector<unsigned char> data;
  int format = 0;
  unsigned long count = 0;
  if (!GetProperty(dpy, w, XInternAtom(dpy, name, False), XA_WINDOW, data, format, count) || format != 32 || count < 1)
    return 0;
  return XWindow(reinterpret_cast<unsigned long*>(data.data())[0]);
}

} // namespace

TXvfb::TXvfb(int width, int height) : width_(width), height_(height) {
  for (const char* sub : {"/home", "/config", "/cache", "/data", "/runtime"})
    std::filesystem::create_directories(temp_.Path() + sub);
  // XDG requires the runtime folder to be accessible by its owner alone.
  std::filesystem::permissions(temp_.Path() + "/runtime", std::filesystem::perms::owner_all);
  int fds[2];
  // Close-on-exec keeps the read end out of Xvfb; only the write end goes to it, through inheritFd
  // and -displayfd.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  try {
    server_ = std::make_unique<TChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                 "tcp", "-noreset"},
        std::vector<std::string>{}, TChildProcess::TOptions{.captureOutput = false, .inheritFd = fds[1]});
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // With Xvfb holding the only write end, the read below sees end of file if Xvfb exits before
  // writing.
  close(fds[1]);
  // Xvfb writes its display number when it is ready for clients.
  std::string reply;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Waits for a whole line for up to 15 seconds; a 100 ms poll timeout just retries, while a read
  // of 0 or an error ends the wait.
  while (reply.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
  }
  close(fds[0]);
  if (reply.find('\n') == std::string::npos) throw std::runtime_error("Xvfb did not start");
  // atoi stops at the newline, so a reply of "42\n" gives display 42 and Name() ":42".
  number_ = std::atoi(reply.c_str());
  std::string name = Name();
  // The first connection attempts may still be refused; they repeat every 50 ms for up to 5
  // seconds.
  WaitUntil([&] { return (dpy_ = XOpenDisplay(name.c_str())) != nullptr; }, 5000, 50);
  if (!dpy_) throw std::runtime_error("cannot connect to Xvfb " + name);
}

TXvfb::~TXvfb() {
  // The manager and this connection are clients of the server, so they go before it stops.
  if (wm_) wm_->Stop();
  if (dpy_) XCloseDisplay(dpy_);
  if (server_) server_->Stop();
}

std::vector<std::string> TXvfb::Environment() const {
  return {
      "DISPLAY=" + Name(),
      "HOME=" + TempDir() + "/home",
      "XDG_CONFIG_HOME=" + TempDir() + "/config",
      "XDG_CACHE_HOME=" + TempDir() + "/cache",
      "XDG_DATA_HOME=" + TempDir() + "/data",
      "XDG_RUNTIME_DIR=" + TempDir() + "/runtime",
      // The machine-wide configuration (the autostart folder) is a private one too.
      "XDG_CONFIG_DIRS=" + TempDir() + "/xdg",
      // No session bus: nothing is started on demand, and nothing reaches the user's session.
      "DBUS_SESSION_BUS_ADDRESS=unix:path=" + TempDir() + "/no-bus",
      "NO_AT_BRIDGE=1",
      "GSETTINGS_BACKEND=memory",
      "GDK_BACKEND=x11",
      "WAYLAND_DISPLAY",
  };
}

bool TXvfb::StartWindowManager(int timeoutMs) {
  // A second call waits on the manager already started instead of starting another.
  if (!wm_)
    wm_ = std::make_unique<TChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, Environment(),
                                          TChildProcess::TOptions{.captureOutput = false});
  // Ends on the manager's announcement or on its exit; only the announcement counts as success.
  if (!WaitUntil([&] { return HasWindowManager() || !wm_->Running(); }, timeoutMs) || !HasWindowManager()) return false;
  // The manager announces itself before it has read its configuration and taken over the windows
  // there are, and a window asked to be shown in that time is never shown. A window it frames is
  // one it handles in its own loop, as it will the test's; the probe asks again until then.
  TXErrorTrap trap(dpy_);
  const Window root = DefaultRootWindow(dpy_);
  const Window probe = XCreateSimpleWindow(dpy_, root, 0, 0, 1, 1, 0, 0, 0);
  const bool framed = WaitUntil(
      [&] {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(dpy_, probe, &r, &parent, &children, &n) && children) XFree(children);
        // A parent other than the root means the manager reparented the probe into its frame; it
        // must also have mapped it.
        if (parent != root && parent != 0 && WindowViewable(probe)) return true;
        // The map is asked again on each miss, since one made before the manager took over is
        // never shown.
        XMapWindow(dpy_, probe);
        XSync(dpy_, False);
        return false;
      },
      timeoutMs, 100);
  XDestroyWindow(dpy_, probe);
  XSync(dpy_, False);
  return framed;
}

bool TXvfb::HasWindowManager() const {
  TXErrorTrap trap(dpy_);
  // The root names a check window whose own property must point back to itself; a stale id left by
  // a manager that exited fails the second read.
  XWindow check = WindowProperty(dpy_, DefaultRootWindow(dpy_), "_NET_SUPPORTING_WM_CHECK");
  return check && WindowProperty(dpy_, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

void TXvfb::Move(int x, int y) {
  TXErrorTrap trap(dpy_);
  XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
  XSync(dpy_, False);
}

void TXvfb::Press(unsigned button) {
  TXErrorTrap trap(dpy_);
  XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
  XSync(dpy_, False);
}

void TXvfb::Release(unsigned button) {
  TXErrorTrap trap(dpy_);
  XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
  XSync(dpy_, False);
}

void TXvfb::Click(int x, int y, unsigned button) {
  Move(x, y);
  Press(button);
  Release(button);
}

bool TXvfb::PointerGrabbed() const {
  TXErrorTrap trap(dpy_);
  // Only a pointer that no other client holds can be grabbed.
  const int result =
      XGrabPointer(dpy_, DefaultRootWindow(dpy_), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  // The grab was only a test, so a successful one is released at once.
  if (result == GrabSuccess) XUngrabPointer(dpy_, CurrentTime);
  XSync(dpy_, False);
  return result != GrabSuccess;
}

void TXvfb::Drag(int fromX, int fromY, int toX, int toY, unsigned button, int steps) {
  Move(fromX, fromY);
  // A window manager may still hold the pointer for what came before (a window it has just
  // focused); a press it takes in the meantime never reaches the window.
  WaitUntil([&] { return !PointerGrabbed(); }, 2000, 5);
  Press(button);
  for (int i = 1; i <= steps; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    // Integer steps: from x 100 to 200 with 10 steps, step 3 lands on 130 and the last exactly on
    // 200.
    Move(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  Release(button);
}

bool TXvfb::Key(unsigned long keysym) {
  TXErrorTrap trap(dpy_);
  KeyCode code = XKeysymToKeycode(dpy_, keysym);
  if (!code) return false;
  // Shift is added only when the keysym is on the key's shifted level and not its first: for XK_A
  // the key's level 0 is 'a', level 1 'A'.
  bool shift = XkbKeycodeToKeysym(dpy_, code, 0, 0) != keysym && XkbKeycodeToKeysym(dpy_, code, 0, 1) == keysym;
  KeyCode shiftCode = XKeysymToKeycode(dpy_, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(dpy_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(dpy_, shiftCode, False, CurrentTime);
  XSync(dpy_, False);
  return true;
}

bool TXvfb::KeyWith(unsigned long modifier, unsigned long keysym) {
  TXErrorTrap trap(dpy_);
  KeyCode held = XKeysymToKeycode(dpy_, modifier);
  if (!held) return false;
  // The modifier stays down around the whole of Key, including any Shift it adds.
  XTestFakeKeyEvent(dpy_, held, True, CurrentTime);
  const bool pressed = Key(keysym);
  XTestFakeKeyEvent(dpy_, held, False, CurrentTime);
  XSync(dpy_, False);
  return pressed;
}

bool TXvfb::Type(const std::string& text) {
  for (char c : text) {
    // A printable ASCII character's code is also its keysym, so 'a' (0x61) is XK_a; a newline
    // becomes Return.
    KeySym sym = c == '\n' ? XK_Return : c == ' ' ? XK_space : KeySym((unsigned char)c);
    // Characters before the first unmapped one have already been typed.
    if (!Key(sym)) return false;
  }
  return true;
}

std::string TXvfb::WindowName(XWindow w) const {
  TXErrorTrap trap(dpy_);
  std::vector<unsigned char> data;
  int format = 0;
  unsigned long count = 0;
  // The UTF-8 name comes first, as non-ASCII captions need; WM_NAME of any type is the fallback.
  if (GetProperty(dpy_, w, XInternAtom(dpy_, "_NET_WM_NAME", False), XInternAtom(dpy_, "UTF8_STRING", False), data,
                  format, count) &&
      format == 8)
    return std::string(data.begin(), data.end());
  if (GetProperty(dpy_, w, XA_WM_NAME, AnyPropertyType, data, format, count) && format == 8)
    return std::string(data.begin(), data.end());
  return {};
}

bool TXvfb::WindowViewable(XWindow w) const {
  TXErrorTrap trap(dpy_);
  XWindowAttributes a;
  return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
}

std::vector<XWindow> TXvfb::TopLevelWindows() const {
  TXErrorTrap trap(dpy_);
  std::vector<XWindow> found;
  // A window manager's frames hold the clients a level or two down; the clients carry the names.
  std::function<void(XWindow, int)> walk = [&](XWindow parent, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, parent, &root, &up, &children, &n)) return;
    // The children are copied before XFree because the loop below recurses and queries further.
    std::vector<XWindow> list(children, children + n);
    if (children) XFree(children);
    for (XWindow c : list) {
      if (!WindowViewable(c)) continue;
      // A named window is taken without looking inside; an unnamed one is searched down to depth
      // 3, below a manager's frames.
      if (!WindowName(c).empty())
        found.push_back(c);
      else if (depth < 3)
        walk(c, depth + 1);
    }
  };
  walk(DefaultRootWindow(dpy_), 0);
  return found;
}

XWindow TXvfb::FindWindowByName(const std::string& name, int timeoutMs) const {
  XWindow result = 0;
  WaitUntil(
      [&] {
        for (XWindow w : TopLevelWindows())
          if (WindowName(w) == name) return (result = w) != 0;
        return false;
      },
      timeoutMs, 50);
  return result;
}

TRect TXvfb::WindowGeometry(XWindow w) const {
  TXErrorTrap trap(dpy_);
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy_, w, &a)) return {};
  int x = 0, y = 0;
  Window child = 0;
  // The position comes from translating the origin to the root, since the attributes' x and y are
  // relative to the parent, a frame under a window manager.
  if (!XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child)) return {};
  return Bounds(x, y, a.width, a.height);
}

XWindow TXvfb::FocusWindow() const {
  TXErrorTrap trap(dpy_);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy_, &focus, &revert);
  return focus;
}

bool TXvfb::FocusIsIn(XWindow w) const {
  TXErrorTrap trap(dpy_);
  // Focus values 0 (None) and 1 (PointerRoot) end the walk at once; otherwise it climbs through
  // the parents.
  for (Window c = FocusWindow(); c > PointerRoot;) {
    if (c == w) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, c, &root, &parent, &children, &n)) return false;
    if (children) XFree(children);
    // A parent that is the root ends the loop through 0, as w was not among the windows climbed.
    c = parent == root ? 0 : parent;
  }
  return false;
}

void TXvfb::SendCloseRequest(XWindow w) {
  TXErrorTrap trap(dpy_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // Sent to the window itself with no event mask, so the event goes only to the client that
  // selected events on the window.
  XSendEvent(dpy_, w, False, NoEventMask, &e);
  XSync(dpy_, False);
}

uint32_t TXvfb::PixelAt(int x, int y) const {
  TXErrorTrap trap(dpy_);
  XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
  // All ones lies outside the 24 bits any real pixel keeps, so callers can tell a failed read from
  // a colour.
  if (!img) return 0xFFFFFFFF;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return uint32_t(p & 0xFFFFFF);
}

bool TXvfb::Screenshot(const std::string& path) const {
  TXErrorTrap trap(dpy_);
  XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, unsigned(width_), unsigned(height_), AllPlanes, ZPixmap);
  if (!img) return false;
  // RGB24 keeps each pixel as a 32-bit word with the top byte unused, the 0xRRGGBB layout the loop
  // copies in.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  // cairo wants a flush before its data is written directly and mark_dirty after.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) row[x] = uint32_t(XGetPixel(img, x, y) & 0xFFFFFF);
  }
  XDestroyImage(img);
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}
