// A new visitor every time: with IdleClearData on, the idle return leaves nothing of the visit
// behind (the site's cookie, storage and database record, the history, an open dialog, the
// keyboard, and no link shows as visited); with it off, all of it is still there, as it always was.
#include "FakeTime.h"
#include "KioskFixture.h"

#include <signal.h>

namespace {

constexpr const char* kKeyboardCaption = "Quillo软键盘";
// What the home page reports as it shows: nothing of a visit, and all of it.
constexpr const char* kNothingLeft = "seen=visit&cookie=0&local=0&session=0&idb=0";
constexpr const char* kAllLeft = "seen=visit&cookie=1&local=1&session=1&idb=1";
constexpr uint32_t kPageGreen = Rgb(0x0a, 0xc8, 0x1e);
constexpr uint32_t kLinkColour = Rgb(0, 0, 255);
constexpr uint32_t kVisitedColour = Rgb(255, 0, 0);

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

class VisitResetTest : public KioskTest {
protected:
  void SetUp() override {
    fake_time_ = FakeTimeLibrary();
    if (fake_time_.empty()) GTEST_SKIP() << "the time-faking library is not installed";
    ASSERT_NO_FATAL_FAILURE(KioskTest::SetUp());
    std::string output;
    const int status = RunProcess(
        {CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", InstallDir(), "--component", "Kelpad"}, {}, 60000, &output);
    ASSERT_EQ(status, 0) << output;
  }

  // A keyboard the kiosk left open would outlive it until the X server goes; on failure it stays
  // for the screenshot.
  void TearDown() override {
    if (HasFailure()) return;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::error_code error;
      if (std::filesystem::read_symlink(entry.path() / "exe", error) == InstallDir() + "/Kelpad")
        kill(pid_t(std::stoi(entry.path().filename())), SIGKILL);
    }
  }

  static constexpr TPoint kBegin{40 + 150, 40 + 30}; // the home page's button, and the prompt's
  static constexpr TPoint kSeenLink{40 + 150, 140 + 30};

  // The kiosk with the home page of the visit, going home after two idle minutes.
  void StartVisit(const char* idleClearData) {
    Settings({"Homepage=" + Page("visit.html"), "IdleAutoHomepage=1", "IdleMinutes=2", idleClearData});
    ASSERT_NE(StartKiosk({"LD_PRELOAD=" + fake_time_, "FAKETIME=+0 x10"}), 0u);
    ASSERT_EQ(WaitForReport("seen=visit&", 15000), kNothingLeft);
    ASSERT_EQ(LinkColour(), kLinkColour);
    // The visitor's touch leaves the data and goes on to the second page.
    TouchInPage(kBegin);
    ASSERT_EQ(WaitForReport("seen=visited&"), "seen=visited&cookie=1&local=1&session=1&idb=1");
  }

  XWindow OpenKeyboard() {
    Touch(BarPoint(304 + 40, 4 + 25));
    return x_.FindWindowByName(kKeyboardCaption, 10000);
  }

  // The next time the home page shows; the idle return comes two to three idle minutes after the
  // last touch. The pointer moves on at once, so the next return is two idle minutes away.
  std::optional<std::string> IdleReturn() {
    std::optional<std::string> report = WaitForReport("seen=visit&", 60000);
    x_.Move(x_.Width() / 2, x_.Height() / 2);
    return report;
  }

  // Touches 返回 and returns the next page that shows: the page before, or, where 返回 leads
  // nowhere, the home page of the next idle return.
  std::optional<std::string> PageAfterBack() {
    Touch(BarPoint(112 + 40, 4 + 25));
    return WaitForReport("seen=", 60000);
  }

  void TouchInPage(TPoint p) { Touch(InPage(p.X, p.Y)); }
  // The link's colour once it shows; a page still loading may show its background without it.
  uint32_t LinkColour() const {
    const TPoint link = InPage(kSeenLink.X, kSeenLink.Y);
    WaitUntil([&] { return x_.PixelAt(link.X, link.Y) == kLinkColour || x_.PixelAt(link.X, link.Y) == kVisitedColour; },
              10000);
    return x_.PixelAt(link.X, link.Y);
  }
  // The prompt stands in the middle of the pane, its text field a little below the middle.
  TPoint PromptField() const { return InPage((x_.Width() - 20) / 2, (x_.Height() - 10 - kBarHeight) / 2 + 25); }

private:
  // The kiosk's clocks run ten times as fast under the time-faking library, so an idle minute is
  // six seconds.
  std::string fake_time_;
};

} // namespace

TEST_F(VisitResetTest, TheIdleReturnLeavesNothingOfTheVisitBehind) {
  ASSERT_NO_FATAL_FAILURE(StartVisit("IdleClearData=1"));
  // The visitor leaves a prompt open on the second page and the keyboard on the screen.
  TouchInPage(kBegin);
  ASSERT_TRUE(WaitForReport("dialog=open"));
  const TPoint field = PromptField();
  ASSERT_TRUE(WaitUntil([&] { return x_.PixelAt(field.X, field.Y) == Rgb(255, 255, 255); }, 10000))
      << "the prompt did not show";
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);

  EXPECT_EQ(IdleReturn(), kNothingLeft);
  EXPECT_TRUE(WaitUntil([&] { return !x_.WindowViewable(keyboard); }, 5000)) << "the keyboard is still open";
  EXPECT_TRUE(WaitUntil([&] { return x_.PixelAt(field.X, field.Y) == kPageGreen; }, 5000))
      << "the prompt is still open";
  EXPECT_EQ(LinkColour(), kLinkColour) << "the link shows as visited";

  EXPECT_EQ(PageAfterBack(), kNothingLeft) << "返回 led to the visit's page";
}

TEST_F(VisitResetTest, WithTheKeyOffTheIdleReturnOnlyGoesHome) {
  ASSERT_NO_FATAL_FAILURE(StartVisit("IdleClearData=0"));
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);

  EXPECT_EQ(IdleReturn(), kAllLeft);
  EXPECT_TRUE(x_.WindowViewable(keyboard));
  // The engine's ephemeral session keeps no visited links at all, so even within a visit no link
  // shows as visited, and none can show the next visitor where the last one went.
  EXPECT_EQ(LinkColour(), kLinkColour) << "the link shows as visited";
  EXPECT_EQ(PageAfterBack(), "seen=visited&cookie=1&local=1&session=1&idb=1");
}
