// The installed settings tool on a private X server, with openbox and without a window manager:
// the window where it belongs with its caption drawn, a save by the keyboard, and the question
// when the close picture is touched with an edit left.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TChildProcess.h"
#include "TXvfb.h"

namespace {

constexpr const char* kCaption = "Quillo触摸浏览器助手";
constexpr int kWidth = 602, kHeight = 444;

class SetuvaTest : public ::testing::TestWithParam<bool> {
protected:
  SetuvaTest() : dir_(x_.TempDir() + "/kiosk") {}
  ~SetuvaTest() override {
    if (HasFailure() && x_.Connection()) x_.Screenshot(std::string(SCREENSHOT_DIR) + "/" + TestName() + ".png");
  }

  void SetUp() override {
    std::string output;
    const int status = RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", dir_, "--component", "Setuva"},
                                  {}, 60000, &output);
    ASSERT_EQ(status, 0) << output;
    if (GetParam()) {
      ASSERT_TRUE(x_.StartWindowManager());
    }
    // The kiosk's settings file as the installation ships it; the tool opens it by another case.
    std::ofstream(dir_ + "/Tovira.dat", std::ios::binary)
        << "[Common]\r\nHomepage=http://kiosk.example/\r\nExitPassword=123456\r\nIdleMinutes=5\r\n";
  }

  // Starts the installed tool and waits for its window, with the pointer over it so that keys
  // reach it with no window manager to give it the focus.
  XWindow Start() {
    tool_ = std::make_unique<TChildProcess>(std::vector<std::string>{dir_ + "/Setuva"}, x_.Environment(),
                                            TChildProcess::TOptions{.captureOutput = false});
    const XWindow w = x_.FindWindowByName(kCaption, 15000);
    if (w) {
      const TRect r = x_.WindowGeometry(w);
      x_.Move(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }
    return w;
  }

  std::string File() const {
    std::ifstream in(dir_ + "/Tovira.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // The windows with the tool's caption: its own and the message box it has open.
  int ToolWindows() const {
    int n = 0;
    for (XWindow w : x_.TopLevelWindows()) n += x_.WindowName(w) == kCaption;
    return n;
  }

  // Waits until a message box of the tool's is up, over the window, with the keyboard focus.
  bool BoxHasTheFocus(XWindow window) const {
    return WaitUntil(
        [&] {
          for (XWindow w : x_.TopLevelWindows())
            if (w != window && x_.WindowName(w) == kCaption && x_.FocusIsIn(w)) return true;
          return false;
        },
        10000);
  }

  static std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  TXvfb x_;
  std::string dir_;
  std::unique_ptr<TChildProcess> tool_;
};

} // namespace

TEST_P(SetuvaTest, TheWindowIsCentredWithItsCaptionOnTheBlueTitle) {
  const XWindow w = Start();
  ASSERT_NE(w, 0u);
  TRect r;
  ASSERT_TRUE(WaitUntil([&] {
    r = x_.WindowGeometry(w);
    return r == Bounds((x_.Width() - kWidth) / 2, (x_.Height() - kHeight) / 2, kWidth, kHeight);
  })) << r.Left
      << "," << r.Top << " " << r.Width() << "x" << r.Height();

  // White letters in the caption's label, on a blue title bar beside them.
  ASSERT_TRUE(WaitUntil([&] {
    int white = 0;
    for (int y = r.Top + 11; y < r.Top + 40; ++y)
      for (int x = r.Left + 82; x < r.Left + 82 + 427; ++x) {
        const uint32_t c = x_.PixelAt(x, y);
        white += (c >> 16 & 0xFF) > 220 && (c >> 8 & 0xFF) > 220 && (c & 0xFF) > 220;
      }
    return white > 20;
  }));
  const uint32_t title = x_.PixelAt(r.Left + 120, r.Top + 30);
  EXPECT_GT(int(title & 0xFF), int(title >> 16 & 0xFF) + 40) << std::hex << title;
  const std::string suffix = GetParam() ? "-openbox.png" : ".png";
  x_.Screenshot(std::string(SCREENSHOT_DIR) + "/setuva-common" + suffix);

  // The second page, by its tab: the home page field's white gives way to the vendor group.
  ASSERT_EQ(x_.PixelAt(r.Left + 400, r.Top + 101), Rgb(255, 255, 255));
  x_.Click(r.Left + 110, r.Top + 56);
  ASSERT_TRUE(WaitUntil([&] { return x_.PixelAt(r.Left + 400, r.Top + 101) != Rgb(255, 255, 255); }));
  x_.Screenshot(std::string(SCREENSHOT_DIR) + "/setuva-custom" + suffix);
}

TEST_P(SetuvaTest, AltSSavesWhatWasTypedAndTheClosePictureAsksAboutAnEdit) {
  const XWindow w = Start();
  ASSERT_NE(w, 0u);
  const TRect r = x_.WindowGeometry(w);

  // The focus starts on the tabs; Tab selects the home page field, typing replaces it.
  ASSERT_TRUE(WaitUntil([&] { return x_.FocusIsIn(w); }));
  x_.Key(XK_Tab);
  x_.Type("http://typed.example/");
  x_.KeyWith(XK_Alt_L, XK_s);
  ASSERT_TRUE(BoxHasTheFocus(w)) << "no confirmation";
  EXPECT_NE(File().find("\r\nHomepage=http://typed.example/\r\n"), std::string::npos) << File();
  EXPECT_NE(File().find("\r\nShutdownTime=  :  \r\n"), std::string::npos) << File();
  x_.Key(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return ToolWindows() == 1 && x_.FocusIsIn(w); }, 10000));
  const std::string saved = File();

  // An edit of the password, then the close picture: the question; No closes, writing nothing.
  x_.Key(XK_Tab);
  x_.Type("x");
  x_.Click(r.Left + 581 + 8, r.Top + 4 + 9);
  ASSERT_TRUE(BoxHasTheFocus(w)) << "no question";
  x_.Key(XK_n);
  EXPECT_EQ(tool_->Wait(10000), std::optional<int>(0));
  EXPECT_EQ(File(), saved);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SetuvaTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Openbox" : "NoManager"); });
