// Strokes as the keyboard sends them, through XTest on a private X server: keys whose keysym the
// server's map lacks, and keys left held by a keyboard that ended in the middle of a stroke.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "XServerTest.h"
#include "platform/sys/TXTestKeyInput.h"

namespace {

constexpr uint8_t kVkShift = 0x10, kVkControl = 0x11, kVkOem3 = 0xC0;
constexpr uint32_t kDown = KEYEVENTF_EXTENDEDKEY, kUp = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;

class XStrokes : public XServerTest {
protected:
  void TearDown() override {
    // Later tests on this server find the keyboard map as it was.
    for (auto& [keycode, syms] : saved_) XChangeKeyboardMapping(FDisplay, keycode, int(syms.size()), syms.data(), 1);
    XServerTest::TearDown();
  }

  // Takes every keysym off the key that types keysym, as a server whose layout lacks it.
  void RemoveFromMap(KeySym keysym) {
    const KeyCode keycode = XKeysymToKeycode(FDisplay, keysym);
    ASSERT_NE(keycode, 0);
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(FDisplay, keycode, 1, &per);
    saved_.emplace_back(keycode, std::vector<KeySym>(syms, syms + per));
    XFree(syms);
    std::vector<KeySym> none(size_t(per), NoSymbol);
    XChangeKeyboardMapping(FDisplay, keycode, per, none.data(), 1);
    XSync(FDisplay, False);
  }

  // Every key event until none comes for a while; a key that repeats stops the count at 50.
  std::vector<std::string> KeysUntilQuiet() {
    std::vector<std::string> keys;
    for (std::string k = NextKey(); !k.empty() && keys.size() < 50; k = NextKey(200)) keys.push_back(k);
    return keys;
  }

  // Whether the server reports the key of keysym held down.
  bool Held(KeySym keysym) {
    char keys[32] = {};
    XQueryKeymap(FDisplay, keys);
    const KeyCode keycode = XKeysymToKeycode(FDisplay, keysym);
    return keys[keycode / 8] & (1 << (keycode % 8));
  }

  static void Stroke(IKeyInput& keys, uint8_t vk, bool withShift) {
    if (withShift) keys.keybd_event(kVkShift, 0, kDown, 0);
    keys.keybd_event(vk, 0, kDown, 0);
    keys.keybd_event(vk, 0, kUp, 0);
    if (withShift) keys.keybd_event(kVkShift, 0, kUp, 0);
  }

  std::vector<std::pair<KeyCode, std::vector<KeySym>>> saved_;
};

} // namespace

TEST_F(XStrokes, KeysMissingFromTheMapAreTypedOnLentKeycodes) {
  RemoveFromMap(XK_grave);
  RemoveFromMap(XK_q);
  FocusedWindow();
  TXTestKeyInput keys;
  EXPECT_EQ(keys.MapVirtualKeyA(kVkOem3, MAPVK_VK_TO_VSC), 0u) << "the key is really missing";
  Stroke(keys, kVkOem3, false);
  Stroke(keys, kVkOem3, true);
  Stroke(keys, 'Q', false);
  Stroke(keys, 'Q', true);
  Stroke(keys, kVkOem3, false); // its keycode is still lent to it
  EXPECT_EQ(KeysUntilQuiet(), (std::vector<std::string>{"+`", "-`", "+Shift_L", "+~", "-~", "-Shift_L", "+q", "-q",
                                                        "+Shift_L", "+Q", "-Q", "-Shift_L", "+`", "-`"}));
}

TEST_F(XStrokes, KeysLeftHeldByAnEndedKeyboardAreReleasedAtTheNextStart) {
  // A held letter would repeat while the test looks; the count of events must not depend on time.
  XAutoRepeatOff(FDisplay);
  FocusedWindow();
  {
    // A keyboard ended between the presses and the releases of the input-method stroke.
    TXTestKeyInput ended;
    ended.keybd_event(kVkShift, 0, kDown, 0);
    ended.keybd_event(kVkControl, 0, kDown, 0);
    ended.keybd_event('A', 0, kDown, 0);
  }
  XSync(FDisplay, False);
  ASSERT_TRUE(Held(XK_Shift_L) && Held(XK_Control_L) && Held(XK_a)) << "the server let go of the keys itself";
  EXPECT_EQ(KeysUntilQuiet(), (std::vector<std::string>{"+Shift_L", "+Control_L", "+A"}));

  TXTestKeyInput next;
  next.ReleaseHeldKeys();
  XSync(FDisplay, False);
  EXPECT_FALSE(Held(XK_Shift_L));
  EXPECT_FALSE(Held(XK_Control_L));
  EXPECT_FALSE(Held(XK_a));
  std::vector<std::string> released = KeysUntilQuiet();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::string>{"-Control_L", "-Shift_L", "-a"}));
  // Nothing is held any more: a second release sends nothing.
  next.ReleaseHeldKeys();
  EXPECT_EQ(NextKey(200), "");
  XAutoRepeatOn(FDisplay);
}
