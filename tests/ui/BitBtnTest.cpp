// The picture button: the keys that click it, the modal result it sets and its glyph.
#include "tests/ui/ControlsFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/TBitBtn.h"
#include "platform/ui/TEdit.h"

namespace {

// Ok is the default button, with &S as its accelerator, and cancel is the cancel button. Each
// click appends the button's name to clicked, so a test sees which button was clicked and how many
// times.
class ButtonTest : public ControlsTest {
protected:
  ButtonTest() {
    edit.SetBounds(10, 10, 100, 21);
    ok.SetBounds(10, 40, 81, 26);
    ok.SetCaption("保存(&S)");
    ok.SetModalResult(mrOk);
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
  // Each case starts from mrNone and an empty list, so a result or click left over from the
  // previous case cannot pass for this one.
  for (const TCase& c : cases) {
    form.SetModalResult(mrNone);
    clicked.clear();
    c.act();
    // Exactly one name is expected, so a key that reached both buttons, or one button twice,
    // fails.
    EXPECT_EQ(clicked, std::vector<std::string>{c.button}) << c.what;
    EXPECT_EQ(form.ModalResult(), c.result) << c.what;
  }
}

TEST_F(ButtonTest, EnterEndsAModalFormWithTheDefaultButtonsResult) {
  form.SetBounds(0, 0, 200, 80);
  // ShowModal runs its own loop, so the keys are sent from the idle hook once that loop is
  // running. The typed text must stay in the edit while Enter still reaches the default button.
  backend.OnIdle([&] {
    backend.Type("abc");
    backend.Key(VK_RETURN);
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(edit.Text(), "abc");
}

// The glyph leaves out its bottom-left colour, and a pushed button moves its face down-right.
TEST_F(ButtonTest, GlyphIsTransparentAndShiftsWhilePushed) {
  // Fuchsia fills the glyph, so its bottom-left pixel makes fuchsia the transparent colour, and
  // only the red 8x8 square should show.
  TBitmap glyph = Filled(20, 20, clFuchsia);
  for (int y = 6; y < 14; ++y)
    for (int x = 6; x < 14; ++x) glyph.SetPixel(x, y, clRed);
  ok.SetGlyph(glyph);
  Show();
  TRect area = OnForm(ok);
  const TBitmap& shot = form.Snapshot();
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) ASSERT_NE(shot.Pixel(x, y), clFuchsia) << x << "," << y;

  // Takes a fresh snapshot on each call and returns the bounding box of the red pixels inside the
  // button.
  auto redInk = [&] {
    const TBitmap& s = form.Snapshot();
    TRect ink;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (s.Pixel(x, y) == clRed) ink = ink.Union(Bounds(x, y, 1, 1));
    return ink;
  };
  TRect up = redInk();
  ASSERT_EQ(up.Width(), 8);
  // Pressing without releasing keeps the button pushed, so the square must sit one pixel right and
  // one down; releasing must put it back.
  backend.MoveTo(ok, 5, 5);
  backend.Press();
  app.ProcessMessages();
  EXPECT_EQ(redInk(), up.Offset(1, 1));
  backend.Release();
  app.ProcessMessages();
  EXPECT_EQ(redInk(), up);
}

} // namespace
