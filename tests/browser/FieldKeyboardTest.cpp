// The keyboard that follows the visitor's touch: it comes for a touched text entry of the page and
// goes, after a short pause, when the visitor touches elsewhere in the page or the page changes.
#include <sstream>

#include "MainWindowFixture.h"
#include "keyboard/KeyboardPlace.h"

namespace {

class FieldKeyboardTest : public MainWindowTest {
protected:
  // The keyboard runs from its start until it is asked to go, as the real one does.
  void StartWith(const std::string& settings) {
    Settings(settings);
    fakes.Processes->OnWinExec = [this](const std::string& name) {
      if (fakes.Processes->Running.empty()) fakes.Processes->AddProcess(name);
    };
    Start();
  }

  // Plays steps: "touch" (a press of the pointer in the page), "field", "other" and "page" (what
  // the page reports), "key" (the bar's 键盘) and "wait:<ms>".
  void Play(const std::string& steps) {
    std::istringstream words(steps);
    for (std::string step; words >> step;) {
      if (step == "touch") {
        TMsg msg;
        msg.hwnd = TFakeWebView::kDocumentHandle;
        msg.message = WM_LBUTTONDOWN;
        app.FilterMessage(msg);
      } else if (step == "field") {
        view->RaiseFieldFocus(TFieldFocus::Field);
      } else if (step == "other") {
        view->RaiseFieldFocus(TFieldFocus::Other);
      } else if (step == "page") {
        view->RaiseFieldFocus(TFieldFocus::NewPage);
      } else if (step == "key") {
        backend.Click(form->btnKey, 40, 25);
      } else if (step.starts_with("wait:")) {
        backend.Advance(std::stoul(step.substr(5)));
      } else {
        ADD_FAILURE() << "no step " << step;
      }
      app.ProcessMessages();
    }
  }

  int Starts() const { return int(fakes.Processes->Started.size()); }
  int Closes() const { return int(fakes.Processes->AskedToEnd.size()); }
};

} // namespace

TEST_F(FieldKeyboardTest, OpensForATouchedFieldAndClosesWhenTheVisitorIsDone) {
  struct TCase {
    const char* what;
    const char* steps;
    int starts;
    int closes;
  } cases[] = {
      {"a touched field", "touch field", 1, 0},
      {"a touch reported twice opens once", "touch field field", 1, 0},
      {"the touch on the field it had already", "touch field wait:5000 touch field", 2, 0},
      {"autofocus: no touch", "field", 0, 0},
      {"a script's focus long after the touch", "touch wait:2001 field", 0, 0},
      {"a script's focus on a new page", "touch page field", 0, 0},
      {"the next field", "touch field touch other wait:100 field wait:1000", 2, 0},
      {"the keyboard's Tab to the next field", "touch field other field wait:1000", 1, 0},
      {"the background, not yet", "touch field touch other wait:299", 1, 0},
      {"the background", "touch field touch other wait:300", 1, 1},
      {"a field after the pause is a new start", "touch field touch other wait:300 touch field", 2, 1},
      {"a new page", "touch field page wait:300", 1, 1},
      {"a new page that focuses a field itself", "touch field page field wait:300", 1, 1},
      {"reports during the pause do not put it off", "touch field other wait:200 other wait:100", 1, 1},
      {"the keyboard of 键盘 is the visitor's", "key touch other wait:1000 page wait:1000", 1, 0},
  };
  for (const TCase& c : cases) {
    StartWith("AutoKeyboard=1\r\n");
    Play(c.steps);
    EXPECT_EQ(Starts(), c.starts) << c.what;
    EXPECT_EQ(Closes(), c.closes) << c.what;
    form.reset();
    fakes.Processes->Started.clear();
    fakes.Processes->AskedToEnd.clear();
    fakes.Processes->Running.clear();
  }
}

TEST_F(FieldKeyboardTest, WithoutTheSettingTouchedFieldsOpenNothing) {
  for (const char* settings : {"AutoKeyboard=0\r\n", "IdleMinutes=5\r\n", "AutoKeyboard=abc\r\n"}) {
    StartWith(settings);
    Play("touch field touch other page wait:1000 key touch other wait:1000");
    EXPECT_EQ(fakes.Processes->Started, std::vector<std::string>{"Kelpad"}) << settings;
    EXPECT_TRUE(fakes.Processes->AskedToEnd.empty()) << settings;
    EXPECT_EQ(view->fieldLine, -1) << settings;
    form.reset();
    fakes.Processes->Started.clear();
    fakes.Processes->Running.clear();
  }
}

// The page is told where the keyboard's top lies in the pane, to keep the field above it, and
// that there is no keyboard any more once it has gone.
TEST_F(FieldKeyboardTest, ThePageKeepsTheFieldAboveTheKeyboard) {
  StartWith("AutoKeyboard=1\r\n");
  Play("touch field");
  const int paneTop = form->cpwbrwsr1.ClientToScreen({0, 0}).Y;
  EXPECT_EQ(view->fieldLine, KeyboardPlace({0, 0, kScreenWidth, kScreenHeight}).Top - paneTop);
  Play("touch other wait:300");
  EXPECT_EQ(view->fieldLine, -1);
}

// Touches on the bar are not touches of the page.
TEST_F(FieldKeyboardTest, OnlyAPressInThePageCountsAsATouch) {
  StartWith("AutoKeyboard=1\r\n");
  for (HWND hwnd : {TFakeWebView::kPaneHandle, form->Handle()}) {
    TMsg msg;
    msg.hwnd = hwnd;
    msg.message = WM_LBUTTONDOWN;
    app.FilterMessage(msg);
  }
  Play("field");
  EXPECT_EQ(Starts(), 0);
}
