// A page whose script never returns no longer freezes the kiosk: its process is ended by itself
// within ten seconds, sooner by a touch on 首页 (once the page leaves the kiosk's question
// unanswered for three seconds), and the pane goes home; a page that is merely slow is left alone.
#include "KioskFixture.h"
#include "ProcessTree.h"

#include <csignal>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

class HangTest : public KioskTest {
protected:
  // Home is a page whose link leads to the page given; the test follows the link.
  void StartAndFollowLinkTo(const std::string& page) {
    Settings({"Homepage=" + Page("hop.html?" + Page(page))});
    ASSERT_NE(StartKiosk(), 0u);
    ASSERT_TRUE(WaitForReport("shown=hop"));
    Touch(InPage(40 + 100, 40 + 30));
  }
  void TouchHome() { Touch(BarPoint(16 + 40, 4 + 25)); }
};

} // namespace

TEST_F(HangTest, AHungPageIsEndedWithinTenSecondsAndTheKioskGoesHome) {
  StartAndFollowLinkTo("hung.html");
  ASSERT_TRUE(WaitForReport("loaded=hung"));
  const Clock::time_point hung = Clock::now();
  const std::vector<pid_t> pages = DescendantsNamed(Kiosk().Pid(), "WebKitWebProces");
  ASSERT_FALSE(pages.empty());
  const auto oneEnded = [&] {
    for (pid_t pid : pages)
      if (kill(pid, 0) != 0) return true;
    return false;
  };
  EXPECT_TRUE(WaitUntil(oneEnded, 20000)) << "the hung page's process was not ended";
  const double seconds = SecondsSince(hung);
  RecordProperty("seconds from the hang to the end of its process", std::to_string(seconds));
  // Ten seconds at most, then the clock tick that sees them and the system ending the process,
  // both slower on a loaded machine.
  EXPECT_LT(seconds, 12.5);
  ASSERT_TRUE(WaitForReport("shown=hop", 20000)) << "the kiosk did not go home by itself";
  RecordProperty("seconds from the hang to the home page", std::to_string(SecondsSince(hung)));
}

TEST_F(HangTest, ATouchOnHomeEndsAHungPageAtOnce) {
  StartAndFollowLinkTo("hung.html");
  ASSERT_TRUE(WaitForReport("loaded=hung"));
  const Clock::time_point hung = Clock::now();
  // The page reports before its script hangs: the touch comes once it surely has. Without the
  // touch the kiosk would end the page no sooner than seven seconds after the hang.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Clock::time_point touched = Clock::now();
  TouchHome();
  ASSERT_TRUE(WaitForReport("shown=hop", 20000)) << "首页 did not bring the home page";
  RecordProperty("seconds from the touch to the home page", std::to_string(SecondsSince(touched)));
  EXPECT_LT(SecondsSince(hung), 6.8) << "the home page came no sooner than without the touch";
}

TEST_F(HangTest, ASlowPageIsLeftAlone) {
  StartAndFollowLinkTo("slow.html");
  ASSERT_TRUE(WaitForReport("loaded=slow"));
  const std::optional<std::string> layout = WaitForReport("phase=layout", 30000);
  ASSERT_TRUE(layout) << "the slow page did not get past its first script";
  RecordProperty("the heavy layout", *layout);
  ASSERT_TRUE(WaitForReport("done=slow", 30000)) << "the slow page did not finish";
  const std::vector<std::string> lines = ServerLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "get /slow.html"), 1) << "the slow page was loaded again";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "report shown=hop"), 1) << "the kiosk went home";
}
