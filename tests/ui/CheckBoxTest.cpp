// The check box: what toggles it, and its mark.
#include "tests/ui/ControlsFixture.h"

#include <functional>

#include "platform/ui/TCheckBox.h"
#include "platform/ui/TEdit.h"

namespace {

TEST_F(ControlsTest, CheckBoxTogglesByClickSpaceAndAcceleratorAndRaisesOnClick) {
  TCheckBox check(&form);
  check.SetCaption("自动启动(&A)");
  TEdit edit(&form);
  edit.SetTop(40);
  int clicks = 0;
  check.OnClick = [&](TObject*) { ++clicks; };
  Show();
  struct TCase {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"click on the box", [&] { Click(check, 5, 8); }},
      {"click on the caption", [&] { Click(check, 40, 8); }},
      {"space",
       [&] {
         check.SetFocus();
         Key(VK_SPACE);
       }},
      {"accelerator from an edit",
       [&] {
         edit.SetFocus();
         AltChar('a');
       }},
      {"set by the program", [&] { check.SetChecked(!check.Checked()); }},
  };
  // Each case flips whatever state the last one left, so the check compares against the state
  // before the action rather than a fixed value.
  for (const TCase& c : cases) {
    bool before = check.Checked();
    clicks = 0;
    c.act();
    EXPECT_NE(check.Checked(), before) << c.what;
    // Setting Checked from the program must raise OnClick exactly once, like each user action
    // does.
    EXPECT_EQ(clicks, 1) << c.what;
  }
}

TEST_F(ControlsTest, CheckBoxShowsTheMarkOnlyWhenChecked) {
  TCheckBox check(&form);
  check.SetBounds(10, 10, 97, 17);
  Show();
  // BoxRect is relative to the check box, so it is moved by the control's 10,10 position into form
  // coordinates; the inner rect then keeps 2 pixels clear of the frame.
  TRect box = check.BoxRect().Offset(10, 10);
  TRect inside{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
  // Unchecked, the darkest inside pixel is white, a channel sum of 765; checked, the mark makes it
  // black, with a sum of 0.
  EXPECT_EQ(Darkest(inside), Brightness(clWhite));
  check.SetChecked(true);
  EXPECT_EQ(Darkest(inside), 0);
}

} // namespace
