// Leaving the kiosk: the exit dialog with the password, as the operator uses it, and the
// auto-start entry that follows the settings at every start.
#include "MainWindowFixture.h"

#include "browser/TfrmExit.h"
#include "keyboard/KeyboardPlace.h"
#include "platform/sys/DateUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TMessageForm.h"

namespace {

class ExitTest : public MainWindowTest {
protected:
  TfrmExit* Dialog() { return dynamic_cast<TfrmExit*>(app.ModalForm()); }

  // Opens the dialog by a double click on the date, as an operator does when the exit button is
  // hidden; the steps run in turn while dialogs wait for an answer.
  void OpenByTheDate(std::vector<std::function<void()>> steps) {
    for (auto& step : steps) backend.OnIdle(std::move(step));
    backend.Click(form->lblDate, 2, 2);
    backend.Click(form->lblDate, 2, 2);
    app.ProcessMessages();
    EXPECT_EQ(backend.PendingIdleSteps(), 0u) << "a step found nothing to answer";
  }

  // One step: type into the open dialog and touch one of its buttons.
  std::function<void()> Answer(const std::string& typed, TDsFancyButton TfrmExit::*button) {
    return [this, typed, button] {
      TfrmExit* dialog = Dialog();
      ASSERT_NE(dialog, nullptr) << "no exit dialog is open";
      answered.push_back(dialog->edtPass.Text());
      backend.Type(typed);
      backend.Click(dialog->*button, 40, 25);
    };
  }

  std::function<void()> CloseMessage() {
    return [this] {
      auto* box = dynamic_cast<TMessageForm*>(app.ModalForm());
      ASSERT_NE(box, nullptr) << "no message box is open";
      messages.push_back(box->Text() + " | " + box->Caption() + (box->Flags() == MB_ICONERROR ? " | error" : ""));
      backend.Click(*box->ButtonFor(mrOk), 5, 5);
    };
  }

  int KeyboardStarts() const {
    return int(std::count(fakes.Processes->Started.begin(), fakes.Processes->Started.end(), "Kelpad"));
  }

  std::vector<std::string> answered; // what the password field held when each dialog came up
  std::vector<std::string> messages;
};

} // namespace

TEST_F(ExitTest, TheRightPasswordWithBlanksAroundItClosesTheKioskAndTheKeyboard) {
  Settings("ExitPassword=Secret1\r\nShowExitButton=0\r\n");
  fakes.Processes->OnWinExec = [this](const std::string& name) { fakes.Processes->AddProcess(name); };
  Start();
  ASSERT_FALSE(form->btnExit.Visible());
  OpenByTheDate({Answer("  Secret1\t ", &TfrmExit::btnClose)});
  EXPECT_EQ(KeyboardStarts(), 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(fakes.Processes->Terminated.size(), 1u) << "the keyboard ends with the window";
  EXPECT_EQ(fakes.Shutdown->PowerOffCount, 0);
}

TEST_F(ExitTest, AWrongPasswordIsToldAndAskedForAgainInAnEmptyDialog) {
  Settings("ExitPassword=Secret1\r\n");
  Start();
  OpenByTheDate({Answer("secret1", &TfrmExit::btnShut), CloseMessage(), Answer("", &TfrmExit::btnCancel)});
  EXPECT_EQ(messages, std::vector<std::string>{"密码不对，请重新输入后再试！ | Quillo触摸浏览器 | error"});
  EXPECT_EQ(answered, (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(fakes.Shutdown->PowerOffCount, 0);
  EXPECT_EQ(KeyboardStarts(), 2);
  EXPECT_TRUE(fakes.Processes->Terminated.empty()) << "cancelling leaves the keyboard on the screen";
}

TEST_F(ExitTest, WithNoPasswordSetInputThatTrimsToNothingShutsDown) {
  Settings("ExitPassword=\r\n");
  Start();
  OpenByTheDate({Answer(" \t", &TfrmExit::btnShut)});
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(fakes.Shutdown->PowerOffCount, 1);
}

// Closing the dialog's window (the window manager's close, Alt+F4) is no choice of a button: the
// desktop would read it as result 2 and shut down.
TEST_F(ExitTest, ACloseRequestToTheDialogCancels) {
  Settings("ExitPassword=\r\n");
  Start();
  OpenByTheDate({[this] {
    ASSERT_NE(Dialog(), nullptr);
    app.PostMessage(TMsg{Dialog()->Handle(), WM_CLOSE, 0, 0, 0, {}});
  }});
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(fakes.Shutdown->PowerOffCount, 0);
}

// The timers tick on while the dialog waits: the scheduled shutdown closes everything once.
TEST_F(ExitTest, TheScheduledShutdownStillComesWhileTheDialogIsOpen) {
  Settings("ShutdownAuto=1\r\nShutdownTime=18:30\r\nExitPassword=\r\n");
  // The fake clock stands still: the first minute tick finds the time reached.
  fakes.Clock->Set(EncodeDate(2026, 12, 11) + EncodeTime(18, 30, 0, 0));
  Start();
  OpenByTheDate({[this] {
    ASSERT_NE(Dialog(), nullptr);
    backend.Advance(60000);
  }});
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(fakes.Shutdown->PowerOffCount, 1) << "the dialog's end is not read as a choice";
  EXPECT_EQ(app.ModalForm(), nullptr);
}

// The keyboard opens with the dialog above everything; the dialog keeps clear of it.
TEST_F(ExitTest, TheDialogIsCentredUnlessTheKeyboardWouldCoverIt) {
  struct TCase {
    int width, height;
    bool centred;
  };
  for (const TCase c : {TCase{1280, 1024, false}, TCase{1280, 800, false}, TCase{2560, 1440, true}}) {
    backend.SetScreenSize(c.width, c.height);
    Start();
    TRect shown{};
    OpenByTheDate({[&] {
      ASSERT_NE(Dialog(), nullptr);
      shown = Dialog()->BoundsRect();
      Dialog()->SetModalResult(TfrmExit::resCancel);
    }});
    const TRect keyboard = KeyboardPlace({0, 0, c.width, c.height});
    EXPECT_EQ(shown.Width(), 355);
    EXPECT_EQ(shown.Left, (c.width - 355) / 2) << c.width << "x" << c.height;
    if (c.centred) {
      EXPECT_EQ(shown.Top, (c.height - 94) / 2);
    } else {
      EXPECT_LE(shown.Bottom, keyboard.Top - 4) << c.width << "x" << c.height;
      EXPECT_GE(shown.Top, 32);
    }
    form.reset();
  }
}

TEST_F(MainWindowTest, EveryStartBringsTheAutoStartEntryInLineWithTheSetting) {
  struct TCase {
    const char* what;
    const char* settings; // nullptr: no settings file
    std::optional<std::string> before;
    bool writable;
    std::optional<std::string> after;
  };
  const std::string self = folder.Path() + "Tovira";
  const TCase cases[] = {
      {"on, no entry yet", "AutoStart=1\r\n", std::nullopt, true, self},
      {"on, an entry that starts another copy is kept", "AutoStart=1\r\n", "/old/Tovira", true, "/old/Tovira"},
      {"off removes it", "AutoStart=0\r\n", self, true, std::nullopt},
      {"off with none is no error", "AutoStart=0\r\n", std::nullopt, true, std::nullopt},
      {"no settings file counts as off", nullptr, self, true, std::nullopt},
      {"no rights: nothing changes", "AutoStart=1\r\n", std::nullopt, false, std::nullopt},
  };
  for (const TCase& c : cases) {
    std::filesystem::remove(folder.Path() + "Tovira.dat");
    if (c.settings) Settings(c.settings);
    fakes.AutoStart->Entry = c.before;
    fakes.AutoStart->Writable = c.writable;
    form = std::make_unique<TfrmMain>(nullptr);
    EXPECT_EQ(fakes.AutoStart->Entry, c.after) << c.what;
    form.reset();
  }
}
