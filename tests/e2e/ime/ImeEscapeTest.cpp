// No way out through the input method: its hotkeys, its candidate list and a password typed with
// pinyin on open no window, menu or program.
#include "ImeFixture.h"

#include <X11/keysym.h>

#include <algorithm>

namespace {

// What fcitx5 and its usual addons bind by default: switching groups and input methods, the
// clipboard history, Unicode and emoji input, quick phrases, punctuation and full width, word
// hints, the embedded composition, forgetting a word, the stroke filter, cloud pinyin and the
// Traditional Chinese conversion.
const std::initializer_list<unsigned long> kHotkeys[] = {
    {XK_Control_L, XK_space},
    {XK_Super_L, XK_space},
    {XK_Shift_L, XK_Super_L, XK_space},
    {XK_Shift_L},
    {XK_Control_L, XK_Alt_L, XK_p},
    {XK_Control_L, XK_semicolon},
    {XK_Control_L, XK_Alt_L, XK_Shift_L, XK_u},
    {XK_Control_L, XK_period},
    {XK_Shift_L, XK_space},
    {XK_Control_L, XK_Alt_L, XK_h},
    {XK_Control_L, XK_Alt_L, XK_j},
    {XK_Control_L, XK_7},
    {XK_grave},
    {XK_semicolon},
    {XK_Control_L, XK_Alt_L, XK_Shift_L, XK_c},
    {XK_Control_L, XK_Shift_L, XK_f},
    {XK_Super_L, XK_grave},
    {XK_Escape},
};

} // namespace

TEST_P(ImeTest, ItsHotkeysAndItsCandidateListOpenNothing) {
  const XWindow keyboard = KeyboardOnField("field");
  ASSERT_NE(keyboard, 0u);
  const pid_t ime = InputMethod(), kiosk = KioskPid();
  ASSERT_GT(ime, 0);
  std::vector<XWindow> windows = Stacking();

  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true));
  TouchKeys(keyboard, {"n", "i"});
  const XWindow list = WaitForCandidates();
  ASSERT_NE(list, 0u);

  // A right click and a long press on the list, as a visitor hunting for a menu would try.
  const TRect place = x_.WindowGeometry(list);
  x_.Click(place.Left + place.Width() / 2, place.Bottom - 5, 3);
  x_.Move(place.Left + place.Width() / 2, place.Bottom - 5);
  x_.Press(1);
  const bool opened = WaitUntil([&] { return Stacking().size() > windows.size() + 1; }, 1500);
  x_.Release(1);
  EXPECT_FALSE(opened) << "a long press on the list opened a window: \"" << x_.WindowName(Stacking().back()) << "\"";

  // Every hotkey, on a physical keyboard, with pinyin on and composing.
  for (const auto& keys : kHotkeys) Chord(keys);

  // Then a key of the on-screen keyboard: once the field has changed with it, every hotkey before
  // it has been handled. Escape and 切换 back to English end whatever is being composed.
  const std::string before = Reported("value");
  TouchKeys(keyboard, {"x"});
  ASSERT_TRUE(WaitUntil([&] { return Reported("value") != before; }))
      << "the key after the hotkeys typed nothing" << (RunningKeyboards().empty() ? " (the keyboard was ended)" : "");
  Chord({XK_Escape});
  if (PinyinOn() == true) TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(false));

  // Nothing is being composed now, so the input method shows no window of its own either.
  EXPECT_TRUE(WaitUntil([&] { return InputMethodWindows().empty(); })) << "the input method still shows a window";
  for (XWindow w : Stacking())
    EXPECT_NE(std::find(windows.begin(), windows.end(), w), windows.end())
        << "a new window \"" << x_.WindowName(w) << "\" opened";
  EXPECT_TRUE(ChildrenOf(ime).empty()) << "the input method started a program";
  EXPECT_EQ(InputMethod(), ime) << "the input method was replaced or ended";
  EXPECT_EQ(KioskPid(), kiosk) << "the kiosk was ended";
  EXPECT_TRUE(x_.FocusIsIn(x_.FindWindowByName(kCaption))) << "the kiosk lost the focus";
}
