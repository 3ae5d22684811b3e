// The keyboard window: its place on screens of several sizes, the foreground guard, dragging and
// closing.
#include "KeyboardFixture.h"

namespace {

// One screen size and the top-left corner where the 715 by 238 window is expected to open on it;
// the name only labels the case in test output.
struct TScreenCase {
  const char* name;
  int width, height;
  int left, top;
};

// Google Test finds this PrintTo by argument-dependent lookup, so a failing case prints its name
// instead of the struct's raw bytes.
inline void PrintTo(const TScreenCase& c, std::ostream* os) { *os << c.name; }

class KeyboardPlacement : public KeyboardTest, public ::testing::WithParamInterface<TScreenCase> {
protected:
  // The fixture applies the screen size in its constructor, so the size has to come from GetParam
  // here, before any test body runs.
  KeyboardPlacement() : KeyboardTest(GetParam().width, GetParam().height) {}
};

} // namespace

TEST_P(KeyboardPlacement, OpensAtItsPlaceOrWhollyOnASmallerScreen) {
  const TScreenCase& c = GetParam();
  Start();
  // The cases show the window's home corner is 271,474. On a smaller screen its right or bottom
  // edge meets the screen's edge: 800 - 715 = 85 and 600 - 238 = 362. A screen smaller than the
  // window pins it at 0,0.
  EXPECT_EQ(Window().Bounds(), TRect(c.left, c.top, c.left + 715, c.top + 238));
  EXPECT_TRUE(Window().Visible());
  EXPECT_TRUE(Window().StayOnTop());
  EXPECT_FALSE(Window().Decorated());
  EXPECT_EQ(Window().Caption(), "Quillo软键盘");
}

// 986x712 is 271 + 715 by 474 + 238, the smallest screen that keeps the home corner. Test names
// use the index because Google Test accepts only letters, digits and underscores there, and the
// case names have spaces and commas.
INSTANTIATE_TEST_SUITE_P(Screens, KeyboardPlacement,
                         ::testing::Values(TScreenCase{"1280x800", 1280, 800, 271, 474},
                                           TScreenCase{"1024x768", 1024, 768, 271, 474},
                                           TScreenCase{"986x712, exactly enough", 986, 712, 271, 474},
                                           TScreenCase{"1024x600", 1024, 600, 271, 362},
                                           TScreenCase{"800x600", 800, 600, 85, 362},
                                           TScreenCase{"640x200, smaller than the window", 640, 200, 0, 0}),
                         [](const auto& info) { return "Screen" + std::to_string(info.index); });

namespace {

// Two distinct window handles, both different from the keyboard's own handle.
constexpr HWND kPage = 0x500, kOther = 0x600;
enum TForeground { Keyboard, NoWindow, Other };

// The state set before one guard tick and its expected outcome. activated lists every window the
// fake was asked to bring forward, in order. lastAfter is the remembered window after the tick.
struct TGuardCase {
  const char* name;
  TForeground foreground;
  HWND lastWindow;
  bool manager;
  std::vector<HWND> activated;
  HWND lastAfter; // kKeyboardHandle is never expected
};

inline void PrintTo(const TGuardCase& c, std::ostream* os) { *os << c.name; }

class KeyboardGuard : public KeyboardTest, public ::testing::WithParamInterface<TGuardCase> {};

} // namespace

TEST_P(KeyboardGuard, HandsTheForegroundBackAndStaysOnTop) {
  const TGuardCase& c = GetParam();
  Start();
  form->FLastWindow = c.lastWindow;
  // NoWindow becomes handle 0, the value the fake reports when no window is in the foreground.
  fakes.Windowing->Foreground = c.foreground == Keyboard ? form->Handle() : c.foreground == Other ? kOther : 0;
  fakes.Windowing->ManagerRuns = c.manager;
  const int raises = Window().Raises();
  // 50 ms is exactly one tick of the guard, so each case sees one tick and one raise. For example,
  // with no foreground window and a running manager, nothing is activated and the remembered
  // window is cleared to 0.
  backend.Advance(50);
  EXPECT_EQ(fakes.Windowing->Activated, c.activated);
  EXPECT_EQ(form->FLastWindow, c.lastAfter);
  EXPECT_EQ(Window().Raises(), raises + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, KeyboardGuard,
    ::testing::Values(TGuardCase{"keyboard in front, a last window", Keyboard, kPage, true, {kPage}, kPage},
                      TGuardCase{"keyboard in front, no last window", Keyboard, 0, true, {}, 0},
                      TGuardCase{"no foreground window", NoWindow, kPage, true, {}, 0},
                      TGuardCase{"no window manager, the focus fell to none", NoWindow, kPage, false, {kPage}, kPage},
                      TGuardCase{"no window manager, keyboard in front", Keyboard, kPage, false, {kPage}, kPage},
                      TGuardCase{"another window in front", Other, kPage, true, {}, kOther}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(KeyboardTest, GuardTicksEvery50msAndRemembersTheLastOtherWindow) {
  Start();
  fakes.Windowing->Foreground = kPage;
  // 49 ms and then 1 ms pin the period: the first tick comes at 50 ms, not before.
  backend.Advance(49);
  EXPECT_EQ(form->FLastWindow, 0u) << "no tick before 50 ms";
  backend.Advance(1);
  EXPECT_EQ(form->FLastWindow, kPage);
  // A drag left the keyboard in front: the next tick gives the foreground back to the page.
  fakes.Windowing->Foreground = form->Handle();
  backend.Advance(50);
  EXPECT_EQ(fakes.Windowing->Activated, std::vector<HWND>{kPage});
  EXPECT_EQ(fakes.Windowing->Foreground, kPage);
  // The page has gone since: activation fails, and the next tick tries it again.
  fakes.Windowing->ActivationWorks = false;
  fakes.Windowing->Foreground = form->Handle();
  // 100 ms is two ticks. Each tick retries kPage, so the list reads kPage three times: the earlier
  // success and two failed attempts. The remembered window is kept because activation failed.
  backend.Advance(100);
  EXPECT_EQ(fakes.Windowing->Activated, (std::vector<HWND>{kPage, kPage, kPage}));
  EXPECT_EQ(form->FLastWindow, kPage);
}

TEST_F(KeyboardTest, DragStartsFromTheMoveButtonAndTheBackgroundWithAnyButton) {
  Start();
  const TControlKeyDef& move = kControlKeys[1];
  struct {
    int x, y;
    TMouseButton button;
  } presses[] = {
      {move.Left + 20, move.Top + 20, TMouseButton::mbLeft},
      {move.Left + 20, move.Top + 20, TMouseButton::mbRight},
      {46, 20, TMouseButton::mbMiddle},  // between the first two keys
      {714, 100, TMouseButton::mbLeft},  // right of Enter
      {300, 237, TMouseButton::mbRight}, // below the bottom row
  };
  // Each press and release pair over a drag area starts one drag, whichever mouse button is used,
  // so five pairs give five drag moves.
  for (auto& p : presses) {
    backend.MoveTo(*form, p.x, p.y);
    backend.Press(p.button);
    backend.Release(p.button);
    app.ProcessMessages();
  }
  EXPECT_EQ(Window().DragMoves(), 5);
  Tap(20);
  EXPECT_EQ(Window().DragMoves(), 5) << "a key is no drag handle";
  // Two strokes are the down and up of Q, which is unshifted because no toggle is on.
  EXPECT_EQ(Strokes().size(), 2u);
}

TEST_F(KeyboardTest, CloseButtonEndsTheProgramWithNoKeyHeld) {
  Start();
  // The fake counts the calls that let go of held keys: one when the keyboard starts and one when
  // it closes.
  EXPECT_EQ(fakes.KeyInput->HeldKeysReleased, 1) << "at start";
  const TControlKeyDef& close = kControlKeys[0];
  backend.Click(*form, close.Left + close.Width / 2, close.Top + close.Height / 2);
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(fakes.KeyInput->HeldKeysReleased, 2) << "at the end";
  EXPECT_FALSE(Window().Visible());
  EXPECT_TRUE(Strokes().empty());
}

TEST_F(KeyboardTest, StartsWithBothTogglesOffAndNoLastWindow) {
  Start();
  EXPECT_FALSE(form->FCapsOn);
  EXPECT_FALSE(form->FShiftOn);
  EXPECT_FALSE(form->imgCap.Visible());
  EXPECT_FALSE(form->imgShift.Visible());
  EXPECT_EQ(form->FLastWindow, 0u);
  // Right after start nothing was seen before the keyboard: it keeps the foreground.
  fakes.Windowing->Foreground = form->Handle();
  backend.Advance(50);
  EXPECT_TRUE(fakes.Windowing->Activated.empty());
}
