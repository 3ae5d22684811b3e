#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sys/TWindowManagerModel.h"

namespace {

using TEvent = TWindowManagerModel::TEvent;
using TAnnouncement = TWindowManagerModel::TAnnouncement;

constexpr unsigned long kCheck = 0x200001, kOther = 0x300001;

struct TCase {
  std::string Name;
  TAnnouncement Read;         // what the server held when the owner read it
  std::vector<TEvent> Events; // what the connection reported since
  std::optional<bool> Runs;   // nullopt: the owner must read again before answering
  bool FromManager = false;   // the foreground is the manager's active window
};

} // namespace

// Whether a manager runs and where the foreground comes from, for what the server held and the
// events that followed.
TEST(WindowManagerModel, AnswersFollowTheAnnouncementAndTheEventsAfterIt) {
  const std::vector<TCase> cases = {
      {"no manager announced", {0, 0, false}, {}, false},
      {"a manager that keeps the active window", {kCheck, kCheck, true}, {}, true, true},
      {"a manager that does not keep it", {kCheck, kCheck, false}, {}, true, false},
      {"a check window left behind, gone or blank", {kCheck, 0, true}, {}, false},
      {"a check window that names another", {kCheck, kOther, true}, {}, false},
      {"a new check window on the root", {kCheck, kCheck, true}, {{TEvent::CheckChanged}}, std::nullopt},
      {"a new list of supported hints", {kCheck, kCheck, true}, {{TEvent::SupportedChanged}}, std::nullopt},
      {"the check window changed or went", {kCheck, kCheck, true}, {{TEvent::WindowChanged, kCheck}}, std::nullopt},
      {"a left-behind check window changed", {kCheck, 0, true}, {{TEvent::WindowChanged, kCheck}}, std::nullopt},
      {"another window changed or went", {kCheck, kCheck, true}, {{TEvent::WindowChanged, kOther}}, true, true},
      {"an unknown window changed", {0, 0, false}, {{TEvent::WindowChanged, 0}}, false},
      {"a new active window", {kCheck, kCheck, true}, {{TEvent::ActiveChanged}}, true, true},
      {"the manager went, then another came",
       {kCheck, kCheck, true},
       {{TEvent::WindowChanged, kCheck}, {TEvent::CheckChanged}},
       std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWindowManagerModel model;
    EXPECT_FALSE(model.ManagerKnown());
    model.ManagerRead(c.Read);
    EXPECT_EQ(model.WatchedCheckWindow(), c.Read.RootCheck);
    for (const TEvent& e : c.Events) model.Observe(e);
    EXPECT_EQ(model.ManagerKnown(), c.Runs.has_value());
    if (!c.Runs) continue;
    EXPECT_EQ(model.ManagerRuns(), *c.Runs);
    EXPECT_EQ(model.ProgramMovesFocus(), !*c.Runs);
    EXPECT_EQ(model.ForegroundFromManager(), c.FromManager);
  }
}

// The active window is kept until the root says it changed, or the manager may have.
TEST(WindowManagerModel, ActiveWindowIsKeptUntilAnEventMayHaveChangedIt) {
  const std::vector<std::pair<TEvent, bool>> cases = {
      {{TEvent::ActiveChanged}, false},        {{TEvent::CheckChanged}, false},
      {{TEvent::SupportedChanged}, false},     {{TEvent::WindowChanged, kCheck}, false},
      {{TEvent::WindowChanged, kOther}, true},
  };
  for (const auto& [event, kept] : cases) {
    SCOPED_TRACE(int(event.Kind));
    TWindowManagerModel model;
    model.ManagerRead({kCheck, kCheck, true});
    EXPECT_EQ(model.ActiveWindow(), std::nullopt);
    model.ActiveWindowRead(kOther);
    model.Observe(event);
    EXPECT_EQ(model.ActiveWindow(), kept ? std::optional<unsigned long>(kOther) : std::nullopt);
  }
}

// The top-level window of the input focus is read once per focus window, whatever the manager does.
TEST(WindowManagerModel, TopLevelOfTheFocusIsKeptForTheSameFocusWindow) {
  TWindowManagerModel model;
  EXPECT_EQ(model.TopLevelOfFocus(0x400005), std::nullopt);
  model.TopLevelOfFocusRead(0x400005, 0x400001);
  EXPECT_EQ(model.TopLevelOfFocus(0x400005), 0x400001ul);
  model.Observe({TEvent::CheckChanged});
  EXPECT_EQ(model.TopLevelOfFocus(0x400005), 0x400001ul);
  EXPECT_EQ(model.TopLevelOfFocus(0x500002), std::nullopt);
  EXPECT_EQ(model.TopLevelOfFocus(0), std::nullopt);
  model.TopLevelOfFocusRead(0x500002, 0);
  EXPECT_EQ(model.TopLevelOfFocus(0x500002), 0ul);
  EXPECT_EQ(model.TopLevelOfFocus(0x400005), std::nullopt);
}
