// A page whose process stops answering: a touch that wants the pane elsewhere ends it at once,
// nobody touching ends it within ten seconds and the pane goes home; a page that answers late but
// answers is left alone.
#include "MainWindowFixture.h"

#include <algorithm>

namespace {

const std::string kHome = "http://127.0.0.1/home.html";

class HungPageTest : public MainWindowTest {
protected:
  HungPageTest() {
    Settings("Homepage=" + kHome + "\r\n");
    Start();
    view->calls.clear();
  }

  // Virtual milliseconds until the pane ends the page's process, in 100 ms steps; -1 when it does
  // not within limitMs.
  int MsUntilEnded(int limitMs) {
    for (int ms = 0; ms <= limitMs; ms += 100) {
      if (std::count(view->calls.begin(), view->calls.end(), "EndPageProcess")) return ms;
      backend.Advance(100);
    }
    return -1;
  }
};

} // namespace

TEST_F(HungPageTest, APageThatStopsAnsweringIsEndedWithinTenSecondsAndThePaneGoesHome) {
  // The page stops at every point between two of the pane's questions.
  for (int phase = 0; phase < 3000; phase += 500) {
    backend.Advance(phase);
    view->calls.clear();
    view->answers = false;
    const int ms = MsUntilEnded(15000);
    EXPECT_GE(ms, int(THungPageGuard::kGiveUpMs) - 1000) << "phase " << phase;
    EXPECT_LE(ms, 10000) << "phase " << phase;
    EXPECT_EQ(view->calls, (std::vector<std::string>{"EndPageProcess", "Navigate " + kHome})) << "phase " << phase;
    view->answers = true;
    view->AnswerPings();
    view->RaiseDocumentComplete(kHome);
    backend.Advance(60000); // the home page works for a while: the next end starts afresh
  }
}

TEST_F(HungPageTest, APageThatAnswersLateButAnswersIsLeftAlone) {
  // A script that runs for six seconds, then ends.
  view->answers = false;
  backend.Advance(6000);
  view->AnswerPings();
  view->answers = true;
  EXPECT_EQ(MsUntilEnded(60000), -1);
  EXPECT_TRUE(view->calls.empty());
  EXPECT_GE(view->pings, 60 / 3) << "the page was not asked every few seconds";
}

// An alert, confirm or prompt holds the page's process until the visitor answers it: reading it
// for a minute is no hang, but 首页 still leaves such a page once its answer is late.
TEST_F(HungPageTest, APageWaitingOnItsScriptDialogIsLeftAloneUntilAMove) {
  view->answers = false;
  view->scriptDialog = true;
  EXPECT_EQ(MsUntilEnded(60000), -1);

  Touch(form->btnHome);
  const int ms = MsUntilEnded(5000);
  EXPECT_GE(ms, 0) << "首页 did not end the page that kept its dialog";
  EXPECT_EQ(view->calls.back(), "Navigate " + kHome);
}

TEST_F(HungPageTest, ATouchWhileThePageIsNotAnsweringEndsItsProcessFirst) {
  struct TCase {
    TDsFancyButton& button;
    std::string call;
  };
  for (const TCase& c : {TCase{form->btnHome, "Navigate " + kHome}, TCase{form->btnReturn, "GoBack"},
                         TCase{form->btnRefresh, "Refresh"}}) {
    view->answers = false;
    backend.Advance(6000); // a question left waiting for more than three seconds
    view->calls.clear();
    Touch(c.button);
    EXPECT_EQ(view->calls, (std::vector<std::string>{"EndPageProcess", c.call})) << c.call;
    view->answers = true;
    view->AnswerPings();
    backend.Advance(1000);

    // A page that answers is left alone.
    view->calls.clear();
    Touch(c.button);
    EXPECT_EQ(view->calls, std::vector<std::string>{c.call});
    backend.Advance(1000);

    // A page that has only just stopped answering: the touch asks it, and once the answer is late
    // the process is ended and the touch's move made again.
    view->answers = false;
    view->calls.clear();
    Touch(c.button);
    EXPECT_EQ(view->calls, std::vector<std::string>{c.call});
    const int ms = MsUntilEnded(10000);
    EXPECT_GE(ms, int(THungPageGuard::kLateMs) - 1000) << c.call;
    EXPECT_LE(ms, int(THungPageGuard::kLateMs) + 1000) << c.call;
    EXPECT_EQ(view->calls, (std::vector<std::string>{c.call, "EndPageProcess", c.call})) << c.call;
    view->answers = true;
    view->AnswerPings();
    backend.Advance(1000);
  }
}

// The engine waits for answers to what it sends the page (a touch, a paint) and says when one is
// a few seconds late: that counts at once, and the page is ended a few seconds later.
TEST_F(HungPageTest, TheEnginesWordThatThePageDoesNotAnswerCounts) {
  view->RaiseResponsivenessChanged(false);
  Touch(form->btnHome);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"EndPageProcess", "Navigate " + kHome}));

  view->calls.clear();
  backend.Advance(1000);
  view->RaiseResponsivenessChanged(false);
  view->answers = false;
  const int ms = MsUntilEnded(10000);
  EXPECT_GT(ms, 0);
  EXPECT_LE(ms, int(THungPageGuard::kGiveUpMs - THungPageGuard::kLateMs) + 1000);

  // Late, but it answered: nothing more happens.
  view->answers = true;
  view->calls.clear();
  backend.Advance(1000);
  view->RaiseResponsivenessChanged(false);
  view->RaiseResponsivenessChanged(true);
  EXPECT_EQ(MsUntilEnded(30000), -1);
}

TEST_F(HungPageTest, AHomePageThatHangsEachTimeGetsTheKiosksPageAndPausesThatGrow) {
  view->answers = false;
  std::vector<std::string> after;
  for (int end = 1; end <= 3; ++end) {
    view->calls.clear();
    ASSERT_GT(MsUntilEnded(11000), 0) << "end " << end;
    after.push_back(view->calls.back());
    view->AnswerPings();
  }
  EXPECT_EQ(after, (std::vector<std::string>{"Navigate " + kHome, "Navigate " + kHome, "ShowLocalPage " + kHome}));
}
