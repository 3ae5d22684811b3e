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
  const XWindow keyboard = KeyboardOnField("field");
  ASSERT_NE(keyboard, 0u);
  EXPECT_TRUE(WaitForPinyin(false)) << "a new window does not start in English";

  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true)) << "切换输入法 did not switch to pinyin";
  TouchKeys(keyboard, {"n", "i", "h", "a", "o"});
  ASSERT_NE(WaitForCandidates(), 0u) << "no candidate list";
  TouchKeys(keyboard, {"空格"});
  EXPECT_TRUE(Shows("value", "你好")) << "the field shows \"" << Reported("value") << "\"";

  // The second candidate by a touch on it, for a syllable of one letter, whose candidates all take
  // the whole of it.
  TouchKeys(keyboard, {"a", "空格"});
  ASSERT_TRUE(WaitUntil([&] { return AllChinese(Reported("value"), 3); }))
      << "the field shows \"" << Reported("value") << "\"";
  const std::string first = Reported("value").substr(6);
  TouchKeys(keyboard, {"a"});
  const XWindow list = WaitForCandidates();
  ASSERT_NE(list, 0u);
  const TRect place = x_.WindowGeometry(list);
  EXPECT_GE(place.Height() / kCandidates, 40) << "a candidate is too small for a finger";
  Touch(CandidateCentre(place, 1));
  std::string picked;
  EXPECT_TRUE(WaitUntil([&] {
    const std::string value = Reported("value");
    picked = value.size() >= 12 ? value.substr(9, 3) : "";
    return AllChinese(picked, 1);
  })) << "the touch picked nothing: the field shows \""
      << Reported("value") << "\"";
  EXPECT_NE(picked, first) << "the touch picked the first candidate";
  // A candidate for part of the syllable leaves the rest being composed: the space bar ends it.
  std::string typed;
  const auto ended = [&] {
    typed = Reported("value");
    return InputMethodWindows().empty() && AllChinese(typed, typed.size() / 3);
  };
  for (int i = 0; i < 3 && !WaitUntil(ended, 2000); ++i)
    if (!InputMethodWindows().empty()) TouchKeys(keyboard, {"空格"});
  ASSERT_TRUE(WaitUntil(ended)) << "the composition did not end: the field shows \"" << typed << "\"";

  // Back to English: letters are letters again.
  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(false));
  TouchKeys(keyboard, {"a", "b", "c"});
  EXPECT_TRUE(Shows("value", typed + "abc")) << "the field shows \"" << Reported("value") << "\"";
  EXPECT_TRUE(x_.FocusIsIn(x_.FindWindowByName(kCaption)));
}

TEST_P(ImeTest, TheCandidateListOfAFieldJustAboveTheKeyboardStaysAboveIt) {
  const XWindow keyboard = KeyboardOnField("low");
  ASSERT_NE(keyboard, 0u);
  TouchKeys(keyboard, {"切换"});
  ASSERT_TRUE(WaitForPinyin(true));

  // The keyboard raises itself after every key; the list, which lies partly over it, stays on top.
  // (The keys are those the list does not cover: a touch on the list picks a candidate.)
  for (std::string_view key : {"n", "i", "h", "o", "u"}) {
    TouchKeys(keyboard, {key});
    const XWindow list = WaitForCandidates();
    ASSERT_NE(list, 0u) << "no candidate list after " << key;
    ASSERT_FALSE(x_.WindowGeometry(list).Intersect(x_.WindowGeometry(keyboard)).IsEmpty())
        << "the list does not lie over the keyboard, so this proves nothing";
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<XWindow> stack = Stacking();
      const auto l = std::find(stack.begin(), stack.end(), list), k = std::find(stack.begin(), stack.end(), keyboard);
      return l != stack.end() && k != stack.end() && l > k;
    })) << "the keyboard covers the candidate list after "
        << key;
  }
  if (!GetParam()) x_.Screenshot(std::string(SCREENSHOT_DIR) + "/ime-candidates-above-keyboard.png");
  const TPoint space = KeyCentre(keyboard, "空格");
  Touch({space.X + 60, space.Y});
  EXPECT_TRUE(WaitUntil([&] { return AllChinese(Reported("low"), 2); }))
      << "the field shows \"" << Reported("low") << "\"";
}

// The keyboard's own tests come with its fixture; none of them runs here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KelpadTest);

INSTANTIATE_TEST_SUITE_P(, ImeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });
