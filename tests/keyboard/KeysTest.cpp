// The keys driven as data: every key touched in every state of the toggles, and what reaches the
// system's input stream.
#include "KeyboardFixture.h"

#include <string>

namespace {

constexpr uint8_t kShiftScan = 0x2A; // the left Shift of a US keyboard
constexpr uint32_t kDown = KEYEVENTF_EXTENDEDKEY, kUp = KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP;

struct TToggles {
  const char* name;
  bool caps, shift;
};

constexpr TToggles kToggleStates[] = {
    {"off", false, false}, {"Caps", true, false}, {"Shift", false, true}, {"Caps and Shift", true, true}};

// Whether a key of this kind goes out inside Shift, as the keyboard's legend promises the user.
bool ShiftedFor(TKeyKind kind, const TToggles& t) {
  switch (kind) {
  case TKeyKind::Letter: return t.caps || t.shift;
  case TKeyKind::Symbol: return t.shift;
  case TKeyKind::InputMethod: return true;
  default: return false;
  }
}

// The scan codes come from the fake, which gives those of a Windows US keyboard.
std::vector<TKeyStroke> Expected(const TKeyDef& key, bool shifted) {
  TFakeKeyInput keys;
  const uint8_t scan = uint8_t(keys.MapVirtualKeyA(key.Vk, MAPVK_VK_TO_VSC));
  std::vector<TKeyStroke> out;
  if (shifted) out.push_back({VK_SHIFT, kShiftScan, kDown, 0});
  out.push_back({key.Vk, scan, kDown, 0});
  out.push_back({key.Vk, scan, kUp, 0});
  if (shifted) out.push_back({VK_SHIFT, kShiftScan, kUp, 0});
  return out;
}

} // namespace

TEST_F(KeyboardTest, EveryKeySendsItsStrokeInEveryToggleState) {
  Start();
  for (const TToggles& toggles : kToggleStates) {
    if (form->FCapsOn != toggles.caps) Tap(16);
    if (form->FShiftOn != toggles.shift) Tap(17);
    ASSERT_EQ(form->FCapsOn, toggles.caps);
    ASSERT_EQ(form->FShiftOn, toggles.shift);
    for (const TKeyDef& key : kKeys) {
      if (key.Kind == TKeyKind::Toggle) continue;
      Strokes().clear();
      Tap(key.Number);
      EXPECT_EQ(Strokes(), Expected(key, ShiftedFor(key.Kind, toggles)))
          << "btn" << key.Number << " with toggles " << toggles.name;
    }
  }
}

// A few keys written out by hand, so that the table above cannot agree with a wrong table.
TEST_F(KeyboardTest, SpotChecksOfWhatKeysSend) {
  Start();
  Tap(20); // Q
  Tap(1);  // grave accent
  Tap(18); // input method switch
  Tap(16); // Caps Lock on
  Tap(45); // Z
  Tap(2);  // 1, not shifted by Caps Lock
  Tap(62); // space
  EXPECT_EQ(Strokes(), (std::vector<TKeyStroke>{
                           {0x51, 0x10, 1, 0},
                           {0x51, 0x10, 3, 0},
                           {0xC0, 0x29, 1, 0},
                           {0xC0, 0x29, 3, 0},
                           {0x10, 0x2A, 1, 0},
                           {0x11, 0x1D, 1, 0},
                           {0x11, 0x1D, 3, 0},
                           {0x10, 0x2A, 3, 0},
                           {0x10, 0x2A, 1, 0},
                           {0x5A, 0x2C, 1, 0},
                           {0x5A, 0x2C, 3, 0},
                           {0x10, 0x2A, 3, 0},
                           {0x31, 0x02, 1, 0},
                           {0x31, 0x02, 3, 0},
                           {0x20, 0x39, 1, 0},
                           {0x20, 0x39, 3, 0},
                       }));
}

TEST_F(KeyboardTest, TogglesSendNothingAndShowTheirDot) {
  Start();
  struct {
    int number;
    TImage& dot;
    TImage& otherDot;
  } toggles[] = {{16, form->imgCap, form->imgShift}, {17, form->imgShift, form->imgCap}};
  for (auto& t : toggles) {
    EXPECT_FALSE(t.dot.Visible()) << "btn" << t.number;
    Tap(t.number);
    EXPECT_TRUE(t.dot.Visible()) << "btn" << t.number;
    EXPECT_FALSE(t.otherDot.Visible()) << "btn" << t.number;
    Tap(t.number);
    EXPECT_FALSE(t.dot.Visible()) << "btn" << t.number;
  }
  EXPECT_TRUE(Strokes().empty());
  EXPECT_FALSE(form->FCapsOn);
  EXPECT_FALSE(form->FShiftOn);
}

TEST_F(KeyboardTest, ShiftStaysOnUntilTouchedAgain) {
  Start();
  Tap(17);
  Tap(33); // A
  Tap(33);
  Tap(17);
  Tap(33);
  EXPECT_EQ(Strokes(), (std::vector<TKeyStroke>{
                           {0x10, 0x2A, 1, 0},
                           {0x41, 0x1E, 1, 0},
                           {0x41, 0x1E, 3, 0},
                           {0x10, 0x2A, 3, 0},
                           {0x10, 0x2A, 1, 0},
                           {0x41, 0x1E, 1, 0},
                           {0x41, 0x1E, 3, 0},
                           {0x10, 0x2A, 3, 0},
                           {0x41, 0x1E, 1, 0},
                           {0x41, 0x1E, 3, 0},
                       }));
}

TEST_F(KeyboardTest, ATouchSendsOnceHoweverLongOrQuick) {
  Start();
  const TKeyDef& key = kKeys[size_t(KeyIndex(14))]; // Backspace
  backend.MoveTo(*form, key.Left + 10, key.Top + 10);
  backend.Press();
  backend.Advance(3000);
  EXPECT_TRUE(Strokes().empty()) << "nothing is sent while the key is held";
  backend.Release();
  app.ProcessMessages();
  EXPECT_EQ(Strokes(), Expected(key, false));

  // Two quick touches, close enough to make a double click, are two strokes.
  Strokes().clear();
  backend.Advance(1000);
  Tap(14);
  Tap(14);
  std::vector<TKeyStroke> twice = Expected(key, false);
  twice.insert(twice.end(), twice.begin(), twice.end());
  EXPECT_EQ(Strokes(), twice);
}

TEST_F(KeyboardTest, EveryKeyPutsTheWindowOnTopAgain) {
  Start();
  for (int number : {20, 2, 18, 62}) {
    const int raises = Window().Raises();
    Tap(number);
    EXPECT_EQ(Window().Raises(), raises + 1) << "btn" << number;
  }
}

// What a user sees: the dot shows on the Caps Lock key when it is on, and the key pictures sit
// at their places over the background. The picture is kept beside the test for a look.
TEST_F(KeyboardTest, SnapshotShowsTheKeysAndTheCapsDot) {
  Start();
  const TColor keyCentreOff = form->Snapshot().Pixel(10, 122);
  Tap(16);
  const TBitmap& on = form->Snapshot();
  EXPECT_NE(on.Pixel(10, 122), keyCentreOff) << "the Caps Lock dot does not show";
  EXPECT_TRUE(on.SaveToPNG(KEYBOARD_SNAPSHOT_DIR "/keyboard-caps.png"));
  // Between two keys the background shows, not a key's magenta surround.
  EXPECT_NE(on.Pixel(46, 20), TColor(0xFF00FF));
}
