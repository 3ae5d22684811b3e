// The on-screen keyboard beside the kiosk: started by the bar's keyboard button, ended when the
// main window closes.
#include "MainWindowFixture.h"

TEST_F(MainWindowTest, TheKeyboardButtonStartsTheKeyboardByItsFileNameEachTime) {
  Start();
  backend.Click(form->btnKey, 40, 25);
  backend.Click(form->btnKey, 40, 25);
  app.ProcessMessages();
  EXPECT_EQ(fakes.Processes->Started, (std::vector<std::string>{"Kelpad", "Kelpad"}));
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheKeyboard) {
  fakes.Processes->AddProcess("bash");
  const int keyboard = fakes.Processes->AddProcess("Kelpad");
  Start();
  form->Close();
  app.ProcessMessages();
  EXPECT_EQ(fakes.Processes->Terminated, (std::vector<std::pair<int, int>>{{keyboard, 0}}));
}

// Only the first process whose file name contains the name, in any letter case, is ended; the
// keyboard's graceful close finds it the same way and asks it to go instead of killing it.
TEST_F(MainWindowTest, KillProcessByNameAndCloseKeyboardEndTheFirstMatchOnly) {
  struct TCase {
    const char* what;
    std::vector<std::string> running;
    int ended; // index into running, or -1
  };
  const TCase cases[] = {
      {"none runs", {"bash", "Tovira"}, -1},
      {"the keyboard", {"bash", "Kelpad", "Tovira"}, 1},
      {"a name that contains it, other case", {"bash", "oldKELPAD.bin", "Kelpad"}, 1},
      {"two keyboards: the first only", {"Kelpad", "Kelpad"}, 0},
      {"part of the name is not it", {"Kelpa", "elpad"}, -1},
  };
  Start();
  for (const TCase& c : cases) {
    fakes.Processes->Running.clear();
    fakes.Processes->Terminated.clear();
    std::vector<int> pids;
    for (const std::string& name : c.running) pids.push_back(fakes.Processes->AddProcess(name));
    const std::vector<TProcessEntry> running = fakes.Processes->Running;
    form->KillProcessByName("kelpad");
    std::vector<std::pair<int, int>> expected;
    if (c.ended >= 0) expected.push_back({pids[size_t(c.ended)], 0});
    EXPECT_EQ(fakes.Processes->Terminated, expected) << c.what;

    fakes.Processes->Running = running;
    fakes.Processes->Terminated.clear();
    form->CloseKeyboard();
    EXPECT_EQ(fakes.Processes->AskedToEnd, c.ended >= 0 ? std::vector<int>{pids[size_t(c.ended)]} : std::vector<int>{})
        << c.what;
    EXPECT_TRUE(fakes.Processes->Terminated.empty()) << c.what;
    fakes.Processes->AskedToEnd.clear();
  }
}

// A keyboard of another session on the machine is not this kiosk's, however it is ended.
TEST_F(MainWindowTest, AKeyboardOfAnotherSessionIsLeftAlone) {
  const int other = fakes.Processes->AddProcess("Kelpad");
  const int ours = fakes.Processes->AddProcess("Kelpad");
  fakes.Processes->OtherSession.insert(other);
  Start();
  form->CloseKeyboard();
  EXPECT_EQ(fakes.Processes->AskedToEnd, std::vector<int>{ours});
  fakes.Processes->Running.push_back({ours, "Kelpad"});
  form->Close();
  app.ProcessMessages();
  EXPECT_EQ(fakes.Processes->Terminated, (std::vector<std::pair<int, int>>{{ours, 0}}));
}
