#include "platform/sys/XHeldKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

void ReleaseHeldKeycodes(Display* display, std::span<const unsigned> keycodes) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) return;
  char held[32] = {};
  XQueryKeymap(display, held);
  for (unsigned keycode : keycodes) {
    if (keycode == 0 || keycode > 255) continue;
    const char bit = char(1 << (keycode % 8));
    if (!(held[keycode / 8] & bit)) continue;
    held[keycode / 8] &= char(~bit); // a keycode listed twice is released once
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  }
  XFlush(display);
}
