// The memo: its lines, typing, and the distance between its lines.
#include "tests/ui/ControlsFixture.h"

#include <string>
#include <vector>

#include "platform/ui/TMemo.h"

namespace {

TEST_F(ControlsTest, MemoHoldsLinesAndTakesTypingUnlessReadOnly) {
  TMemo memo(&form);
  memo.SetLines({"操作提示信息!", "", "third"});
  EXPECT_EQ(memo.Text(), "操作提示信息!\n\nthird");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"操作提示信息!", "", "third"}));
  Show();
  memo.SetFocus();
  memo.SetReadOnly(true);
  Type("x");
  Key(VK_RETURN);
  EXPECT_EQ(memo.Text(), "操作提示信息!\n\nthird");
  EXPECT_FALSE(memo.Modified());

  memo.SetReadOnly(false);
  memo.SetText("");
  Type("ab");
  Key(VK_RETURN);
  Type("c");
  Key(VK_UP);
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(memo.Modified());
}

TEST_F(ControlsTest, MemoSetsItsLinesOneFontCellApart) {
  // Setuva's tips: five lines of 宋体 13 px in a memo 65 px high, the third empty. The stand-in
  // font's taller line used to push the fourth line out of sight.
  TMemo memo(&form);
  memo.Font().SetName("宋体");
  memo.Font().SetHeight(13);
  memo.SetBounds(10, 10, 300, 65);
  memo.SetLines({"操作提示信息!", "本软件只是用于提供界面进行参数设置。", "", "触摸浏览器", "项目主页"});
  Show();
  const TRect box = OnForm(memo);
  const TColor paper = At(box.Right - 5, box.Top + 5);
  const auto inkOfLine = [&](int line) {
    return Ink(Bounds(box.Left + 3, box.Top + 3 + line * 13 + 2, box.Width() - 6, 9), paper);
  };
  EXPECT_FALSE(inkOfLine(0).IsEmpty());
  EXPECT_FALSE(inkOfLine(1).IsEmpty());
  EXPECT_TRUE(inkOfLine(2).IsEmpty());
  EXPECT_FALSE(inkOfLine(3).IsEmpty());
}

} // namespace
