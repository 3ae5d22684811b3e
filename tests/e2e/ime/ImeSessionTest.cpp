// The session and its input method: fcitx5 runs under the session's Tovira with the configuration
// the package ships, replaces one the desktop's scripts started, and its absence leaves the kiosk
// as it was.
#include "ImeFixture.h"
#include "TestText.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {} // namespace

TEST_P(ImeTest, TheSessionRunsTheShippedConfigurationAndShiftControlSwitchesIt) {
  ASSERT_NE(StartSession(), 0u);
  const pid_t ime = InputMethod(), kiosk = KioskPid();
  ASSERT_GT(ime, 0) << "no input method, or more than one";
  ASSERT_GT(kiosk, 0);
  EXPECT_EQ(EnvironmentOf(kiosk, "GTK_IM_MODULE"), "fcitx");
  EXPECT_EQ(EnvironmentOf(kiosk, "XMODIFIERS"), "@im=fcitx");

  // Its configuration is a copy of the installed one, in a folder of the session's run.
  const std::optional<std::string> config = EnvironmentOf(ime, "XDG_CONFIG_HOME");
  ASSERT_TRUE(config);
  EXPECT_NE(*config, EnvironmentOf(kiosk, "XDG_CONFIG_HOME")) << "the input method uses the user's folder";
  for (const char* file : {"profile", "config", "conf/classicui.conf", "conf/pinyin.conf"})
    EXPECT_EQ(ReadFile(*config + "/fcitx5/" + file), ReadFile(InstallDir() + "/fcitx5/" + file)) << file;
  const std::string command = ReadFile("/proc/" + std::to_string(ime) + "/cmdline");
  EXPECT_NE(command.find("--disable=all"), std::string::npos) << "addons beyond the kiosk's may load";

  // Shift+Control on a physical keyboard, in either order, switches the page's field.
  ASSERT_NO_FATAL_FAILURE(TouchPageField("field"));
  ASSERT_TRUE(WaitForPinyin(false));
  Chord({XK_Shift_L, XK_Control_L});
  EXPECT_TRUE(WaitForPinyin(true));
  Chord({XK_Control_L, XK_Shift_L});
  EXPECT_TRUE(WaitForPinyin(false));

  // The session ends: so do the input method and its folder.
  EXPECT_EQ(Session().Stop(10000), 0);
  EXPECT_TRUE(WaitUntil([&] { return InputMethods().empty(); })) << "the input method outlived the session";
  EXPECT_FALSE(std::filesystem::exists(*config)) << "the session's folder stayed";
}

TEST_P(ImeTest, AnInputMethodTheDesktopStartedIsReplacedByTheKiosks) {
  // As Debian's X session scripts start one: fcitx5 with the user's own (default) configuration.
  TChildProcess desktop({"dbus-run-session", "--", "fcitx5"}, Environment(),
                        TChildProcess::TOptions{.captureOutput = false, .quiet = true});
  ASSERT_TRUE(WaitUntil([&] { return InputMethods().size() == 1; })) << "the desktop's input method did not start";
  const pid_t theirs = InputMethods()[0];

  ASSERT_NE(StartSession(), 0u);
  EXPECT_TRUE(WaitUntil([&] { return InputMethods().size() == 1 && InputMethods()[0] != theirs; }))
      << InputMethods().size() << " input methods run";
  const std::optional<std::string> config = EnvironmentOf(InputMethod(), "XDG_CONFIG_HOME");
  EXPECT_TRUE(config && config->find("tovira-ime") != std::string::npos) << "not the kiosk's input method";
}

TEST_P(ImeTest, WithoutFcitx5TheSessionStartsTheKioskAsBefore) {
  // The programs of the system, every one but the input method's.
  const std::string bin = x_.TempDir() + "/bin";
  std::filesystem::create_directories(bin);
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      const std::string name = entry.path().filename();
      if (name.starts_with("fcitx5") || std::filesystem::exists(bin + "/" + name)) continue;
      std::filesystem::create_symlink(entry.path(), bin + "/" + name, error);
    }
  }
  ASSERT_NE(StartSession({"PATH=" + bin}), 0u);
  const pid_t kiosk = KioskPid();
  ASSERT_GT(kiosk, 0);
  EXPECT_TRUE(InputMethods().empty());
  EXPECT_FALSE(EnvironmentOf(kiosk, "GTK_IM_MODULE")) << "the kiosk looks for an input method that is not there";

  // The page takes keys as before, and the switch key types nothing.
  ASSERT_NO_FATAL_FAILURE(TouchPageField("field"));
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  TouchKeys(keyboard, {"切换", "n", "i"});
  EXPECT_TRUE(Shows("value", "ni")) << "the field shows \"" << Reported("value") << "\"";
}
