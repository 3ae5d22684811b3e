#include <gtest/gtest.h>

#include "TChildProcess.h"
#include "TPrivateSystemBus.h"
#include "TTempFolder.h"

namespace {

// A private bus that stands in for the system bus, and a stand-in login manager on it. The
// power-off request is made by a helper whose DBUS_SYSTEM_BUS_ADDRESS names the private bus, so
// it can never reach the machine's own login manager.
class LogindShutdown : public ::testing::Test {
protected:
  void StartStandIn() { ASSERT_TRUE(FBus.StartLoginManager(SYS_HELPER, FTemp.Path("calls"))); }

  // Runs the power-off request against the given system bus; its exit code.
  static std::optional<int> PowerOff(const std::string& busAddress) {
    TChildProcess child({SYS_HELPER, "poweroff"}, {"DBUS_SYSTEM_BUS_ADDRESS=" + busAddress});
    return child.Wait(8000);
  }

  TTempFolder FTemp;
  TPrivateSystemBus FBus{FTemp.Path()};
};

} // namespace

TEST_F(LogindShutdown, AsksTheLoginManagerToPowerOffWithoutInteraction) {
  StartStandIn();
  auto status = PowerOff(FBus.Address());
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(FTemp.Read("calls"), "PowerOff false\n");
}

TEST_F(LogindShutdown, ReturnsQuietlyWhenNoLoginManagerAnswers) {
  // A bus without the manager, and no bus at all.
  for (const std::string& bus : {FBus.Address(), "unix:path=" + FTemp.Path("no-bus")}) {
    auto status = PowerOff(bus);
    ASSERT_TRUE(status.has_value()) << bus;
    EXPECT_EQ(*status, 0) << bus;
  }
  EXPECT_EQ(FTemp.Read("calls"), "");
}
