/*
 * Exercises the standard controls on a borderless 400x300 form driven by the headless backend.
 * Input goes through the backend's simulated keys, characters and clicks, and each helper then
 * pumps messages so the input has been handled before the test looks. Output is read back from the
 * form's snapshot: one pixel at a time, as the box around pixels that differ from a background, or
 * as the darkest channel sum in an area. Derived fixtures add a mask edit with a following edit, a
 * default and cancel button pair, or a two-page control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCheckBox.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TMemo.h"
#include "platform/ui/TPageControl.h"
#include "platform/ui/TPanel.h"
#include "platform/ui/TTabSheet.h"

namespace {

// Button colours resolved to RGB once, so they compare directly with snapshot pixels.
const TColor kFace = ColorToRGB(clBtnFace);
const TColor kHighlight = ColorToRGB(clBtnHighlight);
const TColor kShadow = ColorToRGB(clBtnShadow);

// A solid bitmap that tests use as a picture or glyph and then mark with other colours.
TBitmap Filled(int width, int height, TColor color) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
  return b;
}

// Channel sum from 0 for black to 765 for white, used to judge darkness regardless of hue.
int Brightness(TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// A borderless form on the headless backend, with helpers to read what it shows.
class ControlsTest : public ::testing::Test {
protected:
  // Borderless, so control positions on the form map straight onto snapshot pixels, as the pixel
  // checks assume.
  ControlsTest() {
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
  }

  void Show() {
    form.Show();
    app.ProcessMessages();
  }
  // Each input helper pumps messages after handing the input to the backend; a check made before
  // that would still see the old state.
  void Key(uint16_t vk, TShiftState shift = 0) {
    backend.Key(vk, shift);
    app.ProcessMessages();
  }
  void Type(const std::string& text) {
    backend.Type(text);
    app.ProcessMessages();
  }
  void Click(TControl& c, int x, int y) {
    backend.Click(c, x, y);
    app.ProcessMessages();
  }
  // Alt held around a character: the way an accelerator is typed.
  void AltChar(char c) {
    // Alt goes down before the character and up after it, so the character arrives while Alt is
    // held.
    backend.KeyDown(VK_MENU);
    backend.Char(uint32_t(c));
    backend.KeyUp(VK_MENU);
    app.ProcessMessages();
  }

  TColor At(int x, int y) { return form.Snapshot().Pixel(x, y); }
  // The bounding box, in form coordinates, of the pixels in area that differ from background.
  TRect Ink(const TRect& area, TColor background) {
    const TBitmap& shot = form.Snapshot();
    // Each differing pixel widens the box by uniting a 1x1 rect, so no differing pixel leaves it
    // empty; differing pixels at (3,4) and (7,5) give {3,4,8,6}.
    TRect ink;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (shot.Pixel(x, y) != background) ink = ink.Union(Bounds(x, y, 1, 1));
    return ink;
  }
  // The darkest pixel of an area, as the sum of its channels.
  int Darkest(const TRect& area) {
    const TBitmap& shot = form.Snapshot();
    // Starts at white's 765, so an all-white or empty area returns 765.
    int darkest = 3 * 255;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) darkest = std::min(darkest, Brightness(shot.Pixel(x, y)));
    return darkest;
  }
  static TRect OnForm(const TControl& c) {
    // Maps the client origin into form coordinates, so a nested control still gets its place on
    // the snapshot.
    TPoint p = c.ClientToForm({0, 0});
    return Bounds(p.X, p.Y, c.Width(), c.Height());
  }

  THeadlessBackend backend;
  TApplication app{backend};
  TForm form{nullptr};
};

// ---- TPanel ----

TEST_F(ControlsTest, PanelBevelLightsTheTopLeftForRaisedAndTheBottomRightForLowered) {
  TPanel panel(&form);
  panel.SetBounds(10, 10, 100, 40);
  Show();
  struct TCase {
    TBevelCut cut;
    TColor topLeft, bottomRight;
  } cases[] = {{bvRaised, kHighlight, kShadow}, {bvLowered, kShadow, kHighlight}, {bvNone, kFace, kFace}};
  // For a panel at 10,10 of 100x40 the outer edges are columns 10 and 109 and rows 10 and 49; the
  // checks take one pixel of each plus the centre.
  for (const TCase& c : cases) {
    // No second Show follows, so the setter alone must bring the new bevel into the next snapshot.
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
  // The inset of 7 is the border width 3 plus the bevel width 2 for each of the two bevels, so the
  // client area runs from 7 to 200-7 and 100-7.
  EXPECT_EQ(filler.BoundsRect(), (TRect{7, 7, 193, 93}));

  filler.Hide();
  TImage picture(&panel);
  picture.SetBounds(1, 1, 20, 20);
  picture.SetPicture(Filled(20, 20, clRed));
  Show();
  // The picture placed at 1,1 in the panel at 10,10 lands at form 11,11, over the bevel, not
  // pushed in by the 7-pixel frame.
  EXPECT_EQ(At(11, 11), clRed);
}

// ---- TImage ----

TEST_F(ControlsTest, ImageDrawsAtItsOwnSizeFromTheTopLeftAndIsCutOffAtItsBounds) {
  form.SetColor(clWhite);
  TImage image(&form);
  image.SetBounds(50, 50, 10, 10);
  TBitmap picture = Filled(20, 30, clRed);
  picture.SetPixel(0, 0, clBlue);
  image.SetPicture(picture);
  Show();
  // The picture's first pixel sits at the control's top-left, and everything past 10x10 is cut
  // off; 60,55 and 55,60 lie just outside the bounds.
  EXPECT_EQ(At(50, 50), clBlue);
  EXPECT_EQ(At(59, 59), clRed);
  EXPECT_EQ(At(60, 55), clWhite);
  EXPECT_EQ(At(55, 60), clWhite);

  // A smaller picture leaves the rest of the control to the parent.
  image.SetPicture(Filled(4, 4, clRed));
  // The 4x4 picture covers 50 to 53, so 55,55 shows the white form behind.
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
  // Aligned to the top, the width follows the form's 400 while the height takes the picture's 10;
  // aligned right, the width takes 13 and the height follows the form's 300.
  for (const TCase& c : cases) {
    TImage image(&form);
    image.SetBounds(5, 5, 50, 50);
    image.SetAlign(c.align);
    // The picture is set last, with AutoSize and the alignment already in force.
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
  // A 4x4 red square at 3..6 in a lime frame; the bottom-left pixel at 0,9 is lime, so lime is the
  // colour left out.
  for (int y = 3; y < 7; ++y)
    for (int x = 3; x < 7; ++x) picture.SetPixel(x, y, clRed);
  image.SetPicture(picture);
  image.SetTransparent(true);
  Show();
  EXPECT_EQ(At(25, 25), clRed);
  EXPECT_EQ(At(21, 21), clWhite);
  // Form 20,29 is the bottom-left pixel of the picture itself.
  EXPECT_EQ(At(20, 29), clWhite);

  // Turning transparency off must bring the lime back without another Show.
  image.SetTransparent(false);
  EXPECT_EQ(At(21, 21), clLime);
}

// ---- TLabel ----

TEST_F(ControlsTest, AutoSizeLabelTakesItsTextExtentWithoutTheAcceleratorMark) {
  TLabel label(&form);
  // A canvas on an empty bitmap, used only to measure text in the label's font.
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
    // Both edges are taken with the short caption, before it grows to eight characters.
    int left = label.Left(), right = label.Left() + label.Width();
    label.SetCaption("12:34:56");
    // Guards the edge checks below, which mean something only if the label really grew.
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
  // AutoSize off keeps the 200x20 box, so the text has room to move inside it.
  label.SetBounds(20, 20, 200, 20);
  label.SetCaption("Hi");
  Show();
  struct TCase {
    TAlignment alignment;
    int expectedLeftGap; // -1: the same as the right gap
  } cases[] = {{taLeftJustify, 0}, {taCenter, -1}};
  for (const TCase& c : cases) {
    label.SetAlignment(c.alignment);
    TRect ink = Ink(OnForm(label), clWhite);
    ASSERT_FALSE(ink.IsEmpty());
    // The label spans form x 20 to 220, so the gaps are measured from those edges; both alignments
    // are allowed 2 px.
    int leftGap = ink.Left - 20, rightGap = 220 - ink.Right;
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
  // The bottom-right corner shows the label's own white colour, not the red form.
  EXPECT_EQ(At(area.Right - 1, area.Bottom - 1), clWhite);
  // Enabled text has at least one pixel whose channel sum is below 60.
  EXPECT_LT(Darkest(area), 60);

  label.SetEnabled(false);
  // Disabled text is no darker than 30 below the button shadow's sum, so no pixel comes near
  // black.
  EXPECT_GE(Darkest(area), Brightness(kShadow) - 30);

  label.SetTransparent(true);
  // With transparency the red form shows through the same corner.
  EXPECT_EQ(At(area.Right - 1, area.Bottom - 1), clRed);
}

TEST_F(ControlsTest, LabelRaisesClickThenDoubleClick) {
  TLabel label(&form);
  label.SetCaption("2024-01-01");
  int clicks = 0, doubles = 0;
  label.OnClick = [&](TObject*) { ++clicks; };
  label.OnDblClick = [&](TObject*) { ++doubles; };
  Show();
  // The second click at the same point is taken as a double-click, which raises OnDblClick rather
  // than a second OnClick.
  Click(label, 2, 2);
  Click(label, 2, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 1);
}

// ---- TEdit ----

TEST_F(ControlsTest, EditTypesAtTheCaretAndDeletesWholeCharacters) {
  TEdit edit(&form);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  Show();
  // The edit is the form's only control, and it holds the focus once the form is shown.
  ASSERT_TRUE(edit.Focused());

  Type("abc");
  Key(VK_LEFT);
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ac");
  Type("中");
  EXPECT_EQ(edit.Text(), "a中c");
  Key(VK_END);
  Key(VK_LEFT);
  // The backspace removes every byte of the multi-byte character at once, leaving "ac" rather than
  // a broken byte sequence.
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ac");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "c");
  // Seven changes: three typed letters, a backspace, the typed character, a second backspace and
  // the delete.
  EXPECT_EQ(changes, 7);
  EXPECT_TRUE(edit.Modified());

  // Text set by the program is no edit of the user's.
  edit.SetText("http://example.com");
  EXPECT_FALSE(edit.Modified());
  // Setting the text still raises OnChange, making eight.
  EXPECT_EQ(changes, 8);
}

TEST_F(ControlsTest, EditFocusedByTabSelectsItsTextSoTypingReplacesIt) {
  TEdit first(&form), second(&form);
  second.SetTop(30);
  second.SetText("10");
  Show();
  ASSERT_TRUE(first.Focused());
  Key(VK_TAB);
  ASSERT_TRUE(second.Focused());
  // Focus by Tab selects the whole text, so the typed 25 replaces 10 instead of joining it.
  Type("25");
  EXPECT_EQ(second.Text(), "25");
}

TEST_F(ControlsTest, EditKeepsToMaxLengthInBytesAndReadOnlyTakesNothing) {
  // With a 4-byte limit, ab takes 2 bytes and the 3-byte UTF-8 character would make 5, so it is
  // refused with one beep, while c still fits as the third byte.
  struct TCase {
    const char* what;
    int maxLength;
    bool readOnly;
    const char* typed;
    const char* text;
    int beeps;
  } cases[] = {
      {"a character that does not fit whole is refused", 4, false, "ab中c", "abc", 1},
      {"no limit", 0, false, "ab中c", "ab中c", 0},
      {"read only", 0, true, "xyz", "", 0},
  };
  for (const TCase& c : cases) {
    TEdit edit(&form);
    edit.SetMaxLength(c.maxLength);
    edit.SetReadOnly(c.readOnly);
    Show();
    edit.SetFocus();
    // Beeps are compared with the count before typing, since the backend's count accumulates
    // across cases.
    int beeps = backend.Beeps();
    Type(c.typed);
    EXPECT_EQ(edit.Text(), c.text) << c.what;
    EXPECT_EQ(backend.Beeps() - beeps, c.beeps) << c.what;
  }
}

// A password box shows one mark per character, multi-byte ones included, and keeps its text
// off the clipboard.
TEST_F(ControlsTest, PasswordEditShowsOneMarkPerCharacterAndDoesNotCopy) {
  TEdit password(&form), plain(&form);
  password.SetBounds(10, 10, 120, 21);
  plain.SetBounds(10, 40, 120, 21);
  password.SetPasswordChar('*');
  password.SetText("a中b");
  // Three literal asterisks in the plain edit: if the password edit shows one mark per character
  // of its three characters, both boxes paint alike.
  plain.SetText("***");
  TEdit other(&form);
  other.SetBounds(10, 80, 120, 21);
  Show();
  // The focus goes to a third edit, so neither compared box holds it while they are compared.
  other.SetFocus();
  app.ProcessMessages();

  const TBitmap& shot = form.Snapshot();
  int differing = 0, ink = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 120; ++x) {
      differing += shot.Pixel(10 + x, 10 + y) != shot.Pixel(10 + x, 40 + y);
      // Non-white pixels inside a 2-pixel margin are counted, so two identical but empty boxes
      // would not pass.
      ink += x >= 2 && y >= 2 && x < 118 && y < 19 && shot.Pixel(10 + x, 10 + y) != clWhite;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(ink, 0);

  backend.SetClipboardText("before");
  password.SetFocus();
  Key('A', ssCtrl);
  Key('C', ssCtrl);
  // Select-all and copy in the password box leave the clipboard as it was.
  EXPECT_EQ(backend.ClipboardText(), "before");
  plain.SetFocus();
  Key('A', ssCtrl);
  Key('C', ssCtrl);
  other.SetFocus();
  Key('V', ssCtrl);
  // Copying from the plain box does reach the clipboard, shown by pasting it into the third edit.
  EXPECT_EQ(other.Text(), "***");
}

// ---- TMaskEdit ----

class MaskEditTest : public ControlsTest {
protected:
  MaskEditTest() {
    time.SetEditMask("!90:00;1;_");
    next.SetTop(40);
  }
  TMaskEdit time{&form};
  TEdit next{&form};
};

TEST_F(MaskEditTest, TimeEntryKeepsTheColonAndBlanksWhatIsNotEntered) {
  // Text shows unfilled positions as spaces and keeps the colon, while EditText shows them as _.
  EXPECT_EQ(time.Text(), "  :  ");
  EXPECT_EQ(time.EditText(), "__:__");
  Show();
  struct TCase {
    const char* what;
    std::function<void()> keys;
    const char* text;
    const char* editText;
    int beeps;
  } cases[] = {
      {"four digits", [&] { Type("1800"); }, "18:00", "18:00", 0},
      {"the colon typed along", [&] { Type("18:00"); }, "18:00", "18:00", 0},
      {"a space leaves the optional hour blank", [&] { Type(" 830"); }, " 8:30", "_8:30", 0},
      {"stepping over the first position",
       [&] {
         Key(VK_HOME);
         Key(VK_RIGHT);
         Type("830");
       },
       " 8:30", "_8:30", 0},
      {"a letter is refused", [&] { Type("1a8"); }, "18:  ", "18:__", 1},
      {"backspace steps over the colon",
       [&] {
         // After 183, the first backspace blanks the 3 and the second steps back over the colon
         // and blanks the 8, leaving only 1.
         Type("183");
         Key(VK_BACK);
         Key(VK_BACK);
       },
       "1 :  ", "1_:__", 0},
      {"delete blanks in place",
       [&] {
         // Delete at Home blanks the first digit in place; the other digits keep their positions.
         Type("1830");
         Key(VK_HOME);
         Key(VK_DELETE);
       },
       " 8:30", "_8:30", 0},
  };
  for (const TCase& c : cases) {
    time.SetText("");
    time.SetFocus();
    // Each case starts from empty text with everything selected, so typing starts at the first
    // position.
    time.SelectAll();
    int beeps = backend.Beeps();
    c.keys();
    EXPECT_EQ(time.Text(), c.text) << c.what;
    EXPECT_EQ(time.EditText(), c.editText) << c.what;
    // Only the refused a of 1a8 beeps; the 8 still goes into the second digit.
    EXPECT_EQ(backend.Beeps() - beeps, c.beeps) << c.what;
    // Every case counts as an edit by the user, even one that ends with blanks.
    EXPECT_TRUE(time.Modified()) << c.what;
  }
}

TEST_F(MaskEditTest, TextSetByTheProgramIsSpreadOverThePositions) {
  struct TCase {
    const char* set;
    const char* editText;
    const char* text;
  } cases[] = {
      {"18:00", "18:00", "18:00"},
      {" 8:30", "_8:30", " 8:30"},
      {"8:30", "_8:30", " 8:30"}, // shorter text is right-aligned
      {"", "__:__", "  :  "},
      // What the mask cannot show is shown blank and kept as it is.
      {"ab:cd", "__:__", "ab:cd"},
      {":", "__:__", ":"},
  };
  for (const TCase& c : cases) {
    // A shorter text fills from the right: 8:30 becomes _8:30.
    time.SetText(c.set);
    EXPECT_EQ(time.EditText(), c.editText) << c.set;
    EXPECT_EQ(time.Text(), c.text) << c.set;
    // Text set by the program is never marked modified, whatever the mask makes of it.
    EXPECT_FALSE(time.Modified()) << c.set;
  }
}

// Leaving after an incomplete entry is refused with the error shown and the focus kept;
// Escape brings back the text from before the entry.
TEST_F(MaskEditTest, IncompleteEntryKeepsTheFocusUntilEscapeRestoresTheText) {
  std::vector<std::string> errors;
  // The handler records each reported error message, so the test can compare them.
  app.OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
  time.SetText("18:00");
  Show();
  ASSERT_TRUE(time.Focused());
  // One typed digit leaves the time incomplete, so the following Tab is refused.
  Type("1");
  int beeps = backend.Beeps();
  Key(VK_TAB);
  EXPECT_TRUE(time.Focused());
  EXPECT_EQ(errors, std::vector<std::string>{TMaskEdit::kInvalidInput});
  EXPECT_EQ(backend.Beeps() - beeps, 1);

  // Escape restores the 18:00 from before the entry and clears Modified, after which Tab moves on
  // with no second error.
  Key(VK_ESCAPE);
  EXPECT_EQ(time.Text(), "18:00");
  EXPECT_FALSE(time.Modified());
  Key(VK_TAB);
  EXPECT_TRUE(next.Focused());
  EXPECT_EQ(errors.size(), 1u);
}

// ---- TCheckBox ----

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
         // The lowercase a matches the A accelerator of the check box's caption.
         AltChar('a');
       }},
      {"set by the program", [&] { check.SetChecked(!check.Checked()); }},
  };
  // Each way must toggle the state and raise OnClick exactly once, the change set by the program
  // included.
  for (const TCase& c : cases) {
    bool before = check.Checked();
    clicks = 0;
    c.act();
    EXPECT_NE(check.Checked(), before) << c.what;
    EXPECT_EQ(clicks, 1) << c.what;
  }
}

TEST_F(ControlsTest, CheckBoxShowsTheMarkOnlyWhenChecked) {
  TCheckBox check(&form);
  check.SetBounds(10, 10, 97, 17);
  Show();
  // BoxRect is in the check box's own coordinates, so it is moved by the control's 10,10; the
  // inner area then drops a 2-pixel frame.
  TRect box = check.BoxRect().Offset(10, 10);
  TRect inside{box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2};
  // Unchecked, every inner pixel is white with a sum of 765; checked, at least one is black.
  EXPECT_EQ(Darkest(inside), Brightness(clWhite));
  check.SetChecked(true);
  EXPECT_EQ(Darkest(inside), 0);
}

// ---- TBitBtn ----

class ButtonTest : public ControlsTest {
protected:
  ButtonTest() {
    edit.SetBounds(10, 10, 100, 21);
    ok.SetBounds(10, 40, 81, 26);
    ok.SetCaption("保存(&S)");
    ok.SetModalResult(mrOk);
    // Default and cancel let Enter and Escape in the edit reach these buttons without focusing
    // them.
    ok.SetDefault(true);
    cancel.SetBounds(100, 40, 81, 26);
    cancel.SetCaption("关闭");
    cancel.SetModalResult(mrCancel);
    cancel.SetCancel(true);
    ok.OnClick = [this](TObject*) { clicked.push_back("ok"); };
    cancel.OnClick = [this](TObject*) { clicked.push_back("cancel"); };
  }
  TEdit edit{&form};
  TBitBtn ok{&form}, cancel{&form};
  std::vector<std::string> clicked;
};

TEST_F(ButtonTest, KeysClickTheDefaultCancelOrFocusedButtonAndSetTheModalResult) {
  Show();
  struct TCase {
    const char* what;
    std::function<void()> act;
    const char* button;
    int result;
  } cases[] = {
      {"Enter in an edit",
       [&] {
         edit.SetFocus();
         Key(VK_RETURN);
       },
       "ok", mrOk},
      {"Escape in an edit",
       [&] {
         edit.SetFocus();
         Key(VK_ESCAPE);
       },
       "cancel", mrCancel},
      {"Enter on a focused button",
       [&] {
         cancel.SetFocus();
         Key(VK_RETURN);
       },
       "cancel", mrCancel},
      {"Space on a focused button",
       [&] {
         ok.SetFocus();
         Key(VK_SPACE);
       },
       "ok", mrOk},
      {"accelerator",
       [&] {
         edit.SetFocus();
         AltChar('s');
       },
       "ok", mrOk},
      {"click", [&] { Click(cancel, 10, 10); }, "cancel", mrCancel},
  };
  for (const TCase& c : cases) {
    // The form's modal result is reset before each case, so each check sees only that case's
    // button.
    form.SetModalResult(mrNone);
    clicked.clear();
    c.act();
    EXPECT_EQ(clicked, std::vector<std::string>{c.button}) << c.what;
    EXPECT_EQ(form.ModalResult(), c.result) << c.what;
  }
}

TEST_F(ButtonTest, EnterEndsAModalFormWithTheDefaultButtonsResult) {
  form.SetBounds(0, 0, 200, 80);
  // The idle hook feeds input while ShowModal runs: the text goes to the edit, and Enter presses
  // the default button, whose mrOk ends the modal form.
  backend.OnIdle([&] {
    backend.Type("abc");
    backend.Key(VK_RETURN);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(edit.Text(), "abc");
}

// The glyph leaves out its bottom-left colour, and a pushed button moves its face down-right.
TEST_F(ButtonTest, GlyphIsTransparentAndShiftsWhilePushed) {
  // A fuchsia glyph with an 8x8 red square at 6..13; its bottom-left pixel is fuchsia, so no
  // fuchsia may appear anywhere on the button.
  TBitmap glyph = Filled(20, 20, clFuchsia);
  for (int y = 6; y < 14; ++y)
    for (int x = 6; x < 14; ++x) glyph.SetPixel(x, y, clRed);
  ok.SetGlyph(glyph);
  Show();
  TRect area = OnForm(ok);
  const TBitmap& shot = form.Snapshot();
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) ASSERT_NE(shot.Pixel(x, y), clFuchsia) << x << "," << y;

  auto redInk = [&] {
    const TBitmap& s = form.Snapshot();
    TRect ink;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (s.Pixel(x, y) == clRed) ink = ink.Union(Bounds(x, y, 1, 1));
    return ink;
  };
  TRect up = redInk();
  // The square must show whole, 8 wide, before the push is tested.
  ASSERT_EQ(up.Width(), 8);
  // Pressing without releasing holds the button down, and the face with the square moves by 1,1
  // until the release.
  backend.MoveTo(ok, 5, 5);
  backend.Press();
  app.ProcessMessages();
  EXPECT_EQ(redInk(), up.Offset(1, 1));
  backend.Release();
  app.ProcessMessages();
  EXPECT_EQ(redInk(), up);
}

// ---- TPageControl ----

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
  // The sheets are children of the page control and each edit a child of its sheet, so showing a
  // sheet shows its edit.
  TTabSheet common{&pages}, custom{&pages};
  TEdit homepage{&common}, vendor{&custom};
  int changes = 0;

  void ClickTab(int index) {
    TRect tab = pages.TabRect(index);
    // Clicks the centre of the tab's rect; integer division rounds down.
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
  // From the last field the focus wraps back to the page control, skipping the hidden page's edit.
  EXPECT_TRUE(pages.Focused());
}

TEST_F(PagesTest, ArrowKeysSwitchPagesAndOnChangingMayRefuse) {
  Show();
  pages.SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(pages.ActivePage(), &custom);
  Key(VK_RIGHT); // there is no third page
  EXPECT_EQ(pages.ActivePage(), &custom);
  // Only the one real switch was counted.
  EXPECT_EQ(changes, 1);

  // With allow set to false both the arrow key and the tab click are refused, and OnChange is not
  // raised.
  pages.OnChanging = [](TObject*, bool& allow) { allow = false; };
  Key(VK_LEFT);
  ClickTab(0);
  EXPECT_EQ(pages.ActivePage(), &custom);
  EXPECT_EQ(changes, 1);

  // The program's own switch asks and tells nobody.
  pages.SetActivePageIndex(0);
  EXPECT_EQ(pages.ActivePage(), &common);
  EXPECT_TRUE(homepage.Showing());
  // The switch happens even with OnChanging still refusing, and OnChange stays at 1.
  EXPECT_EQ(changes, 1);
}

// ---- TMemo ----

TEST_F(ControlsTest, MemoHoldsLinesAndTakesTypingUnlessReadOnly) {
  TMemo memo(&form);
  // Lines are joined with \n, so the empty line gives two newlines in a row.
  memo.SetLines({"操作提示信息!", "", "third"});
  EXPECT_EQ(memo.Text(), "操作提示信息!\n\nthird");
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"操作提示信息!", "", "third"}));
  Show();
  memo.SetFocus();
  // Read-only takes neither the typed x nor the Enter, and the text stays unmodified.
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
  // The lines are now ab and c; Up, Home and Delete remove the a at the start of the first line.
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
  // The paper colour is sampled near the top-right corner, taken as the memo's background.
  const TColor paper = At(box.Right - 5, box.Top + 5);
  const auto inkOfLine = [&](int line) {
    return Ink(Bounds(box.Left + 3, box.Top + 3 + line * 13 + 2, box.Width() - 6, 9), paper);
  };
  EXPECT_FALSE(inkOfLine(0).IsEmpty());
  EXPECT_FALSE(inkOfLine(1).IsEmpty());
  // The empty third line leaves its band blank, and the fourth line must still show ink within the
  // memo's height.
  EXPECT_TRUE(inkOfLine(2).IsEmpty());
  EXPECT_FALSE(inkOfLine(3).IsEmpty());
}

} // namespace
