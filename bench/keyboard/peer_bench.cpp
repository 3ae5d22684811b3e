// Kelpad against matchbox-keyboard on one private Xvfb (1280 × 1024, no window manager), the two
// started in alternation, several runs each. For each keyboard it measures:
//
//   mapped  exec to the MapNotify of the program's top-level window, which this program sees
//           through SubstructureNotify on the root window;
//   PSS     /proc/PID/smaps_rollup, SETTLE seconds after the window was mapped;
//   idle    the time on a CPU (/proc/PID/schedstat) over IDLE seconds of a keyboard left alone, as
//           a share of one core, and its voluntary context switches (/proc/PID/status) per second as the
//           count of its wakeups;
//   touch   a window of this program's holds the input focus; the letter q of the keyboard is
//           touched with XTest (press, hold, release, XSync) and the time from the release to the
//           KeyPress at that window is taken, p50 and p99 over TOUCHES touches.
//
// Kelpad runs only while the browser's name "MutexTovira" is held: this program holds it, with
// XDG_RUNTIME_DIR set to a private folder for itself and the keyboards it starts.
//
// Usage: peer_bench [--kelpad PATH] [--baseline PATH] [--runs N] [--idle-seconds S] [--touches N] [--quick]
// PATH defaults to the Kelpad built beside this program (build/keyboard/Kelpad). --baseline adds
// another Kelpad (an earlier build, say) to the same runs, in the same alternation. matchbox-keyboard
// is installed with apt-get when missing (as root).
#include "bench/StartBench.h"
#include "keyboard/KeyTable.h"
#include "platform/sys/TLockFileMutex.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

namespace {

using namespace StartBench;

constexpr double kSettleSeconds = 3.0;
constexpr int kHoldMs = 20;    // how long a finger rests on the key
constexpr int kBetweenMs = 10; // the pause after one touch's keystroke before the next touch

bool OnPath(const std::string& name) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(path, dir, ':'))
    if (Runnable(dir + "/" + name)) return true;
  return false;
}

void EnsureMatchbox() {
  if (OnPath("matchbox-keyboard")) return;
  if (geteuid() != 0) Fail("please install matchbox-keyboard (apt-get needs root)");
  if (std::system("DEBIAN_FRONTEND=noninteractive apt-get update -q && DEBIAN_FRONTEND=noninteractive "
                  "apt-get install -y -q --no-install-recommends matchbox-keyboard") != 0)
    Fail("apt-get could not install matchbox-keyboard");
}

struct TKeyboard {
  std::string name;
  std::vector<std::string> command;
  // The middle of the letter q in a window of the given size.
  std::function<std::pair<int, int>(int width, int height)> letterQ;
  std::vector<double> mappedMs, pssKib, touchUs;
  double cpuPercent = NAN, wakeupsPerSecond = NAN;
  int wrongKeys = 0, lostTouches = 0;
};

// touches touches of the letter q; the time from each release to the KeyPress, in microseconds.
void Touch(TSink& x, TRun& run, TKeyboard& keyboard, int touches) {
  const auto [dx, dy] = keyboard.letterQ(run.place.width, run.place.height);
  Display* dpy = x.dpy;
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), run.place.x + dx, run.place.y + dy, CurrentTime);
  XSync(dpy, False);
  x.Drain(0.1);
  for (int i = 0; i < touches; ++i) {
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XSync(dpy, False);
    XEvent key{};
    // A keyboard that types on the press has typed by the end of the hold.
    const bool onPress = x.Next([](const XEvent& e) { return e.type == KeyPress; }, kHoldMs / 1000.0, &key);
    const auto t0 = Clock::now();
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    if (!onPress && !x.Next([](const XEvent& e) { return e.type == KeyPress; }, 2.0, &key)) {
      ++keyboard.lostTouches;
      continue;
    }
    keyboard.touchUs.push_back(onPress ? 0.0 : SecondsSince(t0) * 1e6);
    if (XLookupKeysym(&key.xkey, 0) != XK_q) ++keyboard.wrongKeys;
    const unsigned keycode = key.xkey.keycode;
    x.Next([&](const XEvent& e) { return e.type == KeyRelease && e.xkey.keycode == keycode; }, "the key's release");
    x.Drain(kBetweenMs / 1000.0);
  }
}

struct TOptions {
  std::string kelpad, baseline;
  int runs = 7, touches = 500;
  double idleSeconds = 60;
};

TOptions ParseOptions(int argc, char** argv) {
  TOptions o;
  o.kelpad = BesideSelf("../../keyboard/Kelpad");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--kelpad")
      o.kelpad = value();
    else if (a == "--baseline")
      o.baseline = value();
    else if (a == "--runs")
      o.runs = std::atoi(value().c_str());
    else if (a == "--touches")
      o.touches = std::atoi(value().c_str());
    else if (a == "--idle-seconds")
      o.idleSeconds = std::atof(value().c_str());
    else if (a == "--quick")
      o.runs = 3, o.touches = 150, o.idleSeconds = 15;
    else
      Fail("usage: peer_bench [--kelpad PATH] [--baseline PATH] [--runs N] [--idle-seconds S] [--touches N] "
           "[--quick]");
  }
  if (o.runs < 1 || o.touches < 1 || o.idleSeconds <= 0) Fail("runs, touches and idle seconds must be positive");
  if (!Runnable(o.kelpad)) Fail("no Kelpad at " + o.kelpad + " (build it, or give --kelpad)");
  if (!o.baseline.empty() && !Runnable(o.baseline)) Fail("no Kelpad at " + o.baseline);
  return o;
}

void PrintSummary(const std::vector<TKeyboard>& keyboards, const TOptions& o) {
  std::printf("\nmedians of %d runs; idle over %.0f s; touches: %d each\n", o.runs, o.idleSeconds, o.touches);
  std::printf("%-18s %10s %10s %10s %12s %12s %12s\n", "keyboard", "mapped", "PSS", "idle CPU", "wakeups/s",
              "touch p50", "touch p99");
  for (const TKeyboard& k : keyboards) {
    std::printf("%-18s %7.1f ms %6.2f MiB %8.3f %% %12.1f %9.2f ms %9.2f ms", k.name.c_str(), Median(k.mappedMs),
                Median(k.pssKib) / 1024.0, k.cpuPercent, k.wakeupsPerSecond, Percentile(k.touchUs, 50) / 1000.0,
                Percentile(k.touchUs, 99) / 1000.0);
    if (k.lostTouches || k.wrongKeys)
      std::printf("  (%d touches typed nothing, %d the wrong key)", k.lostTouches, k.wrongKeys);
    std::printf("\n");
  }
  const TKeyboard& kelpad = keyboards.front();
  const TKeyboard& peer = keyboards.back();
  const auto goal = [](const char* what, bool met, const char* detail) {
    std::printf("%-38s %s (%s)\n", what, met ? "met" : "MISSED", detail);
  };
  std::printf("\n");
  goal("mapped at most the peer's", Median(kelpad.mappedMs) <= Median(peer.mappedMs), "medians");
  goal("PSS at most 2 x the peer's", Median(kelpad.pssKib) <= 2 * Median(peer.pssKib), "medians");
  goal("idle CPU at most 0.3 % of a core", kelpad.cpuPercent <= 0.3, "50 ms guard running");
  goal("touch -> keystroke p99 at most 2 ms", Percentile(kelpad.touchUs, 99) <= 2000, "release to KeyPress");
}

int Run(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  EnsureMatchbox();
  const std::string folders = PrivateFolders("peer-bench");
  bool exists = false;
  if (!TLockFileMutex().CreateMutex("MutexTovira", exists)) Fail("cannot hold the name MutexTovira");

  TXvfb xvfb;
  setenv("DISPLAY", xvfb.display.c_str(), 1);
  TSink x(xvfb.display);

  // Kelpad first and the peer last; the goals compare these two.
  std::vector<TKeyboard> keyboards;
  const auto kelpad = [&](const char* name, const std::string& path) {
    TKeyboard& k = keyboards.emplace_back();
    k.name = name;
    k.command = {path};
    k.letterQ = [](int, int) {
      const TKeyDef& q = kKeys[size_t(KeyIndex(20))];
      return std::pair{q.Left + q.Width / 2, q.Top + q.Height / 2};
    };
  };
  kelpad("Kelpad", options.kelpad);
  if (!options.baseline.empty()) kelpad("Kelpad (baseline)", options.baseline);
  TKeyboard& peer = keyboards.emplace_back();
  peer.name = "matchbox-keyboard";
  peer.command = {"matchbox-keyboard"};
  // Its default layout: four rows, q the first of eleven keys in the top one.
  peer.letterQ = [](int width, int height) { return std::pair{width / 22, height / 8}; };

  // One start of each first, so that no measured run pays for a cold disk.
  for (TKeyboard& k : keyboards) TRun warmUp(x, k.name, k.command, environ);

  const int touchesPerRun = (options.touches + options.runs - 1) / options.runs;
  for (int i = 0; i < options.runs; ++i)
    for (TKeyboard& k : keyboards) {
      TRun run(x, k.name, k.command, environ);
      x.Drain(kSettleSeconds);
      const long pss = ProcField(run.pid, "smaps_rollup", "Pss:");
      k.mappedMs.push_back(run.mappedMs);
      k.pssKib.push_back(double(pss));
      const int touches = std::min(touchesPerRun, options.touches - i * touchesPerRun);
      if (touches > 0) Touch(x, run, k, touches);
      std::printf("%-18s run %d: mapped %6.1f ms  PSS %6.2f MiB  window %dx%d+%d+%d\n", k.name.c_str(), i + 1,
                  run.mappedMs, double(pss) / 1024.0, run.place.width, run.place.height, run.place.x, run.place.y);
      std::fflush(stdout);
    }

  for (TKeyboard& k : keyboards) {
    TRun run(x, k.name, k.command, environ);
    x.Drain(kSettleSeconds);
    const double cpu0 = CpuSeconds(run.pid);
    const long switches0 = ProcField(run.pid, "status", "voluntary_ctxt_switches:");
    const auto t0 = Clock::now();
    x.Drain(options.idleSeconds);
    const double seconds = SecondsSince(t0);
    const double cpu = CpuSeconds(run.pid) - cpu0;
    const long switches = ProcField(run.pid, "status", "voluntary_ctxt_switches:") - switches0;
    k.cpuPercent = cpu / seconds * 100.0;
    k.wakeupsPerSecond = double(switches) / seconds;
    std::printf("%-18s idle %.0f s: CPU %.3f %%, %.1f wakeups/s\n", k.name.c_str(), seconds, k.cpuPercent,
                k.wakeupsPerSecond);
    std::fflush(stdout);
  }

  PrintSummary(keyboards, options);
  fs::remove_all(folders);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peer_bench: %s\n", e.what());
    return 1;
  }
}
