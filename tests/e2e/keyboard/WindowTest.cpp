// The keyboard's window: it stays visible above the full-screen kiosk, moves by a drag on 拖动,
// and a second start of the program leaves it where it is.
#include "KelpadFixture.h"

TEST_P(KelpadTest, StaysVisibleAboveTheFullScreenKioskAlsoAfterThePageIsTouched) {
  const XWindow kiosk = StartKioskWithField();
  ASSERT_NE(kiosk, 0u);
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u) << "the keyboard did not show above the kiosk";
  EXPECT_TRUE(ShowsKey(keyboard, 20));

  // Touching the page gives the kiosk the focus; a window manager raises it then.
  ASSERT_NO_FATAL_FAILURE(TouchField());
  EXPECT_TRUE(WaitUntil([&] { return ShowsKey(keyboard, kWitnessKey) && ShowsKey(keyboard, 20); }, 5000))
      << "the kiosk covers the keyboard after the page was touched";
  TouchKeys(keyboard, {"o", "k"});
  EXPECT_TRUE(FieldShows("ok")) << "the field shows \"" << FieldValue() << "\"";
  EXPECT_TRUE(ShowsKey(keyboard, kWitnessKey));
}

TEST_P(KelpadTest, ADragOnTheMoveButtonMovesItAndASecondStartLeavesItThere) {
  const XWindow kiosk = StartKioskWithField();
  ASSERT_NE(kiosk, 0u);
  ASSERT_NO_FATAL_FAILURE(TouchField());
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  const TRect before = x_.WindowGeometry(keyboard);

  const TPoint from = ControlKeyCentre(keyboard, "btnMove");
  x_.Drag(from.X, from.Y, from.X - 170, from.Y - 300);
  const TRect moved = before.Offset(-170, -300);
  EXPECT_TRUE(WaitUntil([&] { return x_.WindowGeometry(keyboard) == moved; }, 5000))
      << "the keyboard is at " << x_.WindowGeometry(keyboard).Left << "," << x_.WindowGeometry(keyboard).Top;
  EXPECT_TRUE(WaitUntil([&] { return ShowsKey(keyboard, kWitnessKey); }, 5000));

  TouchKeys(keyboard, {"m", "o", "v", "e", "d"});
  EXPECT_TRUE(FieldShows("moved")) << "the field shows \"" << FieldValue() << "\"";
  EXPECT_TRUE(x_.FocusIsIn(kiosk));

  // A second keyboard ends at once and shows nothing; the first is neither moved nor replaced.
  TChildProcess second({KeyboardProgram()}, Environment(), TChildProcess::TOptions{.captureOutput = false});
  EXPECT_EQ(second.Wait(5000), std::optional<int>(0));
  EXPECT_EQ(KeyboardWindows(), 1);
  EXPECT_EQ(x_.WindowGeometry(keyboard), moved);
  EXPECT_EQ(RunningKeyboards().size(), 1u);
}
