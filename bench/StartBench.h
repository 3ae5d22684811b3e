#pragma once
// What the benchmarks that start whole programs on a private X server share: the server, a
// connection that watches the root window for the programs' windows (and holds the input focus
// in a window of its own), a started program timed from exec to the MapNotify of its window,
// private folders, /proc readings and medians.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace StartBench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTimeoutSeconds = 10.0;

[[noreturn]] inline void Fail(const std::string& why) { throw std::runtime_error(why); }

inline double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

inline double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(std::ceil(p / 100.0 * double(v.size()))) - 1)];
}

// The number after key at the start of a line of /proc/PID/file ("Pss:" in smaps_rollup).
inline long ProcField(int pid, const char* file, const char* key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n);
  return -1;
}

// PSS in KiB by what is mapped (a library's path, "[heap]", "" for anonymous memory), from
// /proc/PID/smaps; the parts of one file add up.
inline std::map<std::string, long> PssByMapping(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::map<std::string, long> pss;
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.compare(0, 4, "Pss:") == 0) {
      pss[name] += std::atol(line.c_str() + 4);
    } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      // "start-end perms offset dev inode   path": the path is what follows the inode.
      std::istringstream fields(line);
      std::string field;
      for (int i = 0; i < 5; ++i) fields >> field;
      std::getline(fields >> std::ws, name);
    }
  }
  return pss;
}

// The time the process has run on a CPU, in seconds. The scheduler's own count (schedstat, in
// nanoseconds) sees the short bursts of a timer that the clock-tick sampling of utime and stime
// mostly misses or charges a whole tick for; those are the fallback.
inline double CpuSeconds(int pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  if (sched >> ns && ns >= 0) return double(ns) / 1e9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

inline bool Runnable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// A file in the folder of the running benchmark, or beside it (relative paths are resolved there).
inline std::string BesideSelf(const std::string& relative) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal().string();
}

// A private home, config, cache, data and runtime folder for the bench and the programs it starts,
// and no session bus; returns the folder that holds them all.
inline std::string PrivateFolders(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("mkdtemp");
  const std::string base = pattern;
  for (const char* sub : {"home", "config", "cache", "data", "runtime"}) fs::create_directory(base + "/" + sub);
  chmod((base + "/runtime").c_str(), 0700);
  setenv("HOME", (base + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + base + "/no-bus").c_str(), 1);
  return base;
}

// A private X server without a window manager, ended with this object.
struct TXvfb {
  pid_t pid = 0;
  std::string display;

  explicit TXvfb(const std::string& geometry = "1280x1024x24") {
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe");
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",   "-displayfd", fd,    "-screen", "0",
                                     geometry, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start Xvfb");
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char buffer[32] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n <= 0) Fail("Xvfb did not start");
    display = ":" + std::to_string(std::atoi(buffer));
  }
  ~TXvfb() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

// The bench's own connection: it watches the root for the programs' windows, and its sink window
// (300 × 200 at the top right, clear of the programs' windows) holds the input focus and receives
// keystrokes.
struct TSink {
  Display* dpy = nullptr;
  Window root = 0, sink = 0;

  explicit TSink(const std::string& display) {
    dpy = XOpenDisplay(display.c_str());
    if (!dpy) Fail("cannot open " + display);
    root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = KeyPressMask | KeyReleaseMask;
    a.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    sink = XCreateWindow(dpy, root, 900, 60, 300, 200, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWOverrideRedirect | CWEventMask | CWBackPixel, &a);
    XMapWindow(dpy, sink);
    Next([&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == sink; }, "the sink's map");
    XSetInputFocus(dpy, sink, RevertToParent, CurrentTime);
    XSync(dpy, False);
  }
  ~TSink() { XCloseDisplay(dpy); }
  TSink(const TSink&) = delete;
  TSink& operator=(const TSink&) = delete;

  // Reads events until one matches; false after the timeout.
  bool Next(const std::function<bool(const XEvent&)>& match, double timeout, XEvent* out = nullptr) {
    const auto t0 = Clock::now();
    for (;;) {
      while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (match(e)) {
          if (out) *out = e;
          return true;
        }
      }
      const double left = timeout - SecondsSince(t0);
      if (left <= 0) return false;
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, std::max(1, int(left * 1000)));
    }
  }
  void Next(const std::function<bool(const XEvent&)>& match, const char* what) {
    if (!Next(match, kTimeoutSeconds)) Fail(std::string("timed out waiting for ") + what);
  }
  // Reads and drops events for a while.
  void Drain(double seconds) {
    Next([](const XEvent&) { return false; }, seconds);
  }
};

// A started program, timed from its exec to the MapNotify of its first top-level window; killed
// with this object once that window is gone for good. Its output goes to /dev/null.
struct TRun {
  TSink& x;
  pid_t pid = 0;
  Window window = 0;
  XWindowAttributes place{};
  double mappedMs = 0;

  TRun(TSink& sink, const std::string& name, std::vector<std::string> args, char** env) : x(sink) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) Fail("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    XEvent e;
    if (!x.Next([&](const XEvent& ev) { return ev.type == MapNotify && ev.xmap.window != x.sink; }, kTimeoutSeconds,
                &e)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      Fail(name + " mapped no window");
    }
    mappedMs = SecondsSince(t0) * 1000.0;
    window = e.xmap.window;
    XGetWindowAttributes(x.dpy, window, &place);
  }
  ~TRun() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    x.Next([&](const XEvent& e) { return e.type == DestroyNotify && e.xdestroywindow.window == window; },
           kTimeoutSeconds);
  }
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;
};

} // namespace StartBench
