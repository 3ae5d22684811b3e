// Chinese by touch: the keyboard's 切换输入法 switches the session's input method to pinyin and
// back, the candidates are picked by the space bar or by a touch, and their list stays visible
// above the keyboard.
#include "ImeFixture.h"

#include <algorithm>

namespace {

// The candidate list's rows, top to bottom: the shipped configuration lists five candidates, one
// under the other.
constexpr int kCandidates = 5;

// Whether the text is made of Chinese characters only, with no Latin letters still being composed.
bool AllChinese(const std::string& text, size_t characters) {
  return text.size() == characters * 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; });
}

TPoint CandidateCentre(const TRect& list, int index) {
  const int row = list.Height() / kCandidates;
  return {list.Left + list.Width() / 2, list.Top + row * index + row / 2};
}

} // namespace

TEST_P(ImeTest, PinyinTypedOnTheKeyboardBecomesChineseInThePage) {
  ASSERT_NE(StartSession(), 0u);
  ASSERT_NO_FATAL_FAILURE(TouchPageField("field"));
  const XWindow keyboard = OpenKeyboard();
  ASSERT_NE(keyboard, 0u);
  EXPECT_TRUE(WaitForPinyin(false)) << "a new window does not start in English";

  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true)) << "切换输入法 did not switch to pinyin";
  TouchKeys(keyboard, {"n", "i", "h", "a", "o"});
  ASSERT_NE(WaitForCandidates(), 0u) << "no candidate list";
  TouchKeys(keyboard, {"空格"});
  EXPECT_TRUE(Shows("value", "你好")) << "the field shows \"" << Reported("value") << "\"";

  // The second candidate by a touch on it: one syllable, so that a pick ends the composition.
  TouchKeys(keyboard, {"s", "h", "i", "空格"});
  ASSERT_TRUE(WaitUntil([&] { return AllChinese(Reported("value"), 3); }))
      << "the field shows \"" << Reported("value") << "\"";
  const std::string first = Reported("value").substr(6);
  TouchKeys(keyboard, {"s", "h", "i"});
  const XWindow list = WaitForCandidates();
  ASSERT_NE(list, 0u);
  const TRect place = x_.WindowGeometry(list);
  EXPECT_GE(place.Height() / kCandidates, 40) << "a candidate is too small for a finger";
  Touch(CandidateCentre(place, 1));
  EXPECT_TRUE(WaitUntil([&] { return InputMethodWindows().empty(); })) << "the list stayed after the touch";
  EXPECT_TRUE(WaitUntil([&] { return AllChinese(Reported("value"), 4); }))
      << "the field shows \"" << Reported("value") << "\"";
  const std::string picked = Reported("value").substr(6);
  EXPECT_NE(picked.substr(3), first) << "the touch picked the first candidate";

  // Back to English: letters are letters again.
  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(false));
  TouchKeys(keyboard, {"a", "b", "c"});
  EXPECT_TRUE(Shows("value", "你好" + picked + "abc")) << "the field shows \"" << Reported("value") << "\"";
  EXPECT_TRUE(x_.FocusIsIn(x_.FindWindowByName(kCaption)));
}

// The keyboard's own tests come with its fixture; none of them runs here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KelpadTest);

INSTANTIATE_TEST_SUITE_P(, ImeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
