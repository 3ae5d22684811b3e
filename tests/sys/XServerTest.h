#pragma once
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "TXvfb.h"
#include "WaitUntil.h"

// Tests against a private X server, one per test suite, which DISPLAY names while the suite runs,
// with a connection of their own for each test. The server's fixture installs no X error handler
// for the process, so the errors that the code under test must trap itself still end the test
// when it does not.
class XServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (const char* old = std::getenv("DISPLAY")) FOldDisplay = old;
    FServer = std::make_unique<TXvfb>(800, 600);
    setenv("DISPLAY", FServer->Name().c_str(), 1);
  }
  static void TearDownTestSuite() {
    FServer.reset();
    if (FOldDisplay)
      setenv("DISPLAY", FOldDisplay->c_str(), 1);
    else
      unsetenv("DISPLAY");
    FOldDisplay.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(FServer) << "Xvfb did not start";
    FDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(FDisplay, nullptr);
    FRoot = DefaultRootWindow(FDisplay);
  }
  void TearDown() override {
    if (FDisplay) XCloseDisplay(FDisplay);
  }

  // A mapped window with the input focus, listening for keys.
  Window FocusedWindow() {
    Window w = XCreateSimpleWindow(FDisplay, FRoot, 10, 10, 200, 100, 0, 0, 0);
    XSelectInput(FDisplay, w, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(FDisplay, w);
    XEvent ev;
    do XNextEvent(FDisplay, &ev);
    while (ev.type != MapNotify);
    XSetInputFocus(FDisplay, w, RevertToParent, CurrentTime);
    XSync(FDisplay, False);
    return w;
  }

  // The next key event at the focused window as "+text" for a press and "-text" for a release,
  // with the keysym's name for keys that make no text; "" when none comes within the wait.
  std::string NextKey(int waitMs = 1000) {
    std::string key;
    WaitUntil(
        [&] {
          while (XPending(FDisplay)) {
            XEvent ev;
            XNextEvent(FDisplay, &ev);
            if (ev.type == MappingNotify) XRefreshKeyboardMapping(&ev.xmapping);
            if (ev.type != KeyPress && ev.type != KeyRelease) continue;
            KeySym sym = NoSymbol;
            char text[16] = {};
            int n = XLookupString(&ev.xkey, text, sizeof text - 1, &sym, nullptr);
            const char* name = XKeysymToString(sym);
            std::string shown = n > 0 && text[0] >= ' ' ? std::string(text, size_t(n)) : name ? name : "?";
            key = (ev.type == KeyPress ? "+" : "-") + shown;
            return true;
          }
          return false;
        },
        waitMs, 5);
    return key;
  }

  static inline std::unique_ptr<TXvfb> FServer;
  static inline std::optional<std::string> FOldDisplay;
  Display* FDisplay = nullptr;
  Window FRoot = None;
};
