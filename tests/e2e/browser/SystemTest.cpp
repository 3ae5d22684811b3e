// What the kiosk asks of the desktop and the system: a vendor label's address that is no web page
// goes to the desktop's default handler, and the scheduled shutdown to the login manager.
#include "KioskFixture.h"
#include "TestText.h"
#include "TPrivateSystemBus.h"

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace {

void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  chmod(path.c_str(), mode);
}

// The time-faking library of the libfaketime package, or empty where it is not installed.
std::string FakeTimeLibrary() {
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1",
        "/usr/lib/aarch64-linux-gnu/faketime/libfaketimeMT.so.1", "/usr/lib/faketime/libfaketimeMT.so.1"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

} // namespace

TEST_F(KioskTest, AVendorLabelShowsAWebAddressInThePaneAndHandsOnlyOtherKindsToTheDesktop) {
  // A stand-in default handler for web pages, local pages and mail addresses in the private home
  // and XDG folders: it notes every address it is started with.
  const std::string opened = x_.TempDir() + "/opened";
  const std::string handler = x_.TempDir() + "/handler.sh";
  WriteFile(handler, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened + "'\n", 0755);
  const std::string kinds = "x-scheme-handler/http;x-scheme-handler/https;text/html;x-scheme-handler/mailto;";
  WriteFile(x_.TempDir() + "/data/applications/kiosk-test-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" + handler + " %u\nMimeType=" + kinds +
                "\nNoDisplay=true\n");
  std::string defaults = "[Default Applications]\n";
  for (const char* kind : {"x-scheme-handler/http", "x-scheme-handler/https", "text/html", "x-scheme-handler/mailto"})
    defaults += std::string(kind) + "=kiosk-test-handler.desktop\n";
  WriteFile(x_.TempDir() + "/config/mimeapps.list", defaults);

  const std::string mail = "mailto:help@vendor.example";
  Settings({"Homepage=" + Page("scroll.html"), "ShowVendorSite=1", "VendorName=技术支持",
            "VendorURL=" + Page("links.html"), "SoftSite=联系我们", "SoftSiteURL=" + mail});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=scroll"));

  Touch(BarPoint(785 + 10, 13 + 6)); // lblVendor
  EXPECT_TRUE(WaitForReport("loaded=links")) << "the vendor's page did not show in the pane";
  // The mail address is handed on after the web address was: once the handler has it, it would
  // have had the web address too.
  Touch(BarPoint(750 + 10, 33 + 6)); // lblSoftSite
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(opened).find(mail) != std::string::npos; }, 10000))
      << "the mail address was not handed on";
  EXPECT_EQ(ReadFile(opened), mail + "\n");
  EXPECT_TRUE(Kiosk().Running());
}

// A private bus stands in for the system bus, with a stand-in login manager on it: the kiosk's
// power-off request can reach nothing else.
TEST_F(KioskTest, TheScheduledShutdownClosesTheKioskAndAsksTheLoginManagerToPowerOff) {
  TPrivateSystemBus bus(x_.TempDir());
  const std::string calls = x_.TempDir() + "/logind-calls";
  ASSERT_TRUE(bus.StartLoginManager(SYS_HELPER, calls)) << "the stand-in login manager did not start";

  // Midnight has always passed: the first minute tick shuts down. Where the time-faking library
  // is installed, the kiosk's clocks run ten times as fast, so that tick comes after six seconds
  // rather than a minute.
  Settings({"Homepage=" + Page("scroll.html"), "ShutdownAuto=1", "ShutdownTime=00:00"});
  std::vector<std::string> env = {bus.Environment()};
  if (const std::string fakeTime = FakeTimeLibrary(); !fakeTime.empty())
    env.insert(env.end(), {"LD_PRELOAD=" + fakeTime, "FAKETIME=+0 x10"});
  const XWindow window = StartKiosk(env);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForReport("loaded=scroll"));
  EXPECT_EQ(ReadFile(calls), "") << "powered off before the first minute tick";

  EXPECT_EQ(Kiosk().Wait(75000), std::optional<int>(0)) << "the kiosk did not end after the shutdown time";
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(calls) == "PowerOff false\n"; }, 5000))
      << "the login manager got: " << ReadFile(calls);
  EXPECT_FALSE(x_.WindowViewable(window));
}

// A session or service manager may ask the kiosk to close at any moment, also while it is still
// starting: it closes as asked, with status 0, rather than being ended by the signal (which the
// kiosk session would count as a crash and answer with a new start).
TEST_F(KioskTest, ACloseRequestWhileStartingEndsTheKioskWithStatusZero) {
  Settings({"Homepage=" + Page("scroll.html")});
  TChildProcess kiosk({InstallDir() + "/Tovira"}, Environment(), TChildProcess::TOptions{.captureOutput = false});
  // The earliest moment the program takes the signal itself: before that, the system's default
  // would end it, whatever the program does.
  const std::string status = "/proc/" + std::to_string(kiosk.Pid()) + "/status";
  const auto catchesTerm = [&] {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
  };
  ASSERT_TRUE(WaitUntil(catchesTerm, 10000, 1)) << "the kiosk never took SIGTERM itself";
  const bool windowBefore = x_.FindWindowByName(kCaption, 0) != 0;
  ASSERT_EQ(kill(kiosk.Pid(), SIGTERM), 0);
  EXPECT_EQ(kiosk.Wait(20000), std::optional<int>(0));
  EXPECT_FALSE(windowBefore) << "the request came only once the window was there";
}
