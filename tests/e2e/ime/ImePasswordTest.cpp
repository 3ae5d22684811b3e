// Passwords never go through pinyin: with pinyin switched on, the keys of a password field reach
// it as typed, in the kiosk's exit dialog and in a page.
#include "ImeFixture.h"

namespace {

constexpr const char* kDialogCaption = "关闭浏览器";

} // namespace

class ImePasswordTest : public ImeTest {
protected:
  // The date keeps its distance to the bar's right edge; two presses in a row open the dialog.
  XWindow OpenTheExitDialog() {
    const TPoint date = BarPoint(760 + (x_.Width() - 862), 5);
    if (!WaitUntil([&] {
          for (int x = 0; x < 60; ++x)
            if ((x_.PixelAt(date.X + x, date.Y + 6) & 0xFF) < 0x60) return true;
          return false;
        }))
      return 0;
    XWindow dialog = 0;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
      x_.Click(date.X + 8, date.Y + 6);
      WaitUntil([&] { return !x_.PointerGrabbed(); }, 300, 5);
      x_.Click(date.X + 8, date.Y + 6);
      dialog = x_.FindWindowByName(kDialogCaption, 5000);
    }
    return dialog && WaitUntil([&] { return x_.FocusIsIn(dialog); }) ? dialog : 0;
  }

  // The dialog's password field, which changes with every character that reaches it.
  std::vector<uint32_t> PasswordField(XWindow dialog) const {
    const TRect d = x_.WindowGeometry(dialog);
    const int left = d.Left + (d.Width() - 355) / 2 + 155, top = d.Bottom - 94 + 5;
    std::vector<uint32_t> pixels;
    for (int y : {6, 9, 12, 15})
      for (int x = 2; x < 184; ++x) pixels.push_back(x_.PixelAt(left + x, top + y));
    return pixels;
  }
};

TEST_P(ImePasswordTest, TheExitPasswordTypedWhilePinyinIsOnClosesTheKiosk) {
  ASSERT_NE(StartSession(), 0u);
  const XWindow dialog = OpenTheExitDialog();
  ASSERT_NE(dialog, 0u) << "no exit dialog with the focus";
  const XWindow keyboard = x_.FindWindowByName(kKeyboardCaption, 10000);
  ASSERT_NE(keyboard, 0u);
  ASSERT_TRUE(WaitUntil([&] { return ShowsKey(keyboard, kWitnessKey); }));

  ASSERT_TRUE(WaitUntil([&] { return FocusedFieldIsPassword(); }))
      << "the dialog's field does not tell the input method that it is a password";
  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true)) << "切换输入法 did not switch the dialog's input to pinyin"
                                   << (RunningKeyboards().empty() ? " (the keyboard was ended)" : "");
  for (std::string_view key : {"s", "e", "c", "r", "e", "t", "1"}) {
    const std::vector<uint32_t> before = PasswordField(dialog);
    TouchKeys(keyboard, {key});
    ASSERT_TRUE(WaitUntil([&] { return PasswordField(dialog) != before; })) << key << " did not reach the password";
  }
  EXPECT_TRUE(InputMethodWindows().empty()) << "the password was composed";

  const TRect d = x_.WindowGeometry(dialog);
  Touch({d.Left + (d.Width() - 355) / 2 + 15 + 60, d.Bottom - 94 + 34 + 25}); // 关闭浏览器
  EXPECT_EQ(Session().Wait(20000), std::optional<int>(0)) << "the kiosk did not close";
}

TEST_P(ImePasswordTest, APagesPasswordFieldTakesTheKeysAsTypedWhilePinyinIsOn) {
  const XWindow keyboard = KeyboardOnField("secret");
  ASSERT_NE(keyboard, 0u);
  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true));
  TouchKeys(keyboard, {"n", "i", "h", "a", "o"});
  EXPECT_TRUE(Shows("secret", "nihao")) << "the password field shows \"" << Reported("secret") << "\"";
  EXPECT_TRUE(InputMethodWindows().empty()) << "the password was composed";

  // The field beside it, a text field, gets pinyin again.
  ASSERT_NO_FATAL_FAILURE(TouchPageField("field"));
  TouchKeys(keyboard, {"n", "i", "h", "a", "o", "空格"});
  EXPECT_TRUE(Shows("value", "你好")) << "the field shows \"" << Reported("value") << "\"";
}

INSTANTIATE_TEST_SUITE_P(, ImePasswordTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
