#include "platform/backend/x11/TX11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "platform/backend/x11/TX11Window.h"

TX11Backend::TX11Backend() {
  dpy_ = XOpenDisplay(nullptr);
  if (!dpy_) throw std::runtime_error("cannot open the X display");
  if (pipe2(wake_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    XCloseDisplay(dpy_);
    throw std::runtime_error("cannot make the wake-up pipe");
  }
  fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
  // Shared memory works only with a server on this machine; the first put tells for sure.
  has_shm_ = XShmQueryExtension(dpy_);
}

TX11Backend::~TX11Backend() {
  if (signal_fd_ >= 0) close(signal_fd_);
  close(wake_pipe_[0]);
  close(wake_pipe_[1]);
  XCloseDisplay(dpy_);
}

std::unique_ptr<IWindow> TX11Backend::CreateWindow(TForm& form) { return std::make_unique<TX11Window>(*this, form); }

uint64_t TX11Backend::TickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

void TX11Backend::Register(unsigned long xid, TX11Window* window) { windows_[xid] = window; }

void TX11Backend::Forget(unsigned long xid) { windows_.erase(xid); }

void TX11Backend::Dispatch(XEvent& event) {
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

void TX11Backend::WatchSignals(std::initializer_list<int> signals, std::function<void(int)> onSignal) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : signals) sigaddset(&set, s);
  // Blocked, the signals wait in the descriptor for the loop instead of ending the process.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  signal_fd_ = signalfd(signal_fd_, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  on_signal_ = std::move(onSignal);
}

void TX11Backend::ReadSignals() {
  signalfd_siginfo info{};
  while (read(signal_fd_, &info, sizeof info) == ssize_t(sizeof info))
    if (on_signal_) on_signal_(int(info.ssi_signo));
}

void TX11Backend::WaitForEvents(int timeoutMs) {
  if (signal_fd_ >= 0) ReadSignals();
  if (DrainEvents() || timeoutMs == 0) return;
  pollfd fds[3] = {{ConnectionNumber(dpy_), POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}, {signal_fd_, POLLIN, 0}};
  if (poll(fds, signal_fd_ >= 0 ? 3 : 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) {
    char buffer[64];
    while (read(wake_pipe_[0], buffer, sizeof buffer) > 0) {}
  }
  if (signal_fd_ >= 0) ReadSignals();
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

TRect TX11Backend::WorkArea() {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  TRect area = ScreenRect();
  const Atom workArea = XInternAtom(dpy_, "_NET_WORKAREA", False);
  if (XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count >= 4) {
    const long* v = reinterpret_cast<const long*>(data);
    if (v[2] > 0 && v[3] > 0) area = Bounds(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
  }
  if (data) XFree(data);
  return area;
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
