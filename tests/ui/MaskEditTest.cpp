// The masked edit as the time field uses it: fixed characters, blanks and incomplete entries.
#include "tests/ui/ControlsFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/TEdit.h"
#include "platform/ui/TMaskEdit.h"

namespace {

class MaskEditTest : public ControlsTest {
protected:
  MaskEditTest() {
    // The first position takes a digit or a blank, the other three need digits, and the colon is
    // fixed. Blanks show as spaces in Text and as "_" in EditText.
    time.SetEditMask("!90:00;1;_");
    next.SetTop(40);
  }
  TMaskEdit time{&form};
  TEdit next{&form};
};

TEST_F(MaskEditTest, TimeEntryKeepsTheColonAndBlanksWhatIsNotEntered) {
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
         // Home then Right steps past the optional first position, leaving it blank.
         Key(VK_HOME);
         Key(VK_RIGHT);
         Type("830");
       },
       " 8:30", "_8:30", 0},
      {"a letter is refused", [&] { Type("1a8"); }, "18:  ", "18:__", 1},
      {"backspace steps over the colon",
       [&] {
         Type("183");
         // After "183" the field holds "18:3_". The first Backspace blanks the 3, and the second
         // skips the colon and blanks the 8, giving "1_:__".
         Key(VK_BACK);
         Key(VK_BACK);
       },
       "1 :  ", "1_:__", 0},
      {"delete blanks in place",
       [&] {
         // "1830" fills "18:30". Delete at Home blanks the first position without shifting the
         // rest, giving "_8:30".
         Type("1830");
         Key(VK_HOME);
         Key(VK_DELETE);
       },
       " 8:30", "_8:30", 0},
  };
  // Each case starts from an empty field with everything selected, so typing fills from the first
  // position. The beep count is taken relative to this point.
  for (const TCase& c : cases) {
    time.SetText("");
    time.SetFocus();
    time.SelectAll();
    int beeps = backend.Beeps();
    c.keys();
    EXPECT_EQ(time.Text(), c.text) << c.what;
    EXPECT_EQ(time.EditText(), c.editText) << c.what;
    EXPECT_EQ(backend.Beeps() - beeps, c.beeps) << c.what;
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
    // Text set by the program leaves Modified false. Text the mask cannot show is kept unchanged
    // in Text while EditText shows blanks.
    time.SetText(c.set);
    EXPECT_EQ(time.EditText(), c.editText) << c.set;
    EXPECT_EQ(time.Text(), c.text) << c.set;
    EXPECT_FALSE(time.Modified()) << c.set;
  }
}

// Leaving after an incomplete entry is refused with the error shown and the focus kept;
// Escape brings back the text from before the entry.
TEST_F(MaskEditTest, IncompleteEntryKeepsTheFocusUntilEscapeRestoresTheText) {
  std::vector<std::string> errors;
  app.OnException = [&](TObject*, const std::exception& e) { errors.push_back(e.what()); };
  time.SetText("18:00");
  Show();
  ASSERT_TRUE(time.Focused());
  // One digit leaves the entry incomplete. Tab then reports TMaskEdit::kInvalidInput through
  // OnException, beeps once and keeps the focus.
  Type("1");
  int beeps = backend.Beeps();
  Key(VK_TAB);
  EXPECT_TRUE(time.Focused());
  EXPECT_EQ(errors, std::vector<std::string>{TMaskEdit::kInvalidInput});
  EXPECT_EQ(backend.Beeps() - beeps, 1);

  // Escape restores the text from before the entry and clears Modified. The next Tab then moves on
  // without a further error.
  Key(VK_ESCAPE);
  EXPECT_EQ(time.Text(), "18:00");
  EXPECT_FALSE(time.Modified());
  Key(VK_TAB);
  EXPECT_TRUE(next.Focused());
  EXPECT_EQ(errors.size(), 1u);
}

} // namespace
