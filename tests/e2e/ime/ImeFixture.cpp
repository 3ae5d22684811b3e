/*
 * Drives the installed kiosk session on the test's X server and inspects its fcitx5 input method
 * from outside. SetUp installs the Session component and points the homepage at ime.html, and
 * StartSession then launches tovira-session and waits for the page's load report. Processes are
 * found by scanning /proc for their executable link and environment. The input method's state is
 * read by running fcitx5-remote or dbus-send on the bus taken from that process's own environment.
 * Touches and key chords go through the test's X connection.
 */
#include "ImeFixture.h"
#include "TestText.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Where each field of the page lies on the screen: the page is 10 pixels into the screen.
struct TPageField {
  const char* id;
  int left, top;
};
// Left and top of each field in page pixels; TouchPageField adds the 10-pixel page offset and a
// fixed point inside the field.
constexpr TPageField kFields[] = {{"field", 40, 40}, {"secret", 40, 140}, {"low", 300, 410}};

} // namespace

void ImeTest::SetUp() {
  ASSERT_NO_FATAL_FAILURE(KelpadTest::SetUp());
  std::string output;
  ASSERT_EQ(RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", InstallDir(), "--component", "Session"}, {},
                       60000, &output),
            0)
      << output;
  Settings({"Homepage=" + Page("ime.html"), "ExitPassword=secret1"});
}

void ImeTest::TearDown() {
  KelpadTest::TearDown();
  // session_ is null when the test never called StartSession.
  if (session_) session_->Stop(10000);
}

XWindow ImeTest::StartSession(const std::vector<std::string>& extraEnv) {
  session_ = std::make_unique<TChildProcess>(std::vector<std::string>{InstallDir() + "/tovira-session"},
                                             Environment(extraEnv), TChildProcess::TOptions{.captureOutput = false});
  const XWindow kiosk = x_.FindWindowByName(kCaption, 20000);
  // A found window without the load report only records a non-fatal failure and is still returned;
  // a missing window returns 0 with no report check.
  if (kiosk && !WaitForReport("loaded=ime", 15000)) ADD_FAILURE() << "the page did not load";
  return kiosk;
}

std::vector<pid_t> ImeTest::InputMethods() const {
  std::vector<pid_t> found;
  const std::string display = "DISPLAY=" + x_.Name();
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Skips entries such as "self" that are not process ids.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    // On a read error the path is empty, so processes whose link cannot be read are skipped.
    if (std::filesystem::read_symlink(entry.path() / "exe", error).filename() != "fcitx5") continue;
    std::istringstream env(ReadFile(entry.path() / "environ"));
    // environ is NUL-separated, and only an exact DISPLAY entry for this server counts.
    for (std::string var; std::getline(env, var, '\0');)
      if (var == display) found.push_back(pid_t(std::stoi(name)));
  }
  std::sort(found.begin(), found.end());
  return found;
}

pid_t ImeTest::InputMethod() const {
  const std::vector<pid_t> all = InputMethods();
  // 0 both when none runs and when several run.
  return all.size() == 1 ? all[0] : 0;
}

std::optional<std::string> ImeTest::EnvironmentOf(pid_t pid, const std::string& name) {
  std::istringstream env(ReadFile("/proc/" + std::to_string(pid) + "/environ"));
  for (std::string var; std::getline(env, var, '\0');)
    if (var.starts_with(name + "=")) return var.substr(name.size() + 1);
  return std::nullopt;
}

std::optional<bool> ImeTest::PinyinOn() const {
  const pid_t ime = InputMethod();
  if (!ime) return std::nullopt;
  const std::optional<std::string> bus = EnvironmentOf(ime, "DBUS_SESSION_BUS_ADDRESS");
  if (!bus) return std::nullopt;
  std::string output;
  // The session runs its own bus, so fcitx5-remote must be given the input method's bus address.
  if (RunProcess({"fcitx5-remote"}, {"DBUS_SESSION_BUS_ADDRESS=" + *bus}, 10000, &output) != 0) return std::nullopt;
  // 1: the first input method (English), 2: pinyin; 0: no input context.
  if (output.starts_with("2")) return true;
  if (output.starts_with("1")) return false;
  return std::nullopt;
}

bool ImeTest::FocusedFieldIsPassword() const {
  const pid_t ime = InputMethod();
  const std::optional<std::string> bus = ime ? EnvironmentOf(ime, "DBUS_SESSION_BUS_ADDRESS") : std::nullopt;
  if (!bus) return false;
  std::string output;
  RunProcess({"dbus-send", "--session", "--print-reply", "--dest=org.fcitx.Fcitx5", "/controller",
              "org.fcitx.Fcitx.Controller1.DebugInfo"},
             {"DBUS_SESSION_BUS_ADDRESS=" + *bus}, 10000, &output);
  // One line per input context: "IC [uuid] program:Tovira frontend:dbus cap:<hex> focus:1".
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t cap = line.find(" cap:");
    if (cap == std::string::npos || line.find(" focus:1") == std::string::npos) continue;
    constexpr unsigned long long kPassword = 1ull << 3;
    // stoull parses the hex digits after " cap:" and stops at the space, so "cap:48 focus:1" gives
    // 0x48, which has bit 3 set.
    if (std::stoull(line.substr(cap + 5), nullptr, 16) & kPassword) return true;
  }
  return false;
}

bool ImeTest::WaitForPinyin(bool on, int timeoutMs) const {
  // Polls every 50 ms; an unknown state (nullopt) never equals a bool, so it counts as not reached
  // yet.
  return WaitUntil([&] { return PinyinOn() == on; }, timeoutMs, 50);
}

std::string ImeTest::Reported(const std::string& name) {
  std::string value;
  const std::string prefix = "report " + name + "=";
  for (const std::string& line : ServerLines())
    if (line.starts_with(prefix)) value = Unescape(line.substr(prefix.size()));
  return value;
}

bool ImeTest::Shows(const std::string& name, const std::string& value, int timeoutMs) {
  return WaitUntil([&] { return Reported(name) == value; }, timeoutMs, 20);
}

std::vector<XWindow> ImeTest::Stacking() const { return RootChildren(); }

std::vector<XWindow> ImeTest::InputMethodWindows() const {
  std::vector<XWindow> found;
  for (XWindow w : RootChildren())
    if (x_.WindowName(w) == "Fcitx5 Input Window") found.push_back(w);
  return found;
}

XWindow ImeTest::WaitForCandidates(int timeoutMs) const {
  XWindow found = 0;
  WaitUntil(
      [&] {
        const std::vector<XWindow> windows = InputMethodWindows();
        // The last window is the topmost, and the wait goes on until it has a non-empty geometry.
        found = windows.empty() ? 0 : windows.back();
        return found != 0 && !x_.WindowGeometry(found).IsEmpty();
      },
      timeoutMs, 20);
  return found;
}

void ImeTest::TouchPageField(const std::string& id) {
  for (const TPageField& f : kFields)
    if (f.id == id) {
      // For "secret" this touches (150, 174).
      Touch({10 + f.left + 100, 10 + f.top + 24});
      // Qualified because ImeTest::Reported hides the base class's Reported.
      ASSERT_TRUE(KioskTest::Reported("focus=" + id)) << "the field " << id << " did not get the focus";
      return;
    }
  FAIL() << "no field " << id;
}

XWindow ImeTest::KeyboardOnField(const std::string& id) {
  if (!StartSession()) return 0;
  TouchPageField(id);
  // A failed ASSERT in TouchPageField only returns from that call, so the failure is checked here
  // before the keyboard opens.
  return HasFatalFailure() ? 0 : OpenKeyboard();
}

void ImeTest::Chord(std::initializer_list<unsigned long> keysyms) {
  Display* dpy = x_.Connection();
  for (unsigned long key : keysyms) XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, key), True, CurrentTime);
  for (auto key = std::rbegin(keysyms); key != std::rend(keysyms); ++key)
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, *key), False, CurrentTime);
  // Flushes the fake events to the server before the caller goes on to check their effect.
  XSync(dpy, False);
}

pid_t ImeTest::KioskPid() const {
  const std::string program = InstallDir() + "/Tovira";
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path() / "exe", error) == program)
      return pid_t(std::stoi(entry.path().filename().string()));
  }
  return 0;
}

std::vector<pid_t> ImeTest::ChildrenOf(pid_t pid) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    // The command name in parentheses may hold spaces or ')', so the fields are read after the
    // last ')': "12 (a b) S 1 …" gives state S and parent 1.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == pid) found.push_back(pid_t(std::stoi(name)));
  }
  return found;
}
