// The one-line edit: typing, selection, its length limit and the password box.
#include "tests/ui/ControlsFixture.h"

#include "platform/ui/TEdit.h"

namespace {

TEST_F(ControlsTest, EditTypesAtTheCaretAndDeletesWholeCharacters) {
  TEdit edit(&form);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  Show();
  // The only control takes the focus when the form shows, so typing needs no SetFocus.
  ASSERT_TRUE(edit.Focused());

  Type("abc");
  Key(VK_LEFT);
  // Left then Back deletes the 'b', leaving the caret between a and c, which is where 中 goes.
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ac");
  Type("中");
  EXPECT_EQ(edit.Text(), "a中c");
  Key(VK_END);
  Key(VK_LEFT);
  // From the end, Left steps over c, and Back removes the whole multi-byte 中, not just one of its
  // bytes.
  Key(VK_BACK);
  EXPECT_EQ(edit.Text(), "ac");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(edit.Text(), "c");
  // The seven changes are three typed letters, Back, 中, Back and Delete.
  EXPECT_EQ(changes, 7);
  EXPECT_TRUE(edit.Modified());

  // Text set by the program is no edit of the user's.
  edit.SetText("http://example.com");
  EXPECT_FALSE(edit.Modified());
  // SetText still raises OnChange, which takes the count to 8.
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
  Type("25");
  EXPECT_EQ(second.Text(), "25");
}

TEST_F(ControlsTest, EditKeepsToMaxLengthInBytesAndReadOnlyTakesNothing) {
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
  // Each case builds a fresh edit. MaxLength counts bytes, so with a limit of 4, after "ab" the
  // three-byte 中 would make 5 and is refused with one beep, while 'c' still fits.
  for (const TCase& c : cases) {
    TEdit edit(&form);
    edit.SetMaxLength(c.maxLength);
    edit.SetReadOnly(c.readOnly);
    Show();
    edit.SetFocus();
    // Beeps are counted from here, so those from earlier cases do not count.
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
  plain.SetText("***");
  TEdit other(&form);
  other.SetBounds(10, 80, 120, 21);
  Show();
  // Focus moves to a third edit, so neither of the two compared edits holds it.
  other.SetFocus();
  app.ProcessMessages();

  const TBitmap& shot = form.Snapshot();
  int differing = 0, ink = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 120; ++x) {
      // Matching the plain edit that shows "***" pixel for pixel proves three marks for three
      // characters. The ink count, kept off the 2-pixel border, proves that something is drawn at
      // all.
      differing += shot.Pixel(10 + x, 10 + y) != shot.Pixel(10 + x, 40 + y);
      ink += x >= 2 && y >= 2 && x < 118 && y < 19 && shot.Pixel(10 + x, 10 + y) != clWhite;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(ink, 0);

  backend.SetClipboardText("before");
  password.SetFocus();
  // Select all and copy in the password box must leave the clipboard as it was.
  Key('A', ssCtrl);
  Key('C', ssCtrl);
  EXPECT_EQ(backend.ClipboardText(), "before");
  // The plain edit's copy, pasted into other, shows that copy and paste work, so the unchanged
  // clipboard above is due to the password box.
  plain.SetFocus();
  Key('A', ssCtrl);
  Key('C', ssCtrl);
  other.SetFocus();
  Key('V', ssCtrl);
  EXPECT_EQ(other.Text(), "***");
}

} // namespace
