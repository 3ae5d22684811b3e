// Setuva takes Chinese: in the kiosk's session, with its input method, the operator types a vendor
// name in pinyin, and the saved settings file holds the Chinese text as it holds any other.
#include "ImeFixture.h"
#include "TestText.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace {

constexpr const char* kToolCaption = "Quillo触摸浏览器助手";

} // namespace

class ImeSetuvaTest : public ImeTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ImeTest::SetUp());
    std::string output;
    ASSERT_EQ(RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", InstallDir(), "--component", "Setuva"}, {},
                         60000, &output),
              0)
        << output;
  }

  // Starts the installed tool as the operator would in the kiosk's session: on its bus, with the
  // input method the session set up for its programs.
  XWindow StartTool() {
    const pid_t kiosk = KioskPid();
    std::vector<std::string> env;
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "GTK_IM_MODULE", "XMODIFIERS"})
      if (const std::optional<std::string> value = kiosk ? EnvironmentOf(kiosk, name) : std::nullopt)
        env.push_back(std::string(name) + "=" + *value);
    tool_ = std::make_unique<TChildProcess>(std::vector<std::string>{InstallDir() + "/Setuva"}, Environment(env),
                                            TChildProcess::TOptions{.captureOutput = false});
    return x_.FindWindowByName(kToolCaption, 15000);
  }

  // Waits until a message box of the tool's is up with the keyboard focus.
  bool BoxHasTheFocus(XWindow window) const {
    return WaitUntil([&] {
      for (XWindow w : x_.TopLevelWindows())
        if (w != window && x_.WindowName(w) == kToolCaption && x_.FocusIsIn(w)) return true;
      return false;
    });
  }

  std::string File() const { return ReadFile(InstallDir() + "/Tovira.dat"); }

  std::unique_ptr<TChildProcess> tool_;
};

TEST_P(ImeSetuvaTest, AVendorNameTypedInPinyinIsSavedInChinese) {
  ASSERT_NE(StartSession(), 0u);
  const XWindow tool = StartTool();
  ASSERT_NE(tool, 0u);
  ASSERT_TRUE(WaitUntil([&] { return x_.FocusIsIn(tool); })) << "the tool did not get the focus";
  const TRect r = x_.WindowGeometry(tool);

  // The 个性设置 page, by its tab: the home page field's white gives way to the vendor group.
  ASSERT_TRUE(WaitUntil([&] { return x_.PixelAt(r.Left + 400, r.Top + 101) == Rgb(255, 255, 255); }));
  Touch({r.Left + 110, r.Top + 56});
  ASSERT_TRUE(WaitUntil([&] { return x_.PixelAt(r.Left + 400, r.Top + 101) != Rgb(255, 255, 255); }));

  // The vendor name's field, then pinyin by Shift+Control.
  const TRect field = Bounds(r.Left + 177, r.Top + 118, 364, 21);
  Touch({field.Left + 100, field.Top + field.Height() / 2});
  ASSERT_TRUE(WaitForPinyin(false)) << "the field does not reach the input method in English";
  Chord({XK_Shift_L, XK_Control_L});
  ASSERT_TRUE(WaitForPinyin(true)) << "Shift+Control did not switch the tool's field to pinyin";

  x_.Type("jishuzhichi");
  const XWindow list = WaitForCandidates();
  ASSERT_NE(list, 0u) << "nothing shows what is being composed";
  // The composition and its candidates show in one window, right under the field.
  const TRect place = x_.WindowGeometry(list);
  EXPECT_LE(std::abs(place.Left - field.Left), 8) << "the list is not at the field's left edge";
  EXPECT_TRUE(place.Top >= field.Top + field.Height() / 2 && place.Top <= field.Bottom + 8)
      << "the list is not under the field: " << place.Top << " against " << field.Bottom;
  x_.Key(XK_space);
  ASSERT_TRUE(WaitUntil([&] { return InputMethodWindows().empty(); })) << "the composition did not end";

  Touch({r.Left + 360, r.Top + 401}); // 保存(S)
  ASSERT_TRUE(BoxHasTheFocus(tool)) << "no confirmation";
  EXPECT_NE(File().find("\r\nVendorName=技术支持\r\n"), std::string::npos) << File();
}

// Only without a window manager: under openbox the kiosk's window is kept above every other, and
// the operator's tool would open behind it.
INSTANTIATE_TEST_SUITE_P(, ImeSetuvaTest, ::testing::Values(false),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
