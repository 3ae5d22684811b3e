/*
 * Nested traps share one Xlib error handler, installed by the outermost for its display; each trap
 * compares the shared error count with its starting value.
 */
#include "TXErrorTrap.h"

#include <X11/Xlib.h>

namespace {

// One handler for the whole process, installed by the outermost trap.
Display* trapped = nullptr;
int depth = 0;
int errors = 0;
XErrorHandler previous = nullptr;

int Handle(Display* dpy, XErrorEvent* event) {
  if (dpy == trapped) {
    ++errors;
    return 0;
  }
  return previous ? previous(dpy, event) : 0;
}

} // namespace

TXErrorTrap::TXErrorTrap(Display* dpy) : dpy_(dpy), errors_before_(errors) {
  if (depth++ == 0) {
    trapped = dpy;
    previous = XSetErrorHandler(Handle);
  }
}

TXErrorTrap::~TXErrorTrap() {
  // Syncing first makes pending errors arrive while the handler is still installed.
  if (dpy_) XSync(dpy_, False);
  if (--depth == 0) {
    XSetErrorHandler(previous);
    trapped = nullptr;
    previous = nullptr;
  }
}

bool TXErrorTrap::Caught() const {
  XSync(dpy_, False);
  return errors != errors_before_;
}
