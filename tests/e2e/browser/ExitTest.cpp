// Leaving the installed kiosk: the date's double click, the password typed on the on-screen
// keyboard, the dialog's buttons, a close request from the system, and the auto-start entry.
#include "KioskFixture.h"
#include "TestText.h"
#include "TPrivateSystemBus.h"

#include <signal.h>

#include <fstream>
#include <sstream>

#include "keyboard/KeyTable.h"

namespace {

constexpr const char* kDialogCaption = "关闭浏览器";
constexpr const char* kKeyboardCaption = "Quillo软键盘";
constexpr int kWait = 15000;

// The kiosk with its keyboard installed beside it.
class KioskExitTest : public KioskTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    KioskTest::SetUp();
    if (HasFatalFailure()) return;
    std::string output;
    ASSERT_EQ(RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", InstallDir(), "--component", "Kelpad"}, {},
                         60000, &output),
              0)
        << output;
    if (GetParam()) {
      ASSERT_TRUE(x_.StartWindowManager());
    }
  }

  // Starts the kiosk on its page and waits until the page has the focus.
  void Start(const std::vector<std::string>& settings, const std::vector<std::string>& env = {}) {
    std::vector<std::string> all{"Homepage=" + Page("scroll.html"), "ShowExitButton=0"};
    all.insert(all.end(), settings.begin(), settings.end());
    Settings(all);
    kiosk_window_ = StartKiosk(env);
    ASSERT_NE(kiosk_window_, 0u);
    ASSERT_TRUE(WaitForReport("loaded=scroll"));
  }

  // The date label keeps its distance to the bar's right edge: 760 of the bar's 862 design pixels.
  // It is empty until the clock's first tick writes the date into it.
  void DoubleClickTheDate() {
    const TPoint date = BarPoint(760 + (x_.Width() - 862), 5);
    ASSERT_TRUE(WaitUntil(
        [&] {
          for (int x = 0; x < 60; ++x)
            for (int y : {4, 6, 8})
              if ((x_.PixelAt(date.X + x, date.Y + y) & 0xFF) < 0x60) return true;
          return false;
        },
        kWait))
        << "no date is shown";
    x_.Click(date.X + 8, date.Y + 6);
    // A window manager holds the pointer while it focuses the window for a press; a press sent
    // before it lets go can be lost.
    WaitUntil([&] { return !x_.PointerGrabbed(); }, 300, 5);
    x_.Click(date.X + 8, date.Y + 6);
  }

  // Opens the dialog by the date and waits for it and the keyboard it starts.
  void OpenTheDialog() {
    // Two presses make a double click only when they come within half a second; on a busy
    // machine the second may come later, and the operator would simply try again.
    for (int attempt = 0; attempt < 3 && !dialog_; ++attempt) {
      ASSERT_NO_FATAL_FAILURE(DoubleClickTheDate());
      dialog_ = x_.FindWindowByName(kDialogCaption, 5000);
    }
    ASSERT_NE(dialog_, 0u) << "no exit dialog";
    keyboard_ = x_.FindWindowByName(kKeyboardCaption, kWait);
    ASSERT_NE(keyboard_, 0u) << "no keyboard";
    // The dialog has the keys; touching the keyboard leaves them there.
    ASSERT_TRUE(WaitUntil([&] { return x_.FocusIsIn(dialog_); }, kWait)) << "the dialog has no focus";
  }

  void TouchKey(int number) {
    const TKeyDef& key = kKeys[size_t(KeyIndex(number))];
    const TRect k = x_.WindowGeometry(keyboard_);
    x_.Click(k.Left + key.Left + key.Width / 2, k.Top + key.Top + key.Height / 2);
  }

  // The password field's face: it changes with every character that reaches it, the caret moving
  // on after each star.
  std::vector<uint32_t> PasswordField() const {
    const TRect d = x_.WindowGeometry(dialog_);
    const int left = d.Left + (d.Width() - 355) / 2 + 155, top = d.Bottom - 94 + 5;
    std::vector<uint32_t> pixels;
    for (int y : {6, 9, 12, 15})
      for (int x = 2; x < 184; ++x) pixels.push_back(x_.PixelAt(left + x, top + y));
    return pixels;
  }

  // Touches a key and waits until its character has reached the field: the keyboard sends the
  // stroke in its own time, and a touch of the dialog's button must not overtake it.
  void TypeKey(int number) {
    const std::vector<uint32_t> before = PasswordField();
    TouchKey(number);
    ASSERT_TRUE(WaitUntil([&] { return PasswordField() != before; }, kWait)) << "btn" << number << " typed nothing";
  }

  // A dialog button, by its place on the client area (at the bottom of the window, whatever frame
  // is above it).
  void TouchDialogButton(int left, int width) {
    const TRect d = x_.WindowGeometry(dialog_);
    x_.Click(d.Left + (d.Width() - 355) / 2 + left + width / 2, d.Bottom - 94 + 34 + 25);
  }

  // Whether a process runs the installed keyboard.
  bool KeyboardRuns() const {
    const std::string program = std::filesystem::canonical(InstallDir() + "/Kelpad").string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::error_code ec;
      const auto exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
      if (ec) continue;
      // A process that ended but is not yet reaped has no state worth counting.
      if (exe.string() == program && ReadFile((entry.path() / "stat").string()).find(") Z") == std::string::npos)
        return true;
    }
    return false;
  }

  XWindow kiosk_window_ = 0, dialog_ = 0, keyboard_ = 0;
};

} // namespace

TEST_P(KioskExitTest, ThePasswordTypedOnTheKeyboardClosesTheKioskAndTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Start({"ExitPassword=123456"}));
  ASSERT_NO_FATAL_FAILURE(OpenTheDialog());
  // The keyboard opens above everything but keeps clear of the dialog's buttons.
  const TRect d = x_.WindowGeometry(dialog_), k = x_.WindowGeometry(keyboard_);
  EXPECT_LE(d.Bottom, k.Top) << "the keyboard covers the dialog";
  x_.Screenshot(std::string(SCREENSHOT_DIR) + "/exit-dialog-" + (GetParam() ? "openbox" : "bare") + ".png");

  for (int number : {2, 3, 4, 5, 6, 7}) ASSERT_NO_FATAL_FAILURE(TypeKey(number)); // 1 to 6
  TouchDialogButton(15, 120);                                                     // 关闭浏览器
  EXPECT_EQ(Kiosk().Wait(kWait), std::optional<int>(0));
  EXPECT_TRUE(WaitUntil([&] { return !KeyboardRuns(); }, kWait)) << "the keyboard outlived the kiosk";
}

TEST_P(KioskExitTest, ShuttingDownAsksTheLoginManagerOnce) {
  TPrivateSystemBus bus(x_.TempDir());
  const std::string calls = x_.TempDir() + "/logind-calls";
  ASSERT_TRUE(bus.StartLoginManager(SYS_HELPER, calls)) << "the stand-in login manager did not start";
  ASSERT_NO_FATAL_FAILURE(Start({"ExitPassword="}, {bus.Environment()}));
  ASSERT_NO_FATAL_FAILURE(OpenTheDialog());
  TouchDialogButton(155, 80); // 关机
  EXPECT_EQ(Kiosk().Wait(kWait), std::optional<int>(0));
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(calls) == "PowerOff false\n"; }, 5000))
      << "the login manager got: " << ReadFile(calls);
  EXPECT_TRUE(WaitUntil([&] { return !KeyboardRuns(); }, kWait)) << "the keyboard outlived the kiosk";
}

// Stopping the kiosk's session or service closes it the normal way: no keyboard is left behind.
TEST_P(KioskExitTest, ACloseRequestFromTheSystemEndsTheKioskAndItsKeyboard) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    Touch(BarPoint(304 + 40, 4 + 25)); // 键盘
    ASSERT_TRUE(WaitUntil([&] { return KeyboardRuns(); }, kWait)) << "the keyboard did not start";
    ASSERT_NE(x_.FindWindowByName(kKeyboardCaption, kWait), 0u);
    kill(Kiosk().Pid(), signal);
    EXPECT_EQ(Kiosk().Wait(kWait), std::optional<int>(0)) << "signal " << signal;
    EXPECT_TRUE(WaitUntil([&] { return !KeyboardRuns(); }, kWait)) << "signal " << signal;
  }
}

INSTANTIATE_TEST_SUITE_P(, KioskExitTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

// The entry lives in the autostart folder of the machine's configuration, here a private one.
TEST_F(KioskTest, EveryStartBringsTheAutoStartEntryInLineWithTheSetting) {
  const std::string entry = x_.TempDir() + "/xdg/autostart/Tovira.desktop";
  const std::string elsewhere = "[Desktop Entry]\nType=Application\nName=Tovira\nExec=/old/place/Tovira\n";
  struct TCase {
    const char* what;
    const char* setting;
    const char* before; // nullptr: no entry
    bool kept;          // the entry there before is still there, unchanged
    bool present;
  };
  const TCase cases[] = {
      {"on, no entry yet: written", "AutoStart=1", nullptr, false, true},
      {"on, an entry that starts another copy: kept", "AutoStart=1", elsewhere.c_str(), true, true},
      {"off: removed", "AutoStart=0", elsewhere.c_str(), false, false},
      {"off, none there: no error", "AutoStart=0", nullptr, false, false},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove(entry);
    if (c.before) {
      std::filesystem::create_directories(std::filesystem::path(entry).parent_path());
      std::ofstream(entry) << c.before;
    }
    Settings({"Homepage=" + Page("scroll.html"), c.setting});
    ASSERT_NE(StartKiosk(), 0u) << c.what;
    ASSERT_TRUE(WaitForReport("loaded=scroll")) << c.what;
    kill(Kiosk().Pid(), SIGTERM);
    ASSERT_EQ(Kiosk().Wait(kWait), std::optional<int>(0)) << c.what;
    EXPECT_EQ(std::filesystem::exists(entry), c.present) << c.what;
    if (c.kept) {
      EXPECT_EQ(ReadFile(entry), c.before) << c.what;
    } else if (c.present) {
      EXPECT_NE(ReadFile(entry).find("Exec=" + InstallDir() + "/Tovira"), std::string::npos) << ReadFile(entry);
    }
  }
}
