/*
 * Exercises the application's message loop: exceptions from handlers and timers, timers driven by
 * the backend's virtual clock, modal forms and message boxes with their nested loops, and closing
 * forms. The tests produce input through the backend and queue idle steps with backend.OnIdle,
 * which a loop runs once each, in order, when it has nothing else to do. A modal loop with no
 * step, timer or input that could end it throws instead of waiting. OpenBox fetches the message
 * box that is currently modal, and PostTo queues a bare window message for a form.
 */
#include <stdexcept>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TMessageForm.h"
#include "platform/ui/TTimer.h"
#include "tests/ui/UiFixture.h"

namespace {

// The dynamic_cast gives null when no form is modal or when the modal form is not a message box;
// both cases throw.
TMessageForm& OpenBox() {
  auto* box = dynamic_cast<TMessageForm*>(Application->ModalForm());
  if (!box) throw std::logic_error("no message box is open");
  return *box;
}

// Only hwnd and message are filled in. The message is queued, so it is handled on a later pass of
// whichever loop is running.
void PostTo(TForm& form, uint32_t message) {
  TMsg msg;
  msg.hwnd = form.Handle();
  msg.message = message;
  Application->PostMessage(msg);
}

} // namespace

// The error box is the program's own modal message box, titled with the application's title;
// while it is open the form underneath takes no input. After it the loop goes on as before.
TEST_F(UiTest, AnExceptionFromAHandlerIsShownInTheErrorBoxAndTheLoopGoesOn) {
  app.SetTitle("Quillo触摸浏览器");
  TProbe button(&form, "button", &log);
  button.SetBounds(10, 10, 80, 40);
  // The handler's exception must reach the error box, titled with the application title and
  // showing what() as its text.
  button.OnClick = [](TObject*) { throw std::runtime_error("访问被拒绝"); };
  ShowForm();

  std::vector<std::string> shown;
  // Runs inside the box's own nested loop. It records the caption and text, checks the icon and
  // button flags and that the form behind is disabled, and returns the box so the caller can act
  // on it.
  auto readBox = [&] {
    TMessageForm& box = OpenBox();
    shown.push_back(box.Caption() + "|" + box.Text());
    EXPECT_EQ(box.Flags(), unsigned(MB_ICONERROR | MB_OK));
    EXPECT_FALSE(backend.WindowOf(form)->Enabled());
    return &box;
  };
  backend.OnIdle([&] {
    readBox();
    backend.Key(VK_RETURN);
  });
  backend.Click(button, 5, 5);
  // Delivering the click raises the exception, which opens the box. The box's loop runs the idle
  // step, and Enter closes the box before ProcessMessages returns.
  app.ProcessMessages();
  EXPECT_EQ(shown, (std::vector<std::string>{"Quillo触摸浏览器|访问被拒绝"}));
  EXPECT_EQ(app.ModalForm(), nullptr);
  EXPECT_TRUE(backend.WindowOf(form)->Enabled());

  // The same again, answered with the box's own button this time.
  backend.OnIdle([&] {
    TMessageForm* box = readBox();
    ASSERT_EQ(box->Buttons().size(), 1u);
    EXPECT_EQ(box->Buttons()[0]->Caption(), "确定");
    backend.Click(*box->Buttons()[0], 5, 5);
  });
  // Advancing one second puts the second click beyond the double-click time, which 600 ms already
  // exceeds in the pointer tests, so it is not paired with the first click.
  backend.Advance(1000);
  backend.Click(button, 5, 5);
  app.ProcessMessages();
  EXPECT_EQ(shown.size(), 2u);
  // No idle step is left over: each ran in the box it was meant for.
  EXPECT_EQ(backend.PendingIdleSteps(), 0u);
}

TEST_F(UiTest, AnExceptionFromATimerGoesToOnExceptionAndTheTimerTicksOn) {
  std::vector<std::string> errors;
  app.OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
  TTimer timer(&form);
  timer.SetInterval(1000);
  timer.OnTimer = [](TObject*) { throw std::runtime_error("tick"); };
  // With a 1000 ms interval, 3000 ms gives three ticks. Each throw goes to OnException rather than
  // to a box, and the timer keeps running after it.
  backend.Advance(3000);
  EXPECT_EQ(errors, (std::vector<std::string>{"tick", "tick", "tick"}));
}

TEST_F(UiTest, TimersFireEveryIntervalAsTheVirtualClockAdvances) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  // No interval is set and no owner is given, yet 60 s gives 60 ticks, so the timer starts enabled
  // with a one-second period.
  backend.Advance(60000);
  EXPECT_EQ(ticks, 60);
  timer.SetEnabled(false);
  backend.Advance(5000);
  EXPECT_EQ(ticks, 60);
  // Re-enabling restarts the period, so the next tick comes a full 1000 ms later rather than at
  // the old phase.
  timer.SetEnabled(true); // a new period starts now
  backend.Advance(999);
  EXPECT_EQ(ticks, 60);
  backend.Advance(1);
  EXPECT_EQ(ticks, 61);
  backend.Advance(500);
  // Half a period has passed when the interval changes. Setting the interval restarts the period,
  // so the next tick comes 2000 ms after the change, not 1500.
  timer.SetInterval(2000);
  backend.Advance(1999);
  EXPECT_EQ(ticks, 61);
  backend.Advance(1);
  EXPECT_EQ(ticks, 62);
}

// ShowModal disables the other windows, runs a nested loop in which the timers go on, and ends
// when ModalResult is set; input to the disabled window is dropped.
TEST_F(UiTest, AModalFormRunsItsOwnLoopWhileTimersKeepFiring) {
  TProbe behind(&form, "behind", &log);
  behind.SetBounds(0, 0, 100, 100);
  ShowForm();
  TForm dialog(&form);
  dialog.SetBounds(0, 0, 200, 100);
  dialog.SetPosition(poOwnerFormCenter);
  TTimer timer(&form);
  timer.SetInterval(100);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    if (++ticks == 5) dialog.SetModalResult(mrOk);
  };
  // The clock moves on by itself while the loop is idle. The 100 ms timer reaches its fifth tick
  // at 500 ms and sets mrOk, which ends ShowModal.
  backend.SetAutoAdvance(true);
  backend.OnIdle([&] {
    EXPECT_EQ(app.ModalForm(), &dialog);
    EXPECT_EQ(backend.ActiveWindow(), backend.WindowOf(dialog));
    EXPECT_FALSE(backend.WindowOf(form)->Enabled());
    // The form behind is disabled, so this click never reaches the probe and the log stays empty.
    backend.Click(behind, 5, 5);
  });

  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(backend.TickCount(), 500u);
  EXPECT_EQ(log, TEventLog{}) << "the click on the disabled form was dropped";
  EXPECT_EQ(dialog.BoundsRect(), (TRect{50, 50, 250, 150})) << "centred on its owner";
  EXPECT_FALSE(dialog.Visible());
  // ShowModal hides the dialog and resets ModalResult to mrNone before returning.
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_EQ(app.ModalForm(), nullptr);
  EXPECT_TRUE(backend.WindowOf(form)->Enabled());
  // The owner is checked as the active window only after one more pass of the loop.
  app.ProcessMessages();
  EXPECT_EQ(backend.ActiveWindow(), backend.WindowOf(form));
  EXPECT_TRUE(form.Active());
}

TEST_F(UiTest, ClosingAModalFormGivesCancelUnlessItsCloseQueryRefuses) {
  ShowForm();
  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 100, 50);
  bool allow = false;
  int queries = 0;
  dialog.OnCloseQuery = [&](TObject*, bool& canClose) {
    ++queries;
    canClose = allow;
  };
  // The first step's Close is refused by the close query. The second step allows closing and posts
  // WM_CLOSE, which asks the query again. A modal form closed this way ends with mrCancel, after
  // two queries.
  backend.OnIdle([&] { dialog.Close(); });
  backend.OnIdle([&] {
    EXPECT_TRUE(dialog.Visible()) << "the close query kept it open";
    allow = true;
    PostTo(dialog, WM_CLOSE);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
}

TEST_F(UiTest, AModalLoopWithNothingToDoFailsInsteadOfHanging) {
  ShowForm();
  TForm dialog(nullptr);
  dialog.SetBounds(0, 0, 100, 50);
  // Nothing is queued that could ever end the modal loop, so ShowModal throws. It still hides the
  // dialog, clears the modal form and re-enables the form behind.
  EXPECT_THROW(dialog.ShowModal(), std::logic_error);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(app.ModalForm(), nullptr);
  EXPECT_TRUE(backend.WindowOf(form)->Enabled());
}

TEST_F(UiTest, ClosingAFormAsksItAndTheMainFormsCloseEndsTheProgram) {
  // Close asks OnCloseQuery first and then OnClose. caNone from OnClose keeps the form shown, and
  // caHide hides it.
  TCloseAction action = caNone;
  bool canClose = false;
  form.OnCloseQuery = [&](TObject*, bool& c) { c = canClose; };
  form.OnClose = [&](TObject*, TCloseAction& a) { a = action; };
  ShowForm();
  form.Close();
  EXPECT_TRUE(form.Visible()) << "refused by the close query";
  canClose = true;
  form.Close();
  EXPECT_TRUE(form.Visible()) << "refused by OnClose";
  action = caHide;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(app.Terminated()) << "not the main form";

  // Once this form is the main form, closing it from inside Run ends Run and sets Terminated, even
  // though OnClose still answers caHide.
  app.SetMainForm(&form);
  backend.OnIdle([&] {
    EXPECT_TRUE(form.Visible()) << "Run shows the main form";
    PostTo(form, WM_CLOSE);
  });
  app.Run();
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(form.Visible());
}

// Every way out of a message box gives an answer; closing it counts as its cancel button.
TEST_F(UiTest, MessageBoxAnswersByKeyAcceleratorButtonOrClose) {
  ShowForm();
  struct TCase {
    const char* what;
    unsigned flags;
    std::function<void(TMessageForm&)> act;
    int expected;
  };
  // Each factory captures its key or character by value, because the returned action outlives the
  // factory call. The key reaches the box as input through the backend.
  auto key = [&](uint16_t vk) { return [&, vk](TMessageForm&) { backend.Key(vk); }; };
  auto typed = [&](uint32_t ch) { return [&, ch](TMessageForm&) { backend.Char(ch); }; };
  const TCase cases[] = {
      {"OK: Enter", MB_OK, key(VK_RETURN), IDOK},
      {"OK: Escape", MB_OK, key(VK_ESCAPE), IDOK},
      {"Yes/No: Enter", MB_YESNO, key(VK_RETURN), IDYES},
      {"Yes/No: Escape", MB_YESNO, key(VK_ESCAPE), IDNO},
      {"Yes/No: n", MB_YESNO, typed('n'), IDNO},
      {"Yes/No: Y", MB_YESNO, typed('Y'), IDYES},
      {"Yes/No: closed", MB_YESNO, [](TMessageForm& box) { PostTo(box, WM_CLOSE); }, IDNO},
      {"OK/Cancel: the cancel button", MB_OKCANCEL,
       [&](TMessageForm& box) { backend.Click(*box.ButtonFor(mrCancel), 3, 3); }, IDCANCEL},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> captions;
    TRect placed;
    // Captions and placement are read before acting, because the box is gone once MessageBox
    // returns.
    backend.OnIdle([&] {
      TMessageForm& box = OpenBox();
      for (TMessageButton* b : box.Buttons()) captions.push_back(b->Caption());
      placed = box.BoundsRect();
      c.act(box);
    });
    EXPECT_EQ(MessageBox("要保存吗？", "Setuva", c.flags | MB_ICONQUESTION), c.expected) << c.what;
    // The expected captions depend only on the button flags. The question icon added in the call
    // does not change them.
    const std::vector<std::string> expected = c.flags == MB_YESNO      ? std::vector<std::string>{"是(&Y)", "否(&N)"}
                                              : c.flags == MB_OKCANCEL ? std::vector<std::string>{"确定", "取消"}
                                                                       : std::vector<std::string>{"确定"};
    EXPECT_EQ(captions, expected) << c.what;
    // The box is centred in a 1024 by 768 area, rounding down: a width of 301 gives a Left of 361.
    EXPECT_EQ(placed.Left, (1024 - placed.Width()) / 2) << c.what;
    EXPECT_EQ(placed.Top, (768 - placed.Height()) / 2) << c.what;
  }
}

// A program's own icons take the place of the plain ones, composed over the box; a kind it has no
// picture for, a provider that fails, and no provider at all leave the plain coloured square.
TEST_F(UiTest, MessageBoxShowsTheProgramsIconElseThePlainOne) {
  // The destructor puts back the empty provider when the test leaves, even if it leaves early, so
  // later tests see plain icons.
  struct TIconsReset {
    ~TIconsReset() { TMessageForm::SetIcons({}); }
  } reset;
  TBitmap picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.SetPixel(x, y, clLime);
  picture.Bits()[0] = 0; // a clear corner, through which the box shows
  std::vector<unsigned> asked;
  // An empty bitmap for the warning kind counts as having no picture, and the exception for the
  // information kind counts as a failing provider. Both fall back to the plain square. Every other
  // kind gets the lime picture.
  auto provider = [&](unsigned icon) -> TBitmap {
    asked.push_back(icon);
    if (icon == MB_ICONWARNING) return {};
    if (icon == MB_ICONINFORMATION) throw std::runtime_error("no such picture");
    return picture;
  };

  struct TCase {
    const char* what;
    bool installed;
    unsigned icon;
    TColor centre, corner;
  };
  const TColor face = ColorToRGB(clBtnFace);
  // For provided pictures the centre is lime, and the corner shows the box face through the
  // cleared pixel. For plain squares the centre and the corner share the square's colour.
  const TCase cases[] = {
      {"error, provided", true, MB_ICONERROR, clLime, face},
      {"question, provided", true, MB_ICONQUESTION, clLime, face},
      {"warning, none provided", true, MB_ICONWARNING, RGB(232, 180, 0), RGB(232, 180, 0)},
      {"information, the provider fails", true, MB_ICONINFORMATION, RGB(32, 96, 208), RGB(32, 96, 208)},
      {"error, nothing installed", false, MB_ICONERROR, RGB(204, 32, 32), RGB(204, 32, 32)},
  };
  for (const TCase& c : cases) {
    TMessageForm::SetIcons(c.installed ? TMessageIcons(provider) : TMessageIcons());
    asked.clear();
    TColor centre = clNone, corner = clNone, beside = clNone;
    backend.OnIdle([&] {
      TMessageForm& box = OpenBox();
      const TRect r = box.IconRect();
      const TBitmap& shot = box.Snapshot();
      centre = shot.Pixel(r.Left + 16, r.Top + 16);
      corner = shot.Pixel(r.Left, r.Top);
      // One pixel left of IconRect is face in every case, so nothing is drawn outside the icon's
      // rectangle.
      beside = shot.Pixel(r.Left - 1, r.Top);
      backend.Key(VK_RETURN);
    });
    MessageBox("出错了", "Tovira", c.icon | MB_OK);
    EXPECT_EQ(centre, c.centre) << c.what;
    EXPECT_EQ(corner, c.corner) << c.what;
    EXPECT_EQ(beside, face) << c.what;
    // An installed provider is asked once per box, for the kind shown. When none is installed it
    // is never asked.
    EXPECT_EQ(asked, c.installed ? std::vector<unsigned>{c.icon} : std::vector<unsigned>{}) << c.what;
  }
}
