// A new visitor every time: with IdleClearData on, the idle return ends the visit (keyboard closed,
// a fresh engine, every site's data cleared) before it loads the home page; 首页 only navigates.
#include "MainWindowFixture.h"

namespace {

const std::string kHome = "http://127.0.0.1/home.html";
const std::string kAway = "http://127.0.0.1:8/news.html";

class VisitResetTest : public MainWindowTest {
protected:
  VisitResetTest() {
    backend.SetWebViewFactory([this, fake = MakeFakeWebViewFactory(&view)](TWebBrowser& pane, TWebViewEvents events) {
      ++engines;
      return fake(pane, std::move(events));
    });
  }

  // The cursor stays put from the first minute tick on, so every tick after it is an idle return.
  void StartWith(const std::string& settings) {
    Settings("Homepage=" + kHome + "\r\nIdleAutoHomepage=1\r\nIdleMinutes=0\r\n" + settings);
    fakes.Windowing->Cursor = {300, 200};
    Start();
    WaitMinutes(1);
    keyboard = fakes.Processes->AddProcess("Kelpad");
    view->calls.clear();
  }

  bool KeyboardRuns() const {
    for (const TProcessEntry& p : fakes.Processes->Running)
      if (p.Pid == keyboard) return true;
    return false;
  }

  int engines = 0;
  int keyboard = 0;
};

} // namespace

TEST_F(VisitResetTest, EveryIdleReturnClosesTheKeyboardAndClearsAFreshEngineBeforeItGoesHome) {
  StartWith("IdleClearData=1\r\n");
  for (int minute = 0; minute < 3; ++minute) {
    SCOPED_TRACE("idle minute " + std::to_string(minute + 1));
    if (minute > 0) keyboard = fakes.Processes->AddProcess("Kelpad");
    const int enginesBefore = engines;
    backend.SetClipboardText("the visitor's card number");
    WaitMinutes(1);
    EXPECT_FALSE(KeyboardRuns());
    EXPECT_EQ(backend.ClipboardText(), "") << "what the visitor copied is left for the next";
    EXPECT_EQ(engines, enginesBefore + 1) << "the visit's engine, with its page and history, was not replaced";
    EXPECT_EQ(view->calls, std::vector<std::string>{"ClearWebsiteData"}) << "nothing loads before the data is gone";

    // A touch of 首页 while the engine clears loads nothing either; the return's own load follows.
    Touch(form->btnHome);
    EXPECT_EQ(view->calls, std::vector<std::string>{"ClearWebsiteData"});
    ASSERT_TRUE(view->FinishClearingWebsiteData());
    EXPECT_EQ(view->calls, (std::vector<std::string>{"ClearWebsiteData", "Navigate " + kHome}));
  }
}

// The clear of the last return has not ended by the next one (an engine that is slow to answer):
// the next starts afresh, and the pane goes home once, when the new clear ends.
TEST_F(VisitResetTest, AReturnWhileTheLastClearIsUnderWayStartsAfresh) {
  StartWith("IdleClearData=1\r\n");
  WaitMinutes(2);
  EXPECT_EQ(engines, 3);
  EXPECT_EQ(view->calls, std::vector<std::string>{"ClearWebsiteData"});
  ASSERT_TRUE(view->FinishClearingWebsiteData());
  EXPECT_EQ(view->calls, (std::vector<std::string>{"ClearWebsiteData", "Navigate " + kHome}));
}

// A failed load shortly before the idle tick comes due for its retry while the engine clears: the
// last visitor's address must not load again, then or later.
TEST_F(VisitResetTest, ARetryOfTheVisitsAddressThatComesDueDuringTheClearNeverLoads) {
  StartWith("IdleClearData=1\r\n");
  backend.Advance(60000 - 2000);
  view->RaiseLoadFailed(kAway, TLoadError::Refused);
  backend.Advance(2000);
  ASSERT_EQ(view->calls, std::vector<std::string>{"ClearWebsiteData"});
  backend.Advance(TPaneRecovery::kPausesMs[0]);
  ASSERT_TRUE(view->FinishClearingWebsiteData());
  backend.Advance(TPaneRecovery::kPausesMs[1] * 2);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"ClearWebsiteData", "Navigate " + kHome}));
}

TEST_F(VisitResetTest, TheHomeButtonOnlyNavigates) {
  StartWith("IdleClearData=1\r\n");
  Touch(form->btnHome);
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + kHome});
  EXPECT_EQ(engines, 1);
  EXPECT_TRUE(KeyboardRuns());
}

// Without the key, or with it off, the idle return is what it always was: only the navigation.
TEST_F(VisitResetTest, WithTheKeyOffOrMissingTheIdleReturnOnlyNavigates) {
  for (const char* setting : {"", "IdleClearData=0\r\n", "IdleClearData=true\r\n"}) {
    SCOPED_TRACE(std::string("settings: ") + setting);
    engines = 0;
    StartWith(setting);
    WaitMinutes(2);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"Navigate " + kHome, "Navigate " + kHome}));
    EXPECT_EQ(engines, 1);
    EXPECT_TRUE(KeyboardRuns());
    form.reset();
  }
}
