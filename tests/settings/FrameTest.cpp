// The picture frame: its layout for any size of the form inside it, the title pictures, moving
// by the caption, the size limits, and its minimise, maximise and close pictures.
#include "SettingsFixture.h"

#include <optional>

#include "platform/ui/TPanel.h"
#include "settings/TNeoForm.h"

namespace {

// A form of the frame's with nothing but a client panel: what a derived form needs to write.
class TFramedForm : public TNeoForm {
public:
  // Caption, border icons and client size are all set before EndLoading and DoCreate, so the form
  // finishes its creation with these values in place; the client panel is then aligned to fill
  // whatever area the frame leaves it.
  TFramedForm(TBorderIcons icons, int width, int height) : TNeoForm(nullptr), Client(this) {
    SetCaption("框架");
    SetBorderIcons(icons);
    SetClientWidth(width);
    SetClientHeight(height);
    Client.SetAlign(alClient);
    EndLoading();
    DoCreate();
  }
  // Owned by the form through the this given in the initialiser list; the tests read its bounds to
  // see the space the frame leaves for a derived form's content.
  TPanel Client;
};

class FrameTest : public SettingsTest {
protected:
  // Shows the new form and lets the message loop run, so layout and activation have taken effect
  // before the caller reads any bounds; width and height are passed on as the client size, 400 by
  // 300 unless given.
  std::unique_ptr<TFramedForm> Framed(TBorderIcons icons, int width = 400, int height = 300) {
    auto framed = std::make_unique<TFramedForm>(icons, width, height);
    framed->Show();
    app.ProcessMessages();
    return framed;
  }

  // The window's place after a press on the control, a drag of (dx, dy) and the release.
  TPoint Drag(TControl& control, int x, int y, int dx, int dy, TMouseButton button = TMouseButton::mbLeft) {
    // The press is made at (x, y) in the control's own coordinates, then that point is turned into
    // form coordinates so the move can be given relative to the window: with a drag of (30, -20)
    // the mouse goes 30 to the right of and 20 above the pressed point. Messages are processed
    // after the press, the move and the release each, so the form handles them in that order.
    TForm& window = *control.ParentForm();
    backend.MoveTo(control, x, y);
    backend.Press(button);
    app.ProcessMessages();
    const TPoint pressed = control.ClientToForm({x, y});
    backend.MoveTo(window, pressed.X + dx, pressed.Y + dy);
    app.ProcessMessages();
    backend.Release(button);
    app.ProcessMessages();
    return {window.Left(), window.Top()};
  }
};

TRect Place(const TControl& c) { return c.BoundsRect(); }

} // namespace

TEST_F(FrameTest, TheSettingsFormsFrameIsLaidOutForItsWidthAndShowsOnlyItsOwnIcons) {
  Settings("IdleMinutes=5\r\n");
  Start();
  // The settings form is 602 by 444, and these follow the rules the derived-form test checks:
  // caption width 427 = 602 - 175, right title piece at 508 = 602 - 94, close at 581 = 602 - 21,
  // and the panel's 579 = 602 - 23 by 392 = 444 - 52.
  EXPECT_EQ(Place(form->CaptionLabel), Bounds(82, 11, 427, 31));
  EXPECT_EQ(form->TopRightImage.Left(), 508);
  EXPECT_EQ(form->TopCenterImage.Left(), 81);
  EXPECT_EQ(form->MinImage.Left(), 547);
  EXPECT_EQ(form->MaxImage.Left(), 564);
  EXPECT_EQ(form->RestoreImage.Left(), 564);
  EXPECT_EQ(form->CloseImage.Left(), 581);
  EXPECT_EQ(form->BottomRightImage.Left(), 590);
  EXPECT_EQ(Place(form->Panel1), Bounds(10, 40, 579, 392));
  // The settings form shows minimise but not maximise, so neither the maximise picture nor the
  // restore picture that replaces it appears.
  EXPECT_TRUE(form->MinImage.Visible());
  EXPECT_TRUE(form->CloseImage.Visible());
  EXPECT_FALSE(form->MaxImage.Visible());
  EXPECT_FALSE(form->RestoreImage.Visible());
  EXPECT_EQ(form->CaptionText(), "Quillo触摸浏览器助手");
  EXPECT_EQ(form->Color(), TColor(0xCFCFCF));
  EXPECT_EQ((std::vector<std::string>{form->MinImage.Hint(), form->CloseImage.Hint()}),
            (std::vector<std::string>{"最小化", "关闭"}));
  // Centred on the screen.
  EXPECT_EQ(Place(*form), Bounds((kScreenWidth - 602) / 2, (kScreenHeight - 444) / 2, 602, 444));

  // The caption is white on the blue title, inside its label.
  const TBitmap& shot = form->Snapshot();
  // Counts near-white pixels, each channel above 220, over the label's columns 82 to 508 and rows
  // 11 to 39, stopping at the client panel's top at 40; more than 20 of them is taken as drawn
  // caption text.
  int white = 0;
  for (int y = 11; y < 40; ++y)
    for (int x = 82; x < 82 + 427; ++x) {
      const TColor c = shot.Pixel(x, y);
      white += GetRValue(c) > 220 && GetGValue(c) > 220 && GetBValue(c) > 220;
    }
  EXPECT_GT(white, 20);
  // Point (200, 30) lies in the title inside the caption label; its blue channel must exceed red
  // by more than 40, and a failure prints the colour in hex.
  const TColor title = shot.Pixel(200, 30);
  EXPECT_GT(GetBValue(title), GetRValue(title) + 40) << std::hex << title;

  // Without maximise among the icons a double click on the caption changes nothing.
  const TRect before = Place(*form);
  backend.Click(form->CaptionLabel, 20, 5);
  backend.Click(form->CaptionLabel, 20, 5);
  app.ProcessMessages();
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(Place(*form), before);
}

// The derived form names no size of the frame: its client panel fills what the frame leaves,
// whatever size the form has.
TEST_F(FrameTest, TheClientPanelFillsWhatTheFrameLeaves) {
  // Includes 602 by 444, the settings form's own size, and 200 by 60, the smallest size the limits
  // test accepts.
  struct TCase {
    int width, height;
  } cases[] = {{400, 300}, {602, 444}, {200, 60}};
  for (const TCase& c : cases) {
    auto framed = Framed(biSystemMenu, c.width, c.height);
    // For 400 by 300 the client panel sits at (10, 40) and is 377 by 248: 10 pixels of frame on
    // the left and 13 on the right, the 40-pixel top panel above and the 12-pixel bottom panel
    // below. At 200 by 60 it is 177 by 8, close is at 179 and the caption is 25 wide.
    EXPECT_EQ(Place(framed->Client), Bounds(10, 40, c.width - 23, c.height - 52)) << c.width;
    EXPECT_EQ(Place(framed->TopPanel), Bounds(0, 0, c.width, 40)) << c.width;
    EXPECT_EQ(Place(framed->BottomPanel), Bounds(0, c.height - 12, c.width, 12)) << c.width;
    EXPECT_EQ(framed->CloseImage.Left(), c.width - 21) << c.width;
    EXPECT_EQ(framed->CaptionLabel.Width(), c.width - 175) << c.width;
  }
}

TEST_F(FrameTest, TitlePicturesAreCopiedAtActivationAndStayWhenAnotherWindowIsActive) {
  // Built on the stack and not yet shown, so the title pieces are checked before any activation
  // has happened.
  TFramedForm framed(biSystemMenu, 400, 300);
  for (TImage* piece : {&framed.TopLeftImage, &framed.TopCenterImage, &framed.TopRightImage})
    EXPECT_TRUE(piece->Picture().Empty()) << piece->Name();

  framed.Show();
  app.ProcessMessages();
  // Activation loads the three title pictures; the middle one is 1024 wide, more than this whole
  // form.
  ASSERT_TRUE(framed.Active());
  EXPECT_EQ(framed.TopLeftImage.Picture().Width(), 81);
  EXPECT_EQ(framed.TopCenterImage.Picture().Width(), 1024);
  EXPECT_EQ(framed.TopRightImage.Picture().Width(), 94);
  EXPECT_EQ(framed.TopRightImage.Left(), 400 - 94) << "the right piece keeps to the right edge";

  // A second window shown takes the activation away; the pictures loaded at the framed form's
  // activation must stay in place.
  TForm other(nullptr);
  other.SetBounds(0, 0, 100, 100);
  other.Show();
  app.ProcessMessages();
  ASSERT_FALSE(framed.Active());
  for (TImage* piece : {&framed.TopLeftImage, &framed.TopCenterImage, &framed.TopRightImage})
    EXPECT_FALSE(piece->Picture().Empty()) << piece->Name();
}

TEST_F(FrameTest, OnlyTheCaptionMovesTheWindowWithAnyButton) {
  auto framed = Framed(biSystemMenu | biMinimize);
  const TPoint start{framed->Left(), framed->Top()};
  struct TCase {
    const char* what;
    TControl* control;
    int x, y;
    TMouseButton button;
    bool moves;
  } cases[] = {
      {"caption, left button", &framed->CaptionLabel, 10, 5, TMouseButton::mbLeft, true},
      {"caption, right button", &framed->CaptionLabel, 100, 20, TMouseButton::mbRight, true},
      {"top strip of the title", &framed->TopImage, 200, 3, TMouseButton::mbLeft, false},
      {"title picture beside the caption", &framed->TopCenterImage, 150, 8, TMouseButton::mbLeft, false},
      {"left title piece", &framed->TopLeftImage, 60, 30, TMouseButton::mbLeft, false},
      {"right title piece", &framed->TopRightImage, 80, 30, TMouseButton::mbLeft, false},
      {"left edge", &framed->LeftImage, 5, 100, TMouseButton::mbLeft, false},
      {"right edge", &framed->RightImage, 5, 100, TMouseButton::mbLeft, false},
      {"bottom bar", &framed->BottomCenterImage, 50, 5, TMouseButton::mbLeft, false},
  };
  for (const TCase& c : cases) {
    framed->SetBounds(start.X, start.Y, 400, 300);
    // The pressed point must hit the control itself and not another control on top of it, or a
    // case that expects no move could pass for the wrong reason.
    ASSERT_EQ(framed->ControlAtPos(c.control->ClientToForm({c.x, c.y})), c.control) << c.what;
    const TPoint moved = Drag(*c.control, c.x, c.y, 30, -20, c.button);
    const TPoint expected = c.moves ? TPoint{start.X + 30, start.Y - 20} : start;
    EXPECT_EQ(moved, expected) << c.what;
    EXPECT_EQ(Place(*framed).Width(), 400) << c.what;
    EXPECT_EQ(Place(*framed).Height(), 300) << c.what;
    EXPECT_FALSE(framed->Moving) << c.what;
  }
}

TEST_F(FrameTest, ProposedSizesUnderTheMinimumAreRefusedAndLargerOnesCutToTheWorkArea) {
  // The work area is 740 high, below the 768-pixel screen, so the height cap comes from the work
  // area and not the screen.
  backend.SetWorkArea({0, 0, 1024, 740});
  auto framed = Framed(biSystemMenu);
  struct TCase {
    int width, height;
    int keptWidth, keptHeight;
  } cases[] = {
      {150, 300, 400, 300}, {300, 59, 400, 300},    {199, 59, 400, 300},
      {200, 60, 200, 60},   {1200, 300, 1024, 300}, {500, 900, 500, 740},
  };
  for (const TCase& c : cases) {
    // Reset to 400 by 300 first, so a refused size shows as exactly those numbers. A refusal keeps
    // both dimensions: 300 by 59 keeps width 400 although 300 alone would pass. 200 by 60 is
    // accepted as the minimum itself, while 1200 is cut to 1024 and 900 to 740.
    framed->SetBounds(10, 10, 400, 300);
    framed->SetBounds(10, 10, c.width, c.height);
    EXPECT_EQ(framed->Width(), c.keptWidth) << c.width << "x" << c.height;
    EXPECT_EQ(framed->Height(), c.keptHeight) << c.width << "x" << c.height;
  }
}

TEST_F(FrameTest, MinimisingTheMainWindowMinimisesTheProgramAndRestoringBringsItBack) {
  Settings("IdleMinutes=5\r\n");
  Start();
  // Focus is put on a field first, so that after the restore the test can check it returns to that
  // same field.
  form->edtIdleMin.SetFocus();
  Click(form->MinImage);
  app.ProcessMessages();
  EXPECT_TRUE(backend.AppMinimized());
  EXPECT_TRUE(backend.WindowOf(*form)->Minimized());
  EXPECT_EQ(form->WindowState(), wsMinimized);
  EXPECT_FALSE(form->Active());

  backend.WindowOf(*form)->Restore();
  app.ProcessMessages();
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_TRUE(form->Active());
  EXPECT_TRUE(form->edtIdleMin.Focused());
  EXPECT_EQ(form->Width(), 602);
}

TEST_F(FrameTest, MaximiseAndRestoreSwapTheirPicturesAndAMaximisedWindowDoesNotMove) {
  auto framed = Framed(biSystemMenu | biMinimize | biMaximize);
  ASSERT_TRUE(framed->MaxImage.Visible());
  ASSERT_FALSE(framed->RestoreImage.Visible());
  Click(framed->MaxImage);
  app.ProcessMessages();
  EXPECT_EQ(framed->WindowState(), wsMaximized);
  EXPECT_FALSE(framed->MaxImage.Visible());
  EXPECT_TRUE(framed->RestoreImage.Visible());
  // Taken while maximised; dragging the caption by (40, 40) must leave the window here.
  const TPoint maximised{framed->Left(), framed->Top()};
  EXPECT_EQ(Drag(framed->CaptionLabel, 10, 5, 40, 40), maximised);

  Click(framed->RestoreImage);
  app.ProcessMessages();
  EXPECT_EQ(framed->WindowState(), wsNormal);
  EXPECT_TRUE(framed->MaxImage.Visible());
  EXPECT_FALSE(framed->RestoreImage.Visible());

  // A double click on the caption maximises, a second one restores.
  for (TWindowState expected : {wsMaximized, wsNormal}) {
    backend.Click(framed->CaptionLabel, 20, 5);
    backend.Click(framed->CaptionLabel, 20, 5);
    app.ProcessMessages();
    EXPECT_EQ(framed->WindowState(), expected);
  }
}

TEST_F(FrameTest, ADoubleClickOnTheControlBoxClosesThroughTheCloseQuery) {
  Settings("IdleMinutes=5\r\n");
  Start();
  Click(form->ControlBoxImage);
  app.ProcessMessages();
  EXPECT_FALSE(Closed()) << "a single click does nothing";
  // An edit in the idle-minutes field marks the form changed, so the close from the double click
  // goes through the question box, answered No, and the form closes with that question logged
  // once.
  Touch(form->edtIdleMin);
  Type("7");
  Act(
      [&] {
        Click(form->ControlBoxImage);
        Click(form->ControlBoxImage);
      },
      {Answer(mrNo)});
  EXPECT_EQ(boxes, std::vector<std::string>{"相关设置已被更改过,是否要保存? | Quillo触摸浏览器助手"});
  EXPECT_TRUE(Closed());
}
