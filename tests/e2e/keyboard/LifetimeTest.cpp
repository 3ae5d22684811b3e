// When the keyboard runs: only beside the kiosk and only once; it ends by its own close key and
// when the kiosk closes.
#include "KelpadFixture.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

namespace {

// Hears every window that is mapped on the screen from the moment it is made.
class TMapWatch {
public:
  explicit TMapWatch(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    if (!dpy_) return;
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~TMapWatch() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  bool Watching() const { return dpy_ != nullptr; }
  int Mapped() {
    XSync(dpy_, False);
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
      mapped_ += e.type == MapNotify;
    }
    return mapped_;
  }

private:
  Display* dpy_;
  int mapped_ = 0;
};

} // namespace

TEST_P(KelpadTest, WithoutTheKioskItEndsAtOnceAndShowsNothing) {
  TMapWatch watch(x_.Name());
  ASSERT_TRUE(watch.Watching());
  TChildProcess keyboard({KeyboardProgram()}, Environment(), TChildProcess::TOptions{.captureOutput = false});
  EXPECT_EQ(keyboard.Wait(5000), std::optional<int>(0));
  EXPECT_EQ(watch.Mapped(), 0) << "a window showed";
}

TEST_P(KelpadTest, TouchingTheKeyButtonAgainLeavesOneKeyboard) {
  ASSERT_NE(StartKioskWithField(), 0u);
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  const std::vector<TKeyboardProcess> first = KeyboardsOfKiosk();
  ASSERT_EQ(first.size(), 1u);

  Touch(BarPoint(304 + 40, 4 + 25)); // 键盘
  std::vector<TKeyboardProcess> both;
  ASSERT_TRUE(WaitUntil([&] { return (both = KeyboardsOfKiosk()).size() == 2 && both[1].Ended; }, 10000))
      << "no second keyboard came and went";
  EXPECT_EQ(both[1].ExitStatus, 0);
  EXPECT_EQ(both[0].Pid, first[0].Pid);
  EXPECT_FALSE(both[0].Ended);
  EXPECT_EQ(KeyboardWindows(), 1);
  EXPECT_TRUE(x_.WindowViewable(keyboard));
  EXPECT_EQ(x_.WindowGeometry(keyboard), kDesignBounds);
}

TEST_P(KelpadTest, ItsCloseKeyEndsIt) {
  ASSERT_NE(StartKioskWithField(), 0u);
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);

  Touch(ControlKeyCentre(keyboard, "btnClose"));
  std::vector<TKeyboardProcess> closed;
  ASSERT_TRUE(WaitUntil([&] { return (closed = KeyboardsOfKiosk()).size() == 1 && closed[0].Ended; }, 10000))
      << "关闭键盘 did not end the keyboard";
  EXPECT_EQ(closed[0].ExitStatus, 0);
  EXPECT_FALSE(x_.WindowViewable(keyboard));

  // The kiosk's next 键盘 starts a new one.
  EXPECT_NE(OpenKeyboard(), 0u) << "键盘 did not start the keyboard again";
}

// The kiosk asks the keyboard to go when the visitor is done: it goes as its close key makes it
// go, exit code 0 and no key left held, where a kill would leave a Shift held from a stroke cut in
// the middle.
TEST_P(KelpadTest, AskedToGoItClosesAsByItsCloseKey) {
  ASSERT_NE(StartKioskWithField(), 0u);
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  Display* dpy = x_.Connection();
  const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
  const auto held = [&] {
    char keys[32];
    XQueryKeymap(dpy, keys);
    return (keys[shift / 8] >> (shift % 8)) & 1;
  };
  XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
  XSync(dpy, False);
  ASSERT_TRUE(held());

  const std::vector<TKeyboardProcess> running = KeyboardsOfKiosk();
  ASSERT_EQ(running.size(), 1u);
  kill(running[0].Pid, SIGTERM);
  std::vector<TKeyboardProcess> closed;
  ASSERT_TRUE(WaitUntil([&] { return (closed = KeyboardsOfKiosk()).size() == 1 && closed[0].Ended; }, 10000))
      << "the keyboard did not end";
  EXPECT_EQ(closed[0].ExitStatus, 0) << "it did not end by its own way out";
  EXPECT_FALSE(held()) << "Shift was left held";
  EXPECT_FALSE(x_.WindowViewable(keyboard));
}

TEST_P(KelpadTest, ClosingTheKioskEndsIt) {
  const XWindow kiosk = StartKioskWithField();
  ASSERT_NE(kiosk, 0u);
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  // The kiosk ends the first process of its session named like the keyboard: this one, whatever
  // other sessions on the machine run.

  x_.SendCloseRequest(kiosk);
  EXPECT_EQ(Kiosk().Wait(15000), std::optional<int>(0)) << "the kiosk did not close";
  EXPECT_TRUE(WaitUntil([&] { return RunningKeyboards().empty(); }, 5000)) << "the keyboard outlived the kiosk";
  EXPECT_TRUE(WaitUntil([&] { return !x_.WindowViewable(keyboard); }, 5000));
}
