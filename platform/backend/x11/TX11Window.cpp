#include "platform/backend/x11/TX11Window.h"

// The form library first: Xlib's headers define macros (KeyPress, None, Status) that clash with it.
#include "platform/ui/TForm.h"
#include "platform/ui/TWebBrowser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/PointerMessages.h"
#include "platform/backend/x11/TX11Backend.h"

namespace {

constexpr unsigned kButtonsMask = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

bool g_shm_failed = false;
int ShmErrorHandler(Display*, XErrorEvent*) {
  g_shm_failed = true;
  return 0;
}

// A window of another program may go away while it is looked at; that is no error of ours.
int IgnoreErrorHandler(Display*, XErrorEvent*) { return 0; }

} // namespace

TX11Window::TX11Window(TX11Backend& backend, TForm& form) : backend_(backend), form_(form) {
  Display* dpy = backend_.Connection();
  const int screen = DefaultScreen(dpy);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                          EnterWindowMask | StructureNotifyMask;
  xid_ = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                       CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
  gc_ = XCreateGC(dpy, xid_, 0, nullptr);

  // Never the keyboard's: no input hint, and WM_DELETE_WINDOW as the only protocol.
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = False;
  XSetWMHints(dpy, xid_, &hints);
  Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dpy, xid_, &deleteWindow, 1);
  Atom utility = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_UTILITY", False);
  XChangeProperty(dpy, xid_, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&utility), 1);
  SetStateProperties();
  backend_.Register(xid_, this);
}

TX11Window::~TX11Window() {
  Display* dpy = backend_.Connection();
  backend_.Forget(xid_);
  ReleaseShm();
  XFreeGC(dpy, static_cast<GC>(gc_));
  XDestroyWindow(dpy, xid_);
  XFlush(dpy);
}

void TX11Window::Post(uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t time, TPoint pt) {
  if (IBackendHost* host = backend_.Host()) host->PostMessage(TMsg{HWND(xid_), message, wParam, lParam, time, pt});
}

// What a window manager reads, should one look: no task bar or pager entry, above the others.
void TX11Window::SetStateProperties() {
  Display* dpy = backend_.Connection();
  Atom states[3];
  int count = 0;
  states[count++] = XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False);
  states[count++] = XInternAtom(dpy, "_NET_WM_STATE_SKIP_PAGER", False);
  if (on_top_) states[count++] = XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False);
  XChangeProperty(dpy, xid_, XInternAtom(dpy, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states), count);
}

void TX11Window::SetBounds(const TRect& r) {
  bounds_ = r;
  XMoveResizeWindow(backend_.Connection(), xid_, r.Left, r.Top, unsigned(std::max(1, r.Width())),
                    unsigned(std::max(1, r.Height())));
  XFlush(backend_.Connection());
}

void TX11Window::SetCaption(const std::string& caption) {
  Display* dpy = backend_.Connection();
  XChangeProperty(dpy, xid_, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(caption.data()), int(caption.size()));
  XStoreName(dpy, xid_, caption.c_str());
}

void TX11Window::SetVisible(bool visible) {
  visible_ = visible;
  Display* dpy = backend_.Connection();
  if (visible) {
    XMapRaised(dpy, xid_);
  } else {
    XUnmapWindow(dpy, xid_);
  }
  XFlush(dpy);
}

void TX11Window::SetStayOnTop(bool onTop) {
  on_top_ = onTop;
  SetStateProperties();
  if (onTop) Raise();
}

// The window has no frame to make it full screen or to minimise it by; these place it.
void TX11Window::SetFullScreen(bool fullScreen) {
  if (fullScreen) SetBounds(backend_.ScreenRect());
}

void TX11Window::Minimize() {
  XUnmapWindow(backend_.Connection(), xid_);
  Post(WM_SIZE, SIZE_MINIMIZED, 0, CurrentTime, backend_.CursorPos());
}

void TX11Window::Maximize() { SetBounds(backend_.WorkArea()); }

void TX11Window::Restore() {
  if (visible_) XMapRaised(backend_.Connection(), xid_);
}

// The window never takes the focus; activating it only brings it up.
void TX11Window::Activate() { Raise(); }

void TX11Window::Raise() {
  if (!visible_) return;
  XRaiseWindow(backend_.Connection(), xid_);
  KeepPopupsAbove();
  XFlush(backend_.Connection());
}

// Another program's popup over the keyboard (the input method's candidate list for a field just
// above it, a page's drop-down list) is an override-redirect window shown for a moment, and must
// stay visible: the keyboard, raised after every key, puts it back on top, in the order the
// popups had. A window that covers the whole keyboard is no popup and stays below.
void TX11Window::KeepPopupsAbove() {
  Display* dpy = backend_.Connection();
  XSync(dpy, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreErrorHandler);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (children[i] == xid_ || !XGetWindowAttributes(dpy, children[i], &a)) continue;
      if (!a.override_redirect || a.map_state != IsViewable || a.c_class != InputOutput) continue;
      const TRect place = Bounds(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
      const TRect shared = place.Intersect(bounds_);
      if (shared.IsEmpty() || shared == bounds_) continue;
      XRaiseWindow(dpy, children[i]);
    }
    if (children) XFree(children);
  }
  XSync(dpy, False);
  XSetErrorHandler(previous);
}

// The loop paints dirty forms whenever it runs out of messages; it only has to be woken.
void TX11Window::RequestPaint() { backend_.Wake(); }

void TX11Window::Present(const TRect& dirty) {
  if (!visible_) return;
  PutImage(dirty);
}

void TX11Window::ReleaseShm() {
  if (!shm_image_) return;
  auto* image = static_cast<XImage*>(shm_image_);
  auto* info = static_cast<XShmSegmentInfo*>(shm_info_);
  XShmDetach(backend_.Connection(), info);
  shmdt(info->shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  delete info;
  shm_image_ = shm_info_ = nullptr;
}

void TX11Window::PutImage(const TRect& dirty) {
  const TBitmap& buffer = form_.BackBuffer();
  const TRect r = dirty.Intersect({0, 0, buffer.Width(), buffer.Height()});
  if (r.IsEmpty()) return;
  Display* dpy = backend_.Connection();
  const int screen = DefaultScreen(dpy);
  Visual* visual = DefaultVisual(dpy, screen);
  const int depth = DefaultDepth(dpy, screen);
  buffer.Flush();
  auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(buffer.Bits()));
  const int stride = buffer.Stride();

  if (backend_.HasShm() && !g_shm_failed) {
    auto* image = static_cast<XImage*>(shm_image_);
    if (image && (image->width != buffer.Width() || image->height != buffer.Height())) {
      ReleaseShm();
      image = nullptr;
    }
    if (!image) {
      auto* info = new XShmSegmentInfo{};
      image = XShmCreateImage(dpy, visual, unsigned(depth), ZPixmap, nullptr, info, unsigned(buffer.Width()),
                              unsigned(buffer.Height()));
      info->shmid =
          image ? shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600) : -1;
      if (info->shmid >= 0) {
        info->shmaddr = image->data = static_cast<char*>(shmat(info->shmid, nullptr, 0));
        info->readOnly = True;
        XErrorHandler old = XSetErrorHandler(ShmErrorHandler);
        XShmAttach(dpy, info);
        XSync(dpy, False);
        XSetErrorHandler(old);
        // The segment goes away with its last user, this process crashing or not.
        shmctl(info->shmid, IPC_RMID, nullptr);
        shm_image_ = image;
        shm_info_ = info;
        if (g_shm_failed) ReleaseShm();
      } else {
        if (image) XDestroyImage(image);
        delete info;
        g_shm_failed = true;
      }
      image = static_cast<XImage*>(shm_image_);
    }
    if (image) {
      for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(image->data + size_t(y) * size_t(image->bytes_per_line) + size_t(r.Left) * 4,
                    pixels + size_t(y) * size_t(stride) + size_t(r.Left) * 4, size_t(r.Width()) * 4);
      XShmPutImage(dpy, xid_, static_cast<GC>(gc_), image, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()),
                   unsigned(r.Height()), False);
      // The copy is reused at the next put: wait until the server has read it.
      XSync(dpy, False);
      return;
    }
  }
  XImage* image = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(pixels),
                               unsigned(buffer.Width()), unsigned(buffer.Height()), 32, stride);
  if (!image) return;
  image->byte_order = LSBFirst;
  XPutImage(dpy, xid_, static_cast<GC>(gc_), image, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()),
            unsigned(r.Height()));
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(dpy);
}

void TX11Window::ReportGeometry(int x, int y, int width, int height) {
  const TRect now = Bounds(x, y, width, height);
  if (now == reported_) return;
  const bool moved = now.Left != reported_.Left || now.Top != reported_.Top;
  const bool sized = now.Width() != reported_.Width() || now.Height() != reported_.Height();
  reported_ = now;
  if (moved) Post(WM_MOVE, 0, MakeLParam(x, y), CurrentTime, backend_.CursorPos());
  if (sized) Post(WM_SIZE, SIZE_RESTORED, MakeLParam(width, height), CurrentTime, backend_.CursorPos());
}

void TX11Window::DragMove() {
  Display* dpy = backend_.Connection();
  Window root = None, child = None;
  int pointerX = 0, pointerY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(dpy, xid_, &root, &child, &pointerX, &pointerY, &x, &y, &mask);
  // The move is measured from the press that started it: motions (and even the release) may
  // have been read before the form got to the press.
  const TPoint start = press_root_.value_or(TPoint{pointerX, pointerY});
  const TPoint origin{bounds_.Left, bounds_.Top};
  const auto follow = [&](int rootX, int rootY) {
    const int left = origin.X + rootX - start.X, top = origin.Y + rootY - start.Y;
    if (left == bounds_.Left && top == bounds_.Top) return;
    bounds_ = Bounds(left, top, bounds_.Width(), bounds_.Height());
    XMoveWindow(dpy, xid_, left, top);
    XFlush(dpy);
  };
  follow(pointerX, pointerY);
  // The press gave this window an implicit grab: every motion and the release come here.
  for (bool held = mask & kButtonsMask; held;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.xany.window != xid_) {
      backend_.Dispatch(event);
      continue;
    }
    switch (event.type) {
    case MotionNotify:
      SkipToLatestMotion(event);
      follow(event.xmotion.x_root, event.xmotion.y_root);
      break;
    case ButtonRelease: {
      const unsigned bit = Button1Mask << (event.xbutton.button - 1);
      held = (event.xbutton.state & kButtonsMask & ~bit) != 0;
      follow(event.xbutton.x_root, event.xbutton.y_root);
      break;
    }
    case ButtonPress:
    case EnterNotify:
    case LeaveNotify: break;
    default: HandleEvent(event); break;
    }
  }
  press_root_.reset();
  // The release ended the move, not a press of the form's: whatever the pointer held is let go.
  Post(WM_MOUSELEAVE, 0, 0, CurrentTime, backend_.CursorPos());
}

void TX11Window::SkipToLatestMotion(XEvent& event) {
  Display* dpy = backend_.Connection();
  XEvent next;
  while (XEventsQueued(dpy, QueuedAfterReading) > 0) {
    XPeekEvent(dpy, &next);
    if (next.type != MotionNotify || next.xany.window != xid_) break;
    XNextEvent(dpy, &event);
  }
}

void TX11Window::HandleEvent(XEvent& event) {
  switch (event.type) {
  case Expose: {
    const XExposeEvent& e = event.xexpose;
    expose_ = expose_.Union(Bounds(e.x, e.y, e.width, e.height));
    if (e.count > 0) break;
    // A window shown (or uncovered) before the loop has painted it gets its face painted now.
    if (form_.HasDirty()) form_.PaintNow();
    PutImage(expose_);
    expose_ = {};
    break;
  }
  case ButtonPress:
  case ButtonRelease: {
    const XButtonEvent& b = event.xbutton;
    const bool press = event.type == ButtonPress;
    if (!enabled_) break;
    const TPoint pt{b.x_root, b.y_root};
    if (press) press_root_ = pt;
    if (b.button == Button4 || b.button == Button5) {
      if (!press) break;
      const int notches = b.button == Button4 ? 1 : -1;
      Post(WM_MOUSEWHEEL, (uintptr_t(uint16_t(int16_t(notches * 120))) << 16) | MouseKeyFlags(b.state),
           MakeLParam(b.x, b.y), uint32_t(b.time), pt);
      break;
    }
    if (const uint32_t message = ButtonMessage(press, b.button))
      Post(message, ButtonMessageFlags(b.state, b.button, press), MakeLParam(b.x, b.y), uint32_t(b.time), pt);
    break;
  }
  case MotionNotify: {
    // Only the latest of the positions in a row matters; a press or release after them keeps its
    // place in the order.
    SkipToLatestMotion(event);
    const XMotionEvent& m = event.xmotion;
    if (enabled_)
      Post(WM_MOUSEMOVE, MouseKeyFlags(m.state), MakeLParam(m.x, m.y), uint32_t(m.time), {m.x_root, m.y_root});
    break;
  }
  case LeaveNotify: {
    const XCrossingEvent& c = event.xcrossing;
    if (c.detail != NotifyInferior) Post(WM_MOUSELEAVE, 0, 0, uint32_t(c.time), {c.x_root, c.y_root});
    break;
  }
  case ConfigureNotify: {
    const XConfigureEvent& c = event.xconfigure;
    ReportGeometry(c.x, c.y, c.width, c.height);
    break;
  }
  case ClientMessage:
    if (event.xclient.format == 32 &&
        Atom(event.xclient.data.l[0]) == XInternAtom(backend_.Connection(), "WM_DELETE_WINDOW", False))
      Post(WM_CLOSE, 0, 0, CurrentTime, backend_.CursorPos());
    break;
  default: break;
  }
}

std::unique_ptr<IWebView> TX11Window::CreateWebView(TWebBrowser&, TWebViewEvents) { return nullptr; }
