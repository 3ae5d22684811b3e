/*
 * Runs the event loop and the screen queries of the Xlib backend. X events are read from the
 * connection, and Dispatch hands each one to the window registered under the event's window id.
 * Once the window-manager feed exists, it sees each event first. WaitForEvents drains whatever is
 * queued, and otherwise blocks in poll() on the connection and on the wake-up pipe that Wake
 * writes to. Whether a window manager runs is found out lazily, on the first work-area question,
 * which also starts watching the root window's properties.
 */
#include "platform/backend/x11/TX11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/backend/x11/TX11Window.h"
#include "platform/sys/TXWindowManagerFeed.h"

TX11Backend::TX11Backend() {
  dpy_ = XOpenDisplay(nullptr);
  if (!dpy_) throw std::runtime_error("cannot open the X display");
  // The destructor does not run for a constructor that throws, so the display is closed here by
  // hand.
  if (pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    XCloseDisplay(dpy_);
    throw std::runtime_error("cannot make the wake-up pipe");
  }
  fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
  // Shared memory works only with a server on this machine; the first put tells for sure.
  has_shm_ = XShmQueryExtension(dpy_);
}

TX11Backend::~TX11Backend() {
  close(wake_pipe_[0]);
  close(wake_pipe_[1]);
  XCloseDisplay(dpy_);
}

std::unique_ptr<IWindow> TX11Backend::CreateWindow(TForm& form) { return std::make_unique<TX11Window>(*this, form); }

uint64_t TX11Backend::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds: 5 s and 250000000 ns give 5250.
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void TX11Backend::Register(unsigned long xid, TX11Window* window) { windows_[xid] = window; }

void TX11Backend::Forget(unsigned long xid) { windows_.erase(xid); }

void TX11Backend::Dispatch(XEvent& event) {
  if (wm_feed_)
    if (auto change = wm_feed_->EventOf(event)) wm_.Observe(*change);
  // Events for windows that are not registered, such as the root's property changes, reach only
  // the feed.
  auto it = windows_.find(event.xany.window);
  if (it != windows_.end()) it->second->HandleEvent(event);
}

bool TX11Backend::DrainEvents() {
  bool any = false;
  while (XPending(dpy_) > 0) {
    XEvent event;
    XNextEvent(dpy_, &event);
    Dispatch(event);
    any = true;
  }
  return any;
}

void TX11Backend::WaitForEvents(int timeoutMs) {
  // Events already queued return at once; a zero timeout never blocks.
  if (DrainEvents() || timeoutMs == 0) return;
  pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  // The pipe is non-blocking, so reading stops once it is empty, and the next poll is not woken
  // again by old bytes.
  if (poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) {
    char buffer[64];
    while (read(wake_pipe_[0], buffer, sizeof buffer) > 0) {}
  }
  DrainEvents();
}

void TX11Backend::Wake() {
  const char byte = 1;
  // A full pipe already wakes the loop.
  if (write(wake_pipe_[1], &byte, 1) < 0) return;
}

TRect TX11Backend::ScreenRect() {
  const int screen = DefaultScreen(dpy_);
  return {0, 0, DisplayWidth(dpy_, screen), DisplayHeight(dpy_, screen)};
}

TRect TX11Backend::WorkArea() { return HasWindowManager() ? wm_feed_->ReadWorkArea(ScreenRect()) : ScreenRect(); }

bool TX11Backend::HasWindowManager() {
  if (!wm_feed_) {
    // Only a program that asks hears of the root's changes. No window of the backend's selects
    // the root's events, so the mask is this one alone.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), PropertyChangeMask);
    wm_feed_ = std::make_unique<TXWindowManagerFeed>(dpy_);
  }
  if (!wm_.ManagerKnown()) {
    // The check window may be gone: its errors, and only its, are dropped.
    XSync(dpy_, False);
    XErrorHandler previous = XSetErrorHandler(+[](Display*, XErrorEvent*) { return 0; });
    const TWindowManagerModel::TAnnouncement announcement = wm_feed_->ReadAnnouncement();
    XSync(dpy_, False);
    XSetErrorHandler(previous);
    wm_.ManagerRead(announcement);
  }
  return wm_.ManagerRuns();
}

TPoint TX11Backend::CursorPos() {
  Window root = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

void TX11Backend::Beep() {
  XBell(dpy_, 0);
  XFlush(dpy_);
}
