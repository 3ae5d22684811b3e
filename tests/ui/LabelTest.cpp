// The label: its automatic size, the place of its text, its colours and its clicks.
#include "tests/ui/ControlsFixture.h"

#include "platform/ui/TLabel.h"

namespace {

// Each case pairs a caption with the text the label shows for it: the "&" before a letter is
// dropped as an accelerator mark, and "&&" shows as one "&". The expected size is measured on a
// separate canvas that uses the label's font, so the test holds whatever the font's metrics are.
TEST_F(ControlsTest, AutoSizeLabelTakesItsTextExtentWithoutTheAcceleratorMark) {
  TLabel label(&form);
  TBitmap none;
  TCanvas measure(none);
  measure.Font = label.Font();
  struct TCase {
    const char* caption;
    const char* shown;
  } cases[] = {{"Hello", "Hello"}, {"保存(&S)", "保存(S)"}, {"a && b", "a & b"}};
  for (const TCase& c : cases) {
    label.SetCaption(c.caption);
    TSize extent = measure.TextExtent(c.shown);
    EXPECT_EQ(label.Width(), extent.cx) << c.caption;
    EXPECT_EQ(label.Height(), extent.cy) << c.caption;
  }
  // An empty label keeps the height of a line, so a clock filled in later does not jump.
  label.SetCaption("");
  // The reference is the height of a non-empty caption, measured the same way as in the cases
  // above.
  EXPECT_EQ(label.Height(), measure.TextExtent("Hello").cy);
}

// A growing right-justified label keeps its right edge; the others keep their left edge.
TEST_F(ControlsTest, AutoSizeLabelKeepsTheEdgeItsAlignmentNames) {
  struct TCase {
    TAlignment alignment;
    bool keepsRight;
  } cases[] = {{taLeftJustify, false}, {taCenter, false}, {taRightJustify, true}};
  for (const TCase& c : cases) {
    TLabel label(&form);
    label.SetAlignment(c.alignment);
    label.SetLeft(100);
    label.SetCaption("12");
    int left = label.Left(), right = label.Left() + label.Width();
    label.SetCaption("12:34:56");
    // This is an ASSERT so that a label that did not grow ends the case. With equal widths both
    // edges would match, and the case would pass for any alignment.
    ASSERT_GT(label.Width(), right - left);
    if (c.keepsRight)
      EXPECT_EQ(label.Left() + label.Width(), right) << c.alignment;
    else
      EXPECT_EQ(label.Left(), left) << c.alignment;
  }
}

TEST_F(ControlsTest, LabelTextIsPlacedByItsAlignmentInsideAFixedSize) {
  form.SetColor(clWhite);
  TLabel label(&form);
  label.SetAutoSize(false);
  label.SetTransparent(true);
  // The label spans x 20 to 220, and the gaps below are measured from these two edges.
  label.SetBounds(20, 20, 200, 20);
  label.SetCaption("Hi");
  Show();
  struct TCase {
    TAlignment alignment;
    int expectedLeftGap; // -1: the same as the right gap
  } cases[] = {{taLeftJustify, 0}, {taCenter, -1}};
  for (const TCase& c : cases) {
    label.SetAlignment(c.alignment);
    // The label is transparent on a white form, so only the text's pixels differ from white.
    TRect ink = Ink(OnForm(label), clWhite);
    ASSERT_FALSE(ink.IsEmpty());
    int leftGap = ink.Left - 20, rightGap = 220 - ink.Right;
    // The 2-pixel tolerance absorbs rounding when the text is centred or placed at the left edge.
    if (c.expectedLeftGap < 0)
      EXPECT_NEAR(leftGap, rightGap, 2);
    else
      EXPECT_LE(leftGap, 2);
  }
}

TEST_F(ControlsTest, LabelPaintsItsColourUnlessTransparentAndIsGreyedWhenDisabled) {
  form.SetColor(clRed);
  TLabel label(&form);
  label.SetColor(clWhite);
  label.SetLeft(10);
  label.SetTop(10);
  label.SetCaption("WWW");
  Show();
  TRect area = OnForm(label);
  // The bottom-right pixel lies outside the text, so it shows the label's own white background. A
  // darkest value under 60 shows that the dark text was drawn.
  EXPECT_EQ(At(area.Right - 1, area.Bottom - 1), clWhite);
  EXPECT_LT(Darkest(area), 60);

  label.SetEnabled(false);
  // Once the label is disabled, even its darkest pixel is no more than 30 below the shadow
  // colour's brightness, so the text is drawn greyed rather than dark.
  EXPECT_GE(Darkest(area), Brightness(kShadow) - 30);

  label.SetTransparent(true);
  // A transparent label paints no background, so the same pixel now shows the form's red.
  EXPECT_EQ(At(area.Right - 1, area.Bottom - 1), clRed);
}

TEST_F(ControlsTest, LabelRaisesClickThenDoubleClick) {
  TLabel label(&form);
  label.SetCaption("2024-01-01");
  int clicks = 0, doubles = 0;
  label.OnClick = [&](TObject*) { ++clicks; };
  label.OnDblClick = [&](TObject*) { ++doubles; };
  Show();
  // The second click comes at the same point with no clock advance, so it falls inside the
  // double-click time. One click and one double click are expected, not two clicks.
  Click(label, 2, 2);
  Click(label, 2, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 1);
}

} // namespace
