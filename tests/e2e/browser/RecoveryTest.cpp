// The kiosk on its feet by itself: an address whose server refuses shows the kiosk's own page and
// loads once the server is up, by itself, at a refresh touch or as soon as the network is back,
// without an extra step back; a page whose process keeps ending waits longer before each reload.
#include "KioskFixture.h"
#include "ProcessTree.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

// The pane starts 10 pixels in from the top and left edges of the screen.
TPoint InPage(int x, int y) { return {10 + x, 10 + y}; }

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The connections that the process's network namespace tried and that never came about (refused,
// for a loopback port nothing listens on), as the kernel counts them.
long long FailedConnections(int pid) {
  std::ifstream snmp("/proc/" + std::to_string(pid) + "/net/snmp");
  std::string names, values;
  while (std::getline(snmp, names) && std::getline(snmp, values)) {
    if (!names.starts_with("Tcp:")) continue;
    std::istringstream n(names), v(values);
    std::string name, value;
    while (n >> name && v >> value)
      if (name == "AttemptFails") return std::stoll(value);
  }
  return -1;
}

// A loopback port that refuses connections: bound, so no one else takes it, but not listening.
// Released, a page server can listen on it.
class TRefusingPort {
public:
  TRefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~TRefusingPort() { Release(); }
  TRefusingPort(const TRefusingPort&) = delete;
  TRefusingPort& operator=(const TRefusingPort&) = delete;

  int Port() const { return port_; }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
  int port_ = 0;
};

// A network of the test's own: a namespace with the loopback device only, so the system reports no
// network, until a default route brings it back. It needs the right to make namespaces (root).
class TPrivateNetwork {
public:
  TPrivateNetwork()
      : holder_({"unshare", "-n", "sleep", "600"}, {}, TChildProcess::TOptions{.captureOutput = false, .quiet = true}) {
    // The holder is in its namespace once it has left the test's.
    const auto own = [](const std::string& pid) {
      std::error_code ec;
      return std::filesystem::read_symlink("/proc/" + pid + "/ns/net", ec).string();
    };
    ready_ = WaitUntil([&] { return own(std::to_string(holder_.Pid())) != own("self"); }, 5000) &&
             RunProcess(Inside({"ip", "link", "set", "lo", "up"})) == 0;
  }
  bool Ready() const { return ready_; }
  // The launcher that runs a program inside.
  std::vector<std::string> Launcher() const { return {"nsenter", "-t", std::to_string(holder_.Pid()), "-n"}; }
  std::vector<std::string> Inside(std::vector<std::string> argv) const {
    std::vector<std::string> all = Launcher();
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
  }
  bool ComeOnline() const { return RunProcess(Inside({"ip", "route", "add", "default", "dev", "lo"})) == 0; }

private:
  TChildProcess holder_;
  bool ready_ = false;
};

class RecoveryTest : public KioskTest {
protected:
  // The kiosk's page for an address it cannot show, by its pale green ground at the bottom right
  // of the pane, where it has no text.
  bool ShowsTheKiosksPage() const { return x_.PixelAt(InPage(980, 650).X, InPage(980, 650).Y) == 0xEEF6EE; }

  // A page server on the port, with the test pages.
  std::unique_ptr<TChildProcess> ServeOn(TRefusingPort& port) {
    port.Release();
    auto server =
        std::make_unique<TChildProcess>(std::vector<std::string>{PAGE_SERVER, PAGES_DIR, std::to_string(port.Port())});
    if (!server->WaitForPrefix("port ", 10000)) ADD_FAILURE() << "the second page server did not start";
    return server;
  }

  // Ends the engine's processes for the kiosk's pages, as a crash would.
  int KillPageProcesses() {
    int killed = 0;
    for (pid_t pid : DescendantsNamed(Kiosk().Pid(), "WebKitWebProces")) killed += ::kill(pid, SIGKILL) == 0;
    return killed;
  }

  void TouchReturn() { Touch(BarPoint(112 + 40, 4 + 25)); }
  void TouchRefresh() { Touch(BarPoint(208 + 40, 4 + 25)); }
  // A refresh while nothing listens at the address: its connection is refused. Other programs in
  // the same network may fail connections too; then the wait is shorter, and the test checks less
  // than it might, but never fails for it.
  void TouchRefreshAndWaitForTheTryToFail() {
    const long long failed = FailedConnections(Kiosk().Pid());
    ASSERT_GE(failed, 0) << "no count of failed connections";
    TouchRefresh();
    ASSERT_TRUE(WaitUntil([&] { return FailedConnections(Kiosk().Pid()) > failed; }, 10000))
        << "refresh did not try the address";
  }
};

} // namespace

TEST_F(RecoveryTest, AnAddressThatRefusesShowsTheKiosksPageAndLoadsByItselfOnceItsServerIsUp) {
  TRefusingPort port;
  ASSERT_NE(port.Port(), 0);
  Settings({"Homepage=" + Page("hop.html?http://127.0.0.1:" + std::to_string(port.Port()) + "/scroll.html")});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("shown=hop"));
  ASSERT_FALSE(ShowsTheKiosksPage());

  Touch(InPage(40 + 100, 40 + 30));
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheKiosksPage(); }, 10000)) << "the kiosk's page did not show";
  // A try that fails again (the server is still down) shows the kiosk's page again.
  ASSERT_NO_FATAL_FAILURE(TouchRefreshAndWaitForTheTryToFail());
  const std::unique_ptr<TChildProcess> server = ServeOn(port);
  const Clock::time_point up = Clock::now();
  ASSERT_TRUE(server->WaitForLine("report loaded=scroll", 20000)) << "the address was not tried again";
  RecordProperty("seconds from the server's start to the page", std::to_string(SecondsSince(up)));
  EXPECT_TRUE(WaitUntil([&] { return !ShowsTheKiosksPage(); }, 5000));

  // The kiosk's page and the tries took no step of the history: back leads to the page before.
  // (A try that loads the address anew from the kiosk's page would add one each time.)
  TouchReturn();
  EXPECT_TRUE(WaitForReport("shown=hop")) << "返回 did not lead to the page before the failed address";
  EXPECT_FALSE(ShowsTheKiosksPage());
}

TEST_F(RecoveryTest, ARefreshTouchTriesTheAddressAtOnce) {
  TRefusingPort port;
  ASSERT_NE(port.Port(), 0);
  Settings({"Homepage=" + Page("hop.html?http://127.0.0.1:" + std::to_string(port.Port()) + "/scroll.html")});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("shown=hop"));

  // The load fails after the touch, so the kiosk's own next try comes 5 seconds after it at the
  // earliest: a load before that is the refresh touch's.
  const Clock::time_point touched = Clock::now();
  Touch(InPage(40 + 100, 40 + 30));
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheKiosksPage(); }, 4000)) << "the kiosk's page did not show";
  const std::unique_ptr<TChildProcess> server = ServeOn(port);
  const Clock::time_point refreshed = Clock::now();
  TouchRefresh();
  const int left = int(4800 - SecondsSince(touched) * 1000);
  ASSERT_GT(left, 0) << "too slow to tell the touch from the kiosk's own try";
  EXPECT_TRUE(server->WaitForLine("report loaded=scroll", left)) << "refresh did not try the address at once";
  RecordProperty("seconds from the refresh touch to the page", std::to_string(SecondsSince(refreshed)));
}

TEST_F(RecoveryTest, TheNetworkComingBackTriesTheAddressAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "a network namespace needs root";
  TPrivateNetwork network;
  ASSERT_TRUE(network.Ready()) << "no network namespace";
  Settings({"Homepage=http://127.0.0.1:8080/scroll.html"});
  ASSERT_NE(StartKiosk({}, network.Launcher()), 0u);
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheKiosksPage(); }, 10000)) << "the kiosk's page did not show";

  // Two more tries that fail put the kiosk's own next one 20 s away.
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(TouchRefreshAndWaitForTheTryToFail());
  TChildProcess server(network.Inside({PAGE_SERVER, PAGES_DIR, "8080"}));
  ASSERT_TRUE(server.WaitForPrefix("port ", 10000));
  const Clock::time_point back = Clock::now();
  ASSERT_TRUE(network.ComeOnline());
  EXPECT_TRUE(server.WaitForLine("report loaded=scroll", 8000)) << "the network's return did not bring the page";
  RecordProperty("seconds from the network's return to the page", std::to_string(SecondsSince(back)));
}

TEST_F(RecoveryTest, APageWhoseProcessKeepsEndingWaitsLongerBeforeEachReload) {
  Settings({"Homepage=" + Page("scroll.html")});
  ASSERT_NE(StartKiosk(), 0u);
  ASSERT_TRUE(WaitForReport("loaded=scroll"));

  // Each time the page has loaded its process ends. The first two ends are met with a reload at
  // once; after the third the kiosk's page shows and the reload waits 5 seconds, then 10.
  std::vector<double> reloads;
  for (int end = 1; end <= 4; ++end) {
    ASSERT_GT(KillPageProcesses(), 0);
    const Clock::time_point killed = Clock::now();
    if (end == 3) {
      EXPECT_TRUE(WaitUntil([&] { return ShowsTheKiosksPage(); }, 4000)) << "the kiosk's page did not show";
    }
    ASSERT_TRUE(WaitForReport("loaded=scroll", 30000)) << "no reload after end " << end;
    reloads.push_back(SecondsSince(killed));
  }
  RecordProperty("seconds from each end to the reload", ::testing::PrintToString(reloads));
  EXPECT_LT(reloads[0], 4.0);
  EXPECT_LT(reloads[1], 4.0);
  EXPECT_GE(reloads[2], 5.0);
  EXPECT_LT(reloads[2], 9.0);
  EXPECT_GE(reloads[3], 10.0);
  EXPECT_LT(reloads[3], 14.0);
}
