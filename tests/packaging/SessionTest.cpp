// The kiosk session: it keeps the screen on, keeps Tovira running through crashes with pauses that
// grow, ends when Tovira exits 0, and under its openbox configuration gives a visitor's keys to
// nothing but the kiosk.
#include "KioskFixture.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace {

// A stand-in Tovira: records its process and start time (ms) as a line of "starts", then does what
// the line of "plan" for this start says, and runs until it is ended when the plan says nothing.
constexpr const char* kStandIn = R"sh(#!/bin/sh
here=$(dirname "$0")
echo "$$ $(date +%s%3N)" >> "$here/starts"
n=$(wc -l < "$here/starts")
case "$(sed -n "${n}p" "$here/plan")" in
  crash) kill -KILL $$ ;;
  fail) exit 3 ;;
  exit0) exit 0 ;;
esac
exec sleep 600
)sh";

struct TStart {
  pid_t Pid;
  long long Ms;
};

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

} // namespace

class SessionTest : public KioskTest {
protected:
  // One second of the restart pauses, in milliseconds, for the sessions that run the stand-in.
  static constexpr int kSecondMs = 50;

  SessionTest() : standIn_(x_.TempDir() + "/standin") {}

  void SetUp() override {
    KioskTest::SetUp();
    if (HasFatalFailure()) return;
    for (const std::string& dir : {InstallDir(), standIn_}) {
      std::string output;
      ASSERT_EQ(RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", dir, "--component", "Session"}, {},
                           60000, &output),
                0)
          << output;
    }
  }

  void TearDown() override {
    if (!session_) return;
    const std::vector<pid_t> left = Children();
    session_->Stop(10000);
    for (pid_t pid : left) kill(pid, SIGKILL);
  }

  // The stand-in in place of Tovira beside the session script, with its plan, one step a line.
  void StandIn(const std::vector<std::string>& plan) {
    std::ofstream(standIn_ + "/Tovira") << kStandIn;
    std::filesystem::permissions(standIn_ + "/Tovira", std::filesystem::perms::owner_all);
    std::ofstream out(standIn_ + "/plan");
    for (const std::string& step : plan) out << step << "\n";
  }
  std::vector<TStart> Starts() const {
    std::vector<TStart> starts;
    std::ifstream in(standIn_ + "/starts");
    TStart s{};
    while (in >> s.Pid >> s.Ms) starts.push_back(s);
    return starts;
  }
  bool WaitForStarts(size_t n, int timeoutMs = 10000) const {
    return WaitUntil([&] { return Starts().size() >= n; }, timeoutMs);
  }

  // Runs the session script of the stand-in's folder (standIn) or of the installed kiosk.
  TChildProcess& StartSession(bool standIn, const std::vector<std::string>& args = {},
                              const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> argv{(standIn ? standIn_ : InstallDir()) + "/tovira-session"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = x_.Environment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    if (standIn) env.push_back("TOVIRA_SESSION_SECOND_MS=" + std::to_string(kSecondMs));
    session_ = std::make_unique<TChildProcess>(argv, env, TChildProcess::TOptions{.captureOutput = false});
    return *session_;
  }
  // The processes the session runs now (Tovira, openbox).
  std::vector<pid_t> Children() const { return ChildrenOf(session_->Pid()); }
  // The session's Tovira, by its program file; 0 when it runs none.
  pid_t Tovira() const {
    for (pid_t pid : Children()) {
      std::error_code error;
      if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == InstallDir() + "/Tovira")
        return pid;
    }
    return 0;
  }

  std::string XsetQuery() const {
    std::string output;
    RunProcess({"xset", "q"}, x_.Environment(), 10000, &output);
    return output;
  }

  // Presses the keys in order and lets them go in reverse, as a hand plays a chord.
  void Chord(std::initializer_list<KeySym> keys) {
    Display* dpy = x_.Connection();
    for (KeySym key : keys) XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
      XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *key), False, CurrentTime);
    XSync(dpy, False);
  }
  // Waits until the window manager has handled every event sent before: it answers a frame
  // extents request of a new window only after those.
  bool WindowManagerCaughtUp() {
    Display* dpy = x_.Connection();
    const Window probe = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom request = XInternAtom(dpy, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(dpy, False);
    const bool answered = WaitUntil([&] {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(dpy, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data);
      if (data) XFree(data);
      return type == XA_CARDINAL;
    });
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    return answered;
  }

private:
  std::string standIn_;
  std::unique_ptr<TChildProcess> session_;
};

TEST_F(SessionTest, TurnsBlankingOffRunsToviraAndClosesItWhenTheSessionIsEnded) {
  ASSERT_NE(XsetQuery().find("prefer blanking:  yes"), std::string::npos) << "the server blanks by default";
  StandIn({});
  TChildProcess& session = StartSession(true);
  ASSERT_TRUE(WaitForStarts(1));
  EXPECT_TRUE(WaitUntil([&] {
    // Xvfb may have no power saving at all; where it has, it is off.
    const std::string q = XsetQuery();
    return q.find("prefer blanking:  no") != std::string::npos && q.find("timeout:  0 ") != std::string::npos &&
           q.find("DPMS is Enabled") == std::string::npos;
  })) << XsetQuery();

  // A logout or shutdown ends the session with SIGTERM: Tovira is asked to close, and the session
  // ends with it without starting it again.
  const pid_t tovira = Starts()[0].Pid;
  EXPECT_EQ(session.Stop(5000), 0);
  EXPECT_TRUE(WaitUntil([&] { return !Alive(tovira); }));
  EXPECT_EQ(Starts().size(), 1u);
}

// Some servers refuse every xset command that names power saving, whatever else it asks for: the
// screen saver and blanking are still turned off there.
TEST_F(SessionTest, TurnsBlankingOffOnAServerThatRefusesPowerSaving) {
  const std::string bin = x_.TempDir() + "/bin";
  std::filesystem::create_directories(bin);
  std::ofstream(bin + "/xset") << "#!/bin/sh\ncase \" $* \" in *' -dpms '*|*' +dpms '*|*' dpms '*)\n"
                                  "  echo 'server does not have extension for dpms option' >&2; exit 1 ;;\nesac\n"
                                  "exec /usr/bin/xset \"$@\"\n";
  std::filesystem::permissions(bin + "/xset", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  StandIn({});
  StartSession(true, {}, {"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin")});
  ASSERT_TRUE(WaitForStarts(1));
  EXPECT_TRUE(WaitUntil([&] {
    const std::string q = XsetQuery();
    return q.find("prefer blanking:  no") != std::string::npos && q.find("timeout:  0 ") != std::string::npos;
  })) << XsetQuery();
}

TEST_F(SessionTest, AKilledToviraIsStartedAgainAfterThePause) {
  StandIn({});
  StartSession(true);
  ASSERT_TRUE(WaitForStarts(1));
  const long long killed = NowMs();
  kill(Starts()[0].Pid, SIGKILL);
  ASSERT_TRUE(WaitForStarts(2, 5000)) << "Tovira was not started again";
  EXPECT_GE(Starts()[1].Ms - killed, kSecondMs - 1) << "started again without the pause";
}

TEST_F(SessionTest, ToviraExitingWithZeroEndsTheSession) {
  // A crash first: the session goes on after it, and ends at the exit 0 that follows.
  StandIn({"crash", "exit0"});
  TChildProcess& session = StartSession(true);
  EXPECT_EQ(session.Wait(10000), 0);
  EXPECT_EQ(Starts().size(), 2u);
}

TEST_F(SessionTest, CrashesInARowAreFollowedByLongerAndLongerPauses) {
  // Ended by a signal or with a non-zero status: both are crashes.
  StandIn({"crash", "fail", "crash", "fail", "crash"});
  StartSession(true);
  ASSERT_TRUE(WaitForStarts(6, 20000));
  const std::vector<TStart> starts = Starts();
  for (size_t i = 1; i < starts.size(); ++i) {
    const long long pause = (1LL << (i - 1)) * kSecondMs;
    EXPECT_GE(starts[i].Ms - starts[i - 1].Ms, pause) << "start " << i;
  }
}

TEST_F(SessionTest, TheInstalledKioskIsStartedAgainAfterACrashAndEndsTheSessionWhenClosed) {
  TChildProcess& session = StartSession(false);
  ASSERT_NE(x_.FindWindowByName(kCaption, 20000), 0u);
  const pid_t first = Tovira();
  ASSERT_GT(first, 0);

  kill(first, SIGKILL);
  // One look at the processes a time: the ended one may still be there for a first look and gone
  // for a second.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const pid_t now = Tovira();
        return now != 0 && now != first;
      },
      10000))
      << "not started again";
  ASSERT_NE(x_.FindWindowByName(kCaption, 20000), 0u);

  // Closed as the operator or the system closes it: exit status 0, and the session ends. (A pid of
  // 0 would signal the test's own process group, the test runner with it.)
  const pid_t second = Tovira();
  ASSERT_GT(second, 0) << "the kiosk started again is gone; the session " << (session.Running() ? "runs" : "ended");
  kill(second, SIGTERM);
  EXPECT_EQ(session.Wait(15000), 0);
}

TEST_F(SessionTest, UnderTheSessionsOpenboxAVisitorsKeysReachOnlyTheKiosk) {
  StartSession(false, {"--openbox"});
  const XWindow kiosk = x_.FindWindowByName(kCaption, 20000);
  ASSERT_NE(kiosk, 0u);
  ASSERT_TRUE(WaitUntil([&] { return x_.HasWindowManager(); }, 10000));
  const pid_t tovira = Tovira();
  const TRect place = x_.WindowGeometry(kiosk);
  const std::vector<XWindow> windows = RootChildren();

  // What openbox's own bindings do: close (Alt+F4), the window menu (Alt+Space), show the desktop
  // (Super+D), switch windows or desktops, lower the window (Alt+Escape).
  Chord({XK_Alt_L, XK_F4});
  Chord({XK_Alt_L, XK_space});
  Chord({XK_Super_L, XK_d});
  Chord({XK_Alt_L, XK_Tab});
  Chord({XK_Control_L, XK_Alt_L, XK_Left});
  Chord({XK_Super_L, XK_F2});
  Chord({XK_Alt_L, XK_Escape});
  EXPECT_TRUE(WindowManagerCaughtUp()) << "openbox still holds the keyboard (a menu, a window switch)";

  EXPECT_TRUE(Alive(tovira) && Tovira() == tovira);
  EXPECT_TRUE(x_.WindowViewable(kiosk)) << "the kiosk was hidden";
  EXPECT_EQ(x_.WindowGeometry(kiosk), place) << "the kiosk was moved or resized";
  EXPECT_EQ(RootChildren(), windows) << "a window or menu opened";
}
