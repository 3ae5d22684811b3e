// The picture control: where it draws, its automatic size and its transparent colour.
#include "tests/ui/ControlsFixture.h"

#include "platform/ui/TImage.h"

namespace {

TEST_F(ControlsTest, ImageDrawsAtItsOwnSizeFromTheTopLeftAndIsCutOffAtItsBounds) {
  form.SetColor(clWhite);
  TImage image(&form);
  image.SetBounds(50, 50, 10, 10);
  TBitmap picture = Filled(20, 30, clRed);
  picture.SetPixel(0, 0, clBlue);
  image.SetPicture(picture);
  Show();
  EXPECT_EQ(At(50, 50), clBlue);
  EXPECT_EQ(At(59, 59), clRed);
  EXPECT_EQ(At(60, 55), clWhite);
  EXPECT_EQ(At(55, 60), clWhite);

  // A smaller picture leaves the rest of the control to the parent.
  image.SetPicture(Filled(4, 4, clRed));
  EXPECT_EQ(At(53, 53), clRed);
  EXPECT_EQ(At(55, 55), clWhite);
}

// With AutoSize the control takes the picture's size, except along the side an alignment sets.
TEST_F(ControlsTest, ImageAutoSizeTakesThePictureSizeUnlessAligned) {
  struct TCase {
    TAlign align;
    int pictureWidth, pictureHeight;
    int width, height;
  } cases[] = {
      {alNone, 30, 15, 30, 15},
      {alTop, 1600, 10, 400, 10},  // a frame strip across the top
      {alRight, 13, 800, 13, 300}, // an edge strip down the right side
  };
  for (const TCase& c : cases) {
    TImage image(&form);
    image.SetBounds(5, 5, 50, 50);
    image.SetAlign(c.align);
    image.SetAutoSize(true);
    image.SetPicture(Filled(c.pictureWidth, c.pictureHeight, clRed));
    EXPECT_EQ(image.Width(), c.width) << c.align;
    EXPECT_EQ(image.Height(), c.height) << c.align;
  }
}

TEST_F(ControlsTest, TransparentImageLeavesOutTheBottomLeftPixelsColour) {
  form.SetColor(clWhite);
  TImage image(&form);
  image.SetBounds(20, 20, 10, 10);
  TBitmap picture = Filled(10, 10, clLime);
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) picture.SetPixel(x, y, clRed);
  image.SetPicture(picture);
  image.SetTransparent(true);
  Show();
  EXPECT_EQ(At(25, 25), clRed);
  EXPECT_EQ(At(21, 21), clWhite);
  EXPECT_EQ(At(20, 29), clWhite);

  image.SetTransparent(false);
  EXPECT_EQ(At(21, 21), clLime);
}

} // namespace
