// The page's process is walled in by the engine's sandbox: a mount namespace of its own in which
// the settings file (with the exit password) does not exist, while the welcome page beside it
// loads. Where the sandbox cannot start, the pages still show, and the log says why.
#include "KioskFixture.h"
#include "TestText.h"
#include "ProcessTree.h"

#include <fstream>
#include <sstream>

namespace {

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

std::string Link(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

class SandboxTest : public KioskTest {
protected:
  // The welcome page's green head, where it has no text.
  bool ShowsTheWelcomePage() const {
    const uint32_t pixel = x_.PixelAt(InPage(1000, 40).X, InPage(1000, 40).Y);
    const int r = int(pixel >> 16), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
    return g > r + 40 && g > b + 40;
  }

  // Starts the installed kiosk with its sample settings (the welcome page) and its standard error
  // in a file.
  XWindow StartWithLog(const std::vector<std::string>& extraEnv = {}) {
    return StartKiosk(extraEnv, {"sh", "-c", "exec \"$0\" 2>'" + Log() + "'"});
  }
  std::string Log() const { return x_.TempDir() + "/kiosk.log"; }
};

} // namespace

TEST_F(SandboxTest, ThePagesProcessCannotSeeTheSettingsFileButTheWelcomePageLoads) {
  const std::string settings = InstallDir() + "/Tovira.dat";
  ASSERT_TRUE(std::filesystem::exists(settings));
  ASSERT_NE(StartWithLog(), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ShowsTheWelcomePage(); }, 15000)) << "the welcome page did not show";

  std::vector<pid_t> pages;
  ASSERT_TRUE(WaitUntil([&] { return !(pages = DescendantsNamed(Kiosk().Pid(), "WebKitWebProces")).empty(); }, 10000));
  for (pid_t pid : pages) {
    const std::string proc = "/proc/" + std::to_string(pid);
    EXPECT_NE(Link(proc + "/ns/mnt"), Link("/proc/" + std::to_string(Kiosk().Pid()) + "/ns/mnt"))
        << "page process " << pid << " shares the kiosk's mount namespace";
    // The files as the page's process sees them, through its own root.
    EXPECT_FALSE(std::filesystem::exists(proc + "/root" + settings)) << "page process " << pid << " sees " << settings;
    EXPECT_TRUE(std::filesystem::exists(proc + "/root" + InstallDir() + "/welcome/index.html"))
        << "page process " << pid << " cannot see the welcome page";
  }
  EXPECT_EQ(ReadFile(Log()).find("without the engine's sandbox"), std::string::npos) << ReadFile(Log());
}

TEST_F(SandboxTest, WhereTheSandboxCannotStartThePagesShowWithoutItAndTheLogSaysWhy) {
  // A bubblewrap that fails as it does on a system without user namespaces.
  const std::string bin = x_.TempDir() + "/bin";
  std::filesystem::create_directories(bin);
  std::ofstream(bin + "/bwrap") << "#!/bin/sh\necho 'bwrap: No permissions to creating new namespace' >&2\nexit 1\n";
  std::filesystem::permissions(bin + "/bwrap", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  ASSERT_NE(StartWithLog({"PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin")}), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ShowsTheWelcomePage(); }, 15000)) << "the welcome page did not show";
  EXPECT_NE(ReadFile(Log()).find("without the engine's sandbox: bubblewrap cannot make its namespaces here"),
            std::string::npos)
      << ReadFile(Log());
}
