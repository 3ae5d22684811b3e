// The page control: its tabs, and the keys and handlers that change the page.
#include "tests/ui/ControlsFixture.h"

#include "platform/ui/TEdit.h"
#include "platform/ui/TPageControl.h"
#include "platform/ui/TTabSheet.h"

namespace {

class PagesTest : public ControlsTest {
protected:
  PagesTest() {
    pages.SetBounds(0, 0, 300, 200);
    common.SetCaption("常规设置");
    custom.SetCaption("个性设置");
    homepage.SetBounds(10, 10, 100, 21);
    vendor.SetBounds(10, 10, 100, 21);
    pages.OnChange = [this](TObject*) { ++changes; };
  }
  TPageControl pages{&form};
  TTabSheet common{&pages}, custom{&pages};
  TEdit homepage{&common}, vendor{&custom};
  int changes = 0;

  void ClickTab(int index) {
    TRect tab = pages.TabRect(index);
    Click(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
  }
};

TEST_F(PagesTest, ClickingATabShowsItsPageAndHidesTheOther) {
  Show();
  ASSERT_EQ(pages.ActivePage(), &common);
  EXPECT_TRUE(homepage.Showing());
  EXPECT_FALSE(vendor.Showing());
  homepage.SetFocus();

  ClickTab(1);
  EXPECT_EQ(pages.ActivePage(), &custom);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  EXPECT_FALSE(homepage.Showing());
  EXPECT_TRUE(vendor.Showing());
  EXPECT_EQ(changes, 1);
  // The focus left the hidden page, and the pointer finds the visible page's control.
  EXPECT_TRUE(pages.Focused());
  TPoint p = vendor.ClientToForm({5, 5});
  EXPECT_EQ(form.ControlAtPos(p), &vendor);

  // Tab now reaches only the visible page's field.
  Key(VK_TAB);
  EXPECT_TRUE(vendor.Focused());
  Key(VK_TAB);
  EXPECT_TRUE(pages.Focused());
}

TEST_F(PagesTest, ArrowKeysSwitchPagesAndOnChangingMayRefuse) {
  Show();
  pages.SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(pages.ActivePage(), &custom);
  Key(VK_RIGHT); // there is no third page
  EXPECT_EQ(pages.ActivePage(), &custom);
  EXPECT_EQ(changes, 1);

  pages.OnChanging = [](TObject*, bool& allow) { allow = false; };
  Key(VK_LEFT);
  ClickTab(0);
  EXPECT_EQ(pages.ActivePage(), &custom);
  EXPECT_EQ(changes, 1);

  // The program's own switch asks and tells nobody.
  pages.SetActivePageIndex(0);
  EXPECT_EQ(pages.ActivePage(), &common);
  EXPECT_TRUE(homepage.Showing());
  EXPECT_EQ(changes, 1);
}

} // namespace
