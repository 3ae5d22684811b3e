#include <gtest/gtest.h>

#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TChildProcess.h"
#include "TTempFolder.h"
#include "WaitUntil.h"

namespace {

// A desktop of its own in a temporary folder, whose default handler for web addresses and HTML
// files is a script that notes its argument. The helper runs in that environment, so no real
// user's settings are read or touched.
class GioShell : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(FTemp.Path("empty"));
    FTemp.Write("handler.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + FOut + "\n", 0755);
    FTemp.Write("data/applications/tovira-test-handler.desktop",
                "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + FTemp.Path("handler.sh") +
                    " %u\nMimeType=x-scheme-handler/http;text/html;\n");
    FTemp.Write("config/mimeapps.list", "[Default Applications]\n"
                                        "x-scheme-handler/http=tovira-test-handler.desktop\n"
                                        "text/html=tovira-test-handler.desktop\n");
    FTemp.Write("page.html", "<html><body>kiosk</body></html>\n");
  }

  // What the handler received for the address, or "" when it was not run. The programs the helper
  // starts and leaves behind are left to this process, which waits until they have all ended: by
  // then the handler, had it been run, has written its note.
  std::string Open(const std::string& address) {
    unlink(FOut.c_str());
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    TChildProcess child({SYS_HELPER, "shell-open", address},
                        {"HOME=" + FTemp.Path(), "XDG_DATA_HOME=" + FTemp.Path("data"),
                         "XDG_CONFIG_HOME=" + FTemp.Path("config"), "XDG_CONFIG_DIRS=" + FTemp.Path("empty"),
                         "XDG_DATA_DIRS=/usr/share", "XDG_CURRENT_DESKTOP", "DISPLAY",
                         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + FTemp.Path("no-session-bus")});
    EXPECT_EQ(child.Wait(5000), 0) << address;
    EXPECT_TRUE(WaitUntil([] {
      for (pid_t pid : ChildrenOf(getpid())) waitpid(pid, nullptr, WNOHANG);
      return ChildrenOf(getpid()).empty();
    })) << "a program the helper started for "
        << address << " still runs";
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::string got = FTemp.Read("handled");
    return got.empty() ? got : got.substr(0, got.size() - 1);
  }

  TTempFolder FTemp;
  std::string FOut = FTemp.Path("handled");
};

} // namespace

TEST_F(GioShell, OpensAddressesWithTheDesktopsDefaultHandler) {
  EXPECT_EQ(Open("http://example.invalid/page?a=1&b=2"), "http://example.invalid/page?a=1&b=2");
  EXPECT_EQ(Open("www.example.invalid"), "http://www.example.invalid");
  std::string file = Open(FTemp.Path("page.html"));
  EXPECT_TRUE(file == FTemp.Path("page.html") || file == "file://" + FTemp.Path("page.html")) << file;
}

TEST_F(GioShell, AnAddressWithoutHandlerOpensNothingQuietly) {
  EXPECT_EQ(Open("gopher://example.invalid/"), "");
  EXPECT_EQ(Open(""), "");
}
