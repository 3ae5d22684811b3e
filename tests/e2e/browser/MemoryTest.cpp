// A page that takes memory without end is ended once it passes the page processes' limit, and the
// kiosk goes home.
#include "KioskFixture.h"
#include "ProcessTree.h"

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The limit the kiosk sets: half the machine's memory, from 256 MiB to 3 GiB.
uint64_t LimitBytes() {
  const uint64_t machine = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
  return std::clamp<uint64_t>(machine / 2, 256ull << 20, 3ull << 30);
}

uint64_t ResidentBytes(const std::vector<pid_t>& pids) {
  uint64_t total = 0;
  for (pid_t pid : pids) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmRSS:")) total += std::stoull(line.substr(6)) * 1024;
  }
  return total;
}

} // namespace

TEST_F(KioskTest, APageThatTakesMemoryWithoutEndIsEndedAtTheLimitAndTheKioskGoesHome) {
  Settings({"Homepage=" + Page("hop.html?" + Page("runaway.html"))});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("shown=hop"));
  Touch(InPage(40 + 100, 40 + 30));
  ASSERT_TRUE(WaitForReport("loaded=runaway"));

  // The page's memory, until it passes the limit or its process is gone.
  std::optional<Clock::time_point> passed;
  uint64_t most = 0;
  WaitUntil(
      [&] {
        const std::vector<pid_t> pages = DescendantsNamed(Kiosk().Pid(), "WebKitWebProces");
        most = std::max(most, ResidentBytes(pages));
        if (most >= LimitBytes() * 9 / 10 && !passed) passed = Clock::now();
        return passed.has_value();
      },
      60000, 10);
  ASSERT_TRUE(WaitForReport("shown=hop", 60000))
      << "the kiosk did not go home; the page took " << (most >> 20) << " MiB";
  ASSERT_TRUE(passed) << "the page was ended at " << (most >> 20) << " MiB, below its limit of " << (LimitBytes() >> 20)
                      << " MiB";
  const double seconds = SecondsSince(*passed);
  RecordProperty("seconds from the limit to the home page", std::to_string(seconds));
  EXPECT_LT(seconds, 8.0);
}
