// The panel: its bevels, and where it puts its children.
#include "tests/ui/ControlsFixture.h"

#include "platform/ui/TImage.h"
#include "platform/ui/TPanel.h"

namespace {

TEST_F(ControlsTest, PanelBevelLightsTheTopLeftForRaisedAndTheBottomRightForLowered) {
  TPanel panel(&form);
  panel.SetBounds(10, 10, 100, 40);
  Show();
  struct TCase {
    TBevelCut cut;
    TColor topLeft, bottomRight;
  } cases[] = {{bvRaised, kHighlight, kShadow}, {bvLowered, kShadow, kHighlight}, {bvNone, kFace, kFace}};
  for (const TCase& c : cases) {
    panel.SetBevelOuter(c.cut);
    SCOPED_TRACE(int(c.cut));
    EXPECT_EQ(At(10, 30), c.topLeft);      // left column
    EXPECT_EQ(At(50, 10), c.topLeft);      // top row
    EXPECT_EQ(At(109, 30), c.bottomRight); // right column
    EXPECT_EQ(At(50, 49), c.bottomRight);  // bottom row
    EXPECT_EQ(At(50, 30), kFace);
  }
}

// Aligned children keep clear of the bevels and the border; placed children count from the
// panel's outer corner, as the forms give them.
TEST_F(ControlsTest, PanelAlignsInsideItsFrameAndPlacesFromItsOuterCorner) {
  TPanel panel(&form);
  panel.SetBounds(10, 10, 200, 100);
  TPanel filler(&panel);
  filler.SetAlign(alClient);
  panel.SetBevelWidth(2);
  panel.SetBorderWidth(3);
  panel.SetBevelInner(bvLowered);
  EXPECT_EQ(filler.BoundsRect(), (TRect{7, 7, 193, 93}));

  filler.Hide();
  TImage picture(&panel);
  picture.SetBounds(1, 1, 20, 20);
  picture.SetPicture(Filled(20, 20, clRed));
  Show();
  EXPECT_EQ(At(11, 11), clRed);
}

} // namespace
