// The pane on its feet by itself: a failed load shows the kiosk's own page and is tried again
// after growing pauses, at once when the network comes back or refresh is touched; a page whose
// process keeps ending is reloaded at once only a few times.
#include "MainWindowFixture.h"

#include <functional>
#include <regex>
#include <set>

#include "browser/RecoveryPage.h"

namespace {

const std::string kHome = "http://127.0.0.1/home.html";
const std::string kAway = "http://127.0.0.1:8/news.html";

class RecoveryTest : public MainWindowTest {
protected:
  void StartWith(const std::string& extraSettings = "") {
    Settings("Homepage=" + kHome + "\r\n" + extraSettings);
    Start();
    view->calls.clear();
  }

  // Virtual milliseconds from the action until the pane is sent to the address (0: at once), in
  // 100 ms steps; -1 when that does not happen within limitMs.
  int MsUntilNavigation(const std::string& url, const std::function<void()>& action, int limitMs = 120000) {
    const int before = Navigations(url);
    action();
    for (int ms = 0; ms <= limitMs; ms += 100) {
      if (Navigations(url) > before) return ms;
      backend.Advance(100);
    }
    return -1;
  }
};

} // namespace

TEST_F(RecoveryTest, AFailedLoadShowsTheKiosksPageAndIsTriedAgainAfterPausesThatGrow) {
  StartWith();
  std::vector<int> pauses;
  for (int i = 0; i < 7; ++i) {
    pauses.push_back(MsUntilNavigation(kAway, [&] { view->RaiseLoadFailed(kAway, TLoadError::Refused); }));
    EXPECT_EQ(view->calls.end()[-2], "ShowLocalPage " + kAway);
  }
  EXPECT_EQ(pauses, (std::vector<int>{5000, 10000, 20000, 40000, 60000, 60000, 60000}));
  EXPECT_EQ(view->localPage, RecoveryPage(kAway, TLoadError::Refused));

  // The page loads: nothing is tried again, and the next failure starts at the shortest pause.
  view->RaiseDocumentComplete(kAway);
  EXPECT_EQ(MsUntilNavigation(
                kAway, [] {}, 65000),
            -1);
  view->RaiseLoadFailed(kAway, TLoadError::HostNotFound);
  view->RaiseDocumentComplete(kAway);
  EXPECT_EQ(MsUntilNavigation(kAway, [&] { view->RaiseLoadFailed(kAway, TLoadError::HostNotFound); }), 5000);
}

TEST_F(RecoveryTest, TheNetworkComingBackOrARefreshTouchTriesAtOnce) {
  StartWith();
  view->RaiseLoadFailed(kAway, TLoadError::Offline);
  view->calls.clear();
  view->RaiseNetworkAvailable();
  // A try under way is not started twice.
  view->RaiseNetworkAvailable();
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + kAway});

  view->RaiseLoadFailed(kAway, TLoadError::Offline);
  view->calls.clear();
  Touch(form->btnRefresh);
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + kAway});
  // The pauses go on growing: this is the third failure in a row.
  EXPECT_EQ(MsUntilNavigation(kAway, [&] { view->RaiseLoadFailed(kAway, TLoadError::Offline); }), 20000);

  // With nothing waiting, refresh reloads the page and the network's news changes nothing.
  view->RaiseDocumentComplete(kAway);
  view->calls.clear();
  Touch(form->btnRefresh);
  view->RaiseNetworkAvailable();
  EXPECT_EQ(view->calls, std::vector<std::string>{"Refresh"});
}

TEST_F(RecoveryTest, TheHomeButtonAndTheIdleReturnWorkAsBeforeAndEndTheWait) {
  StartWith("IdleAutoHomepage=1\r\nIdleMinutes=1\r\n");
  view->RaiseLoadFailed(kAway, TLoadError::Refused);
  view->calls.clear();
  Touch(form->btnHome);
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + kHome});

  // A failure two seconds before the minute tick: the idle return goes home, and the address that
  // failed is not tried after it.
  backend.Advance(58000 - backend.TickCount());
  view->RaiseLoadFailed(kAway, TLoadError::Refused);
  const int homes = Navigations(kHome);
  EXPECT_EQ(MsUntilNavigation(
                kAway, [] {}, 125000),
            -1);
  EXPECT_EQ(Navigations(kHome), homes + 3) << "the idle return at the ticks of minutes 1, 2 and 3";

  // The home page that fails is tried again like any other, after the pause of the third failure
  // in a row.
  EXPECT_EQ(MsUntilNavigation(kHome, [&] { view->RaiseLoadFailed(kHome, TLoadError::TimedOut); }), 20000);
}

TEST_F(RecoveryTest, APageWhoseProcessKeepsEndingIsReloadedAtOnceOnlyTwice) {
  StartWith();
  std::vector<int> waits;
  for (int i = 0; i < 7; ++i) {
    waits.push_back(MsUntilNavigation(kHome, [&] { view->RaiseProcessCrashed(); }));
    // It loads, and its process ends soon after.
    view->RaiseDocumentComplete(kHome);
    backend.Advance(300);
  }
  EXPECT_EQ(waits, (std::vector<int>{0, 0, 5000, 10000, 20000, 40000, 60000}));
  EXPECT_EQ(view->localPage, RecoveryPage(kHome, TLoadError::Crashed));

  // The network's news does not cut a crashing page's pause short; a refresh touch does.
  view->RaiseProcessCrashed();
  view->calls.clear();
  view->RaiseNetworkAvailable();
  EXPECT_TRUE(view->calls.empty());
  Touch(form->btnRefresh);
  EXPECT_EQ(view->calls, std::vector<std::string>{"Navigate " + kHome});

  // A page that stays up a minute works again: its next end is met with a reload at once.
  view->RaiseDocumentComplete(kHome);
  backend.Advance(TPaneRecovery::kSteadyMs);
  EXPECT_EQ(MsUntilNavigation(kHome, [&] { view->RaiseProcessCrashed(); }), 0);
}

// The page is Chinese only, shows the address as text and has nothing a visitor could follow.
TEST(RecoveryPage, SaysWhyInChineseAndLeadsNowhere) {
  const std::string url = "http://127.0.0.1:8/a?q=<a href=\"file:///etc/passwd\">x</a>&y=1";
  const std::string urlAsText =
      "http://127.0.0.1:8/a?q=&lt;a href=&quot;file:///etc/passwd&quot;&gt;x&lt;/a&gt;&amp;y=1";
  std::set<std::string> reasons;
  for (TLoadError error : {TLoadError::Offline, TLoadError::HostNotFound, TLoadError::Refused, TLoadError::TimedOut,
                           TLoadError::Insecure, TLoadError::Other, TLoadError::Crashed}) {
    std::string page = RecoveryPage(url, error);
    SCOPED_TRACE(page);
    const size_t at = page.find(urlAsText);
    ASSERT_NE(at, std::string::npos) << "the address as text";
    page.erase(at, urlAsText.size());
    for (const char* banned : {"<a", "<script", "<form", "<iframe", "<img", "<link", "href", "src=", "file:"})
      EXPECT_EQ(page.find(banned), std::string::npos) << banned;
    EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);

    // What a visitor reads: the text outside the markup and the style.
    const std::string text = std::regex_replace(page, std::regex("<style>[^<]*</style>|<[^>]*>"), "\n");
    EXPECT_FALSE(std::regex_search(text, std::regex("[A-Za-z]"))) << text;
    reasons.insert(text);
  }
  EXPECT_EQ(reasons.size(), 7u) << "each cause has its own reason";
}
