// The web pane and the bar: the context-menu filter, new-window requests, the focus after each
// load, the buttons, the vendor labels and the close.
#include "MainWindowFixture.h"

namespace {

const char* const kHome = "http://127.0.0.1/home.html";

// Each test starts with a home page and both vendor labels set, the window already shown, and the
// pane's call record emptied, so expected call lists hold only what the test's own steps cause.
class PaneTest : public MainWindowTest {
protected:
  PaneTest() {
    Settings(std::string("Homepage=") + kHome +
             "\r\nShowVendorSite=1\r\nVendorName=技术支持\r\n"
             "VendorURL=http://vendor.example/\r\nSoftSite=使用帮助\r\nSoftSiteURL=http://help.example/\r\n");
    Start();
    view->calls.clear();
  }
};

} // namespace

TEST_F(PaneTest, DropsRightButtonMessagesInsideThePageOnly) {
  struct TCase {
    HWND hwnd;
    uint32_t message;
    bool dropped;
  };
  // The document handle is the page itself, the pane handle the window that hosts it, and the bar
  // is the main form's own handle.
  const HWND page = TFakeWebView::kDocumentHandle, pane = TFakeWebView::kPaneHandle, bar = form->Handle();
  // FilterMessage returns true for a dropped message: only a right press or release inside the
  // document is dropped, while a right double click, left presses, keys and right presses on the
  // pane or the bar all pass.
  for (const TCase& c :
       {TCase{page, WM_RBUTTONDOWN, true}, TCase{page, WM_RBUTTONUP, true}, TCase{page, WM_LBUTTONDOWN, false},
        TCase{page, WM_RBUTTONDBLCLK, false}, TCase{page, WM_KEYDOWN, false}, TCase{pane, WM_RBUTTONDOWN, false},
        TCase{bar, WM_RBUTTONDOWN, false}, TCase{bar, WM_RBUTTONUP, false}}) {
    TMsg msg;
    msg.hwnd = c.hwnd;
    msg.message = c.message;
    EXPECT_EQ(app.FilterMessage(msg), c.dropped) << std::hex << c.hwnd << " " << c.message;
  }
}

TEST_F(PaneTest, ANewWindowIsAlwaysRefusedAndItsLinkOpensInThePane) {
  struct TCase {
    std::optional<std::string> activeHref;
    std::string requestUrl;
    std::vector<std::string> calls;
  };
  // A focused link wins over the address the request names; an empty href counts the same as no
  // link, and with neither there is no call at all.
  const TCase cases[] = {
      // A link with a new-window target, or a script's window.open while a link has the focus.
      {"http://127.0.0.1/link.html", "http://127.0.0.1/popup.html", {"Navigate http://127.0.0.1/link.html"}},
      // No link has the focus: the address asked for.
      {std::nullopt, "http://127.0.0.1/popup.html", {"Navigate http://127.0.0.1/popup.html"}},
      {"", "http://127.0.0.1/popup.html", {"Navigate http://127.0.0.1/popup.html"}},
      // Nothing to go to: the page stays.
      {std::nullopt, "", {}},
  };
  for (const TCase& c : cases) {
    view->calls.clear();
    view->activeHref = c.activeHref;
    // RaiseNewWindow returns true in every case, which is how the refusal of the new window shows.
    EXPECT_TRUE(view->RaiseNewWindow(c.requestUrl)) << c.requestUrl;
    EXPECT_EQ(view->calls, c.calls) << c.activeHref.value_or("(none)") << " " << c.requestUrl;
  }
}

TEST_F(PaneTest, EachLoadedHtmlDocumentGetsTheFocus) {
  view->RaiseDocumentComplete(kHome);
  EXPECT_EQ(view->calls, std::vector<std::string>{"FocusDocument"});
  view->calls.clear();
  // With html false the loaded document is not HTML, so it must get no focus call.
  view->html = false;
  view->RaiseDocumentComplete("http://127.0.0.1/picture.png");
  EXPECT_TRUE(view->calls.empty());
}

TEST_F(PaneTest, TheNavigationButtonsDriveThePane) {
  // Each button must give exactly one call on the pane, with Home using the configured home page.
  const std::pair<TDsFancyButton*, std::string> cases[] = {
      {&form->btnHome, std::string("Navigate ") + kHome},
      {&form->btnReturn, "GoBack"},
      {&form->btnRefresh, "Refresh"},
  };
  for (const auto& [button, call] : cases) {
    view->calls.clear();
    backend.Click(*button, 40, 25);
    app.ProcessMessages();
    EXPECT_EQ(view->calls, std::vector<std::string>{call}) << button->Name();
  }
}

TEST_F(PaneTest, UpAndDownSendOneArrowKeyStrokeWithItsScanCode) {
  backend.Click(form->btnDown, 40, 25);
  app.ProcessMessages();
  backend.Click(form->btnUp, 40, 25);
  app.ProcessMessages();
  // Down arrow 0x28 with scan code 0x50, up arrow 0x26 with 0x48.
  EXPECT_EQ(
      fakes.KeyInput->Events,
      (std::vector<TKeyStroke>{
          {0x28, 0x50, 0, 0}, {0x28, 0x50, KEYEVENTF_KEYUP, 0}, {0x26, 0x48, 0, 0}, {0x26, 0x48, KEYEVENTF_KEYUP, 0}}));
  EXPECT_TRUE(view->calls.empty()) << "the bar buttons leave the pane alone";
}

TEST_F(PaneTest, TheVendorLabelsShowTheirAddressesInThePane) {
  // The label shows the hand cursor and its click goes through the pane, never through the desktop
  // shell.
  EXPECT_EQ(form->lblVendor.Cursor(), crHandPoint);
  backend.Click(form->lblVendor, 2, 2);
  app.ProcessMessages();
  backend.Click(form->lblSoftSite, 2, 2);
  app.ProcessMessages();
  EXPECT_EQ(view->calls,
            (std::vector<std::string>{"Navigate http://vendor.example/", "Navigate http://help.example/"}));
  EXPECT_TRUE(fakes.Shell->Opened.empty()) << "a web address went to the desktop's browser";
}

// Only an address the pane cannot show still goes to the desktop's handler for it.
TEST_F(PaneTest, AVendorAddressGoesToThePaneOrTheDesktopByItsKind) {
  struct TCase {
    std::string url;
    bool inPane;
  };
  // Addresses with an http or https scheme in any case, file: addresses, bare host names,
  // host:port and absolute paths all go to the pane; mailto, tel, javascript and the empty address
  // go only to the shell.
  for (const TCase& c : {TCase{"https://vendor.example/x", true}, TCase{"HTTP://vendor.example/", true},
                         TCase{"file:///opt/tovira/welcome/about.html", true}, TCase{"vendor.example", true},
                         TCase{"localhost:8080/help", true}, TCase{"/opt/tovira/welcome/index.html", true},
                         TCase{"mailto:help@vendor.example", false}, TCase{"tel:+8610000", false},
                         TCase{"javascript:alert(1)", false}, TCase{"", false}}) {
    view->calls.clear();
    fakes.Shell->Opened.clear();
    // VendorURL is set directly after start, so each click uses the current value rather than the
    // one from the settings.
    form->VendorURL = c.url;
    backend.Advance(1000); // apart, so that no two clicks make a double click
    backend.Click(form->lblVendor, 2, 2);
    app.ProcessMessages();
    EXPECT_EQ(view->calls, c.inPane ? std::vector<std::string>{"Navigate " + c.url} : std::vector<std::string>{})
        << c.url;
    EXPECT_EQ(fakes.Shell->Opened, c.inPane ? std::vector<std::string>{} : std::vector<std::string>{c.url}) << c.url;
  }
}

TEST_F(PaneTest, ACloseRequestStopsAPageStillLoadingAndEndsTheProgram) {
  // A busy pane counts as a page still loading, so the close must send Stop before the window
  // hides and the application ends.
  view->busy = true;
  TMsg request;
  request.hwnd = form->Handle();
  request.message = WM_CLOSE;
  app.PostMessage(request);
  app.ProcessMessages();
  EXPECT_EQ(view->calls, std::vector<std::string>{"Stop"});
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(app.Terminated());
}

TEST_F(PaneTest, ClosingLeavesAnIdlePaneAlone) {
  // With the pane idle, closing sends no Stop and still ends the application.
  form->Close();
  EXPECT_TRUE(view->calls.empty());
  EXPECT_TRUE(app.Terminated());
}

TEST_F(PaneTest, AfterTheEnginesProcessDiesThePaneGoesHome) {
  // An engine crash makes the pane navigate to the configured home page, with no other call.
  view->RaiseProcessCrashed();
  EXPECT_EQ(view->calls, std::vector<std::string>{std::string("Navigate ") + kHome});
}
