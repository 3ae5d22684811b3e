// The keyboard for a touched field against the keyboard of 键盘: the installed kiosk (AutoKeyboard=1)
// on a private Xvfb (1024 × 768, no window manager) shows a page with text fields; the bench
// touches a field, and in alternation the bar's 键盘, and takes the time from the touch's release
// (XTest, XSync) to the MapNotify of the keyboard's window, which it hears through
// SubstructureNotify on the root window. After each touch it closes the keyboard again (a touch of
// the page's background, or 关闭键盘) and waits until the keyboard's process has gone.
//
// Usage: field_bench [--touches N]   (50 of each by default)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TChildProcess.h"
#include "TXvfb.h"
#include "WaitUntil.h"
#include "keyboard/KeyTable.h"
#include "keyboard/KeyboardPlace.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kKeyboardCaption = "Quillo软键盘";
constexpr int kBarHeight = 57;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(std::ceil(p / 100.0 * double(v.size()))) - 1)];
}

// The running processes of this executable.
int Running(const std::string& exe) {
  int n = 0;
  DIR* dir = opendir("/proc");
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    if (std::atoi(e->d_name) <= 0) continue;
    std::error_code error;
    n += std::filesystem::read_symlink("/proc/" + std::string(e->d_name) + "/exe", error) == exe;
  }
  if (dir) closedir(dir);
  return n;
}

// Hears the keyboard's window mapped on the root window.
class TMapWatch {
public:
  explicit TMapWatch(const std::string& display) : dpy_(XOpenDisplay(display.c_str())) {
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~TMapWatch() { XCloseDisplay(dpy_); }
  void Clear() {
    XSync(dpy_, False);
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
    }
  }
  // Waits for the keyboard's MapNotify; the time it came, or nothing after 10 s.
  std::optional<Clock::time_point> Mapped() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      while (XPending(dpy_)) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type != MapNotify) continue;
        const auto at = Clock::now();
        char* name = nullptr;
        const bool ours = XFetchName(dpy_, e.xmap.window, &name) && name && std::strcmp(name, kKeyboardCaption) == 0;
        if (name) XFree(name);
        if (ours) return at;
      }
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, 10);
    }
    return std::nullopt;
  }

private:
  Display* dpy_;
};

} // namespace

int main(int argc, char** argv) {
  int touches = 50;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--touches") touches = std::atoi(argv[++i]);

  TXvfb x;
  const std::string dir = x.TempDir() + "/kiosk";
  for (const char* component : {"Tovira", "Kelpad"})
    if (RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", dir, "--component", component}, {}, 60000) !=
        0) {
      std::fprintf(stderr, "cannot install %s\n", component);
      return 1;
    }
  TChildProcess server({PAGE_SERVER, PAGES_DIR});
  const std::optional<std::string> port = server.WaitForPrefix("port ", 10000);
  if (!port) return 1;
  std::ofstream(dir + "/Tovira.dat", std::ios::binary | std::ios::trunc)
      << "[Common]\r\nHomepage=http://127.0.0.1:" << port->substr(5) << "/fields.html\r\nAutoKeyboard=1\r\n";
  TChildProcess kiosk({dir + "/Tovira"}, x.Environment(), TChildProcess::TOptions{.captureOutput = false});
  if (!x.FindWindowByName("Quillo触摸浏览器", 15000) || !server.WaitForPrefix("report loaded=fields", 15000)) {
    std::fprintf(stderr, "the kiosk did not show its page\n");
    return 1;
  }
  const std::string kelpad = dir + "/Kelpad";
  const TRect keyboard = KeyboardPlace({0, 0, x.Width(), x.Height()});
  const TControlKeyDef& close = kControlKeys[0];

  TMapWatch watch(x.Name());
  std::vector<double> field, key;
  int strays = 0;
  for (int i = 0; i < touches; ++i) {
    for (bool byField : {true, false}) {
      watch.Clear();
      if (byField)
        x.Move(200, 70); // field a
      else
        x.Move(304 + 40, x.Height() - kBarHeight + 4 + 25); // 键盘
      x.Press();
      x.Release();
      const auto released = Clock::now();
      const std::optional<Clock::time_point> mapped = watch.Mapped();
      if (!mapped) {
        std::fprintf(stderr, "no keyboard came (%s, touch %d, %d running)\n", byField ? "field" : "键盘", i, Running(kelpad));
        return 1;
      }
      (byField ? field : key).push_back(std::chrono::duration<double, std::milli>(*mapped - released).count());
      // Away again: the page's background for the field's keyboard, 关闭键盘 for the other. The
      // kiosk asks the first process named like the keyboard to go, which on a machine shared
      // with other tests may be another's: then 关闭键盘 closes this one.
      const TPoint closeKey{keyboard.Left + close.Left + close.Width / 2, keyboard.Top + close.Top + close.Height / 2};
      if (byField)
        x.Click(800, 400);
      else
        x.Click(closeKey.X, closeKey.Y);
      if (!WaitUntil([&] { return Running(kelpad) == 0; }, 3000)) {
        ++strays;
        x.Click(closeKey.X, closeKey.Y);
        if (!WaitUntil([&] { return Running(kelpad) == 0; }, 10000)) {
          std::fprintf(stderr, "the keyboard did not go (%s, touch %d)\n", byField ? "field" : "键盘", i);
          return 1;
        }
      }
    }
  }
  std::printf("touch to keyboard mapped, %d touches each (ms)\n", touches);
  std::printf("%-24s %8s %8s\n", "", "p50", "p95");
  std::printf("%-24s %8.1f %8.1f\n", "a field (AutoKeyboard)", Percentile(field, 50), Percentile(field, 95));
  std::printf("%-24s %8.1f %8.1f\n", "键盘", Percentile(key, 50), Percentile(key, 95));
  if (strays) std::printf("%d keyboards had to be closed by their own key\n", strays);
  return 0;
}
