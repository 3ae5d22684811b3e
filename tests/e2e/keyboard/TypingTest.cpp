// Typing with the keyboard: the keys' strokes reach the field the user touched in the page, with
// the soft Caps Lock and Shift as the keys' kinds say, while the focus stays in the kiosk.
#include "KelpadFixture.h"

#include <signal.h>

namespace {

struct TTypingStep {
  const char* what;
  std::initializer_list<std::string_view> keys;
  const char* value; // the field's value afterwards
};

// One field, filled step by step: each step starts from the value the one before left.
const TTypingStep kSteps[] = {
    {"letters", {"h", "e", "l", "l", "o"}, "hello"},
    {"Backspace removes", {"Backspace", "Backspace", "Backspace", "Backspace", "Backspace"}, ""},
    {"Caps shifts letters, not digits", {"Caps Lock", "h", "e", "l", "l", "o", "1"}, "HELLO1"},
    {"Caps off, Space", {"Caps Lock", "空格"}, "HELLO1 "},
    {"Shift stays on for a second symbol", {"Shift", "1", "2"}, "HELLO1 !@"},
    {"Shift off", {"Shift", "Backspace", "a", "c"}, "HELLO1 !ac"},
    {"Left moves the caret", {"←", "b"}, "HELLO1 !abc"},
    {"Right moves it back", {"→", "d"}, "HELLO1 !abcd"},
};

} // namespace

TEST_P(KelpadTest, KeysTypeIntoTheTouchedFieldWhileTheFocusStaysInThePage) {
  const XWindow kiosk = StartKioskWithField();
  ASSERT_NE(kiosk, 0u);
  ASSERT_NO_FATAL_FAILURE(TouchField());
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u) << "no keyboard window";
  EXPECT_EQ(x_.WindowGeometry(keyboard), kDesignBounds);

  for (const TTypingStep& step : kSteps) {
    TouchKeys(keyboard, step.keys);
    EXPECT_TRUE(FieldShows(step.value)) << step.what << ": the field shows \"" << FieldValue() << "\"";
    EXPECT_TRUE(x_.FocusIsIn(kiosk)) << step.what << ": the focus is on " << x_.FocusWindow();
    EXPECT_FALSE(x_.FocusIsIn(keyboard)) << step.what;
  }
  EXPECT_FALSE(FieldWasBlurred()) << "the field lost the focus";
  // The filled field under the keyboard, for a look at what a visitor sees.
  if (!GetParam()) x_.Screenshot(std::string(SCREENSHOT_DIR) + "/kelpad-over-kiosk.png");
}

// A keyboard kept busy (a loaded machine) finds several touches queued at once; each is a key.
TEST_P(KelpadTest, TouchesQueuedWhileTheKeyboardIsBusyAllType) {
  const XWindow kiosk = StartKioskWithField();
  ASSERT_NE(kiosk, 0u);
  ASSERT_NO_FATAL_FAILURE(TouchField());
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  const std::vector<pid_t> running = RunningKeyboards();
  ASSERT_EQ(running.size(), 1u);

  kill(running[0], SIGSTOP);
  TouchKeys(keyboard, {"q", "u", "i", "c", "k"});
  kill(running[0], SIGCONT);
  EXPECT_TRUE(FieldShows("quick")) << "the field shows \"" << FieldValue() << "\"";
}
