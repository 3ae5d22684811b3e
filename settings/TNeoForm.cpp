/*
 * Builds and runs the picture frame of a borderless form. The constructor places and fills each
 * frame picture from the kParts table and wires the caption and button handlers, then leaves the
 * form loading for the derived constructor. Loaded copies the derived form's caption and border
 * icons into the frame and lays out both bars once; after that, the two resize handlers keep the
 * right-hand pieces pinned to the bars' edges. Dragging the caption moves the window by the
 * pointer's screen position. WndProc swaps the maximise and restore pictures on size changes and
 * refills the title pictures on each activation, and FormCanResize bounds every new size.
 */
#include "settings/TNeoForm.h"

#include <functional>
#include <string>

#include "artwork/Artwork.h"
#include "platform/ui/TApplication.h"

namespace {

// The frame's pictures. Those without a picture name are empty: the three title pieces until
// the first activation, and the control box and the top strip, which only take the pointer.
struct TFramePart {
  // A pointer to member, so one table can describe every part; the constructor reaches the image
  // through this->*image.
  TImage TNeoForm::*image;
  const char* name;
  // When true, Place loads the artwork named "NeoForm." plus the name; TopLeftImage,
  // TopCenterImage and TopRightImage get their pictures later from CopyTitlePictures.
  bool picture;
  int left, top, width, height;
  TAlign align;
  TAnchors anchors;
  bool autoSize, visible;
};

// Every row uses this anchoring except BottomCenterImage, which adds akRight so it follows the
// bottom bar's right edge as well as its left.
constexpr TAnchors kTopLeft = akLeft | akTop;

// RestoreImage shares MaxImage's rectangle at 501, 4 and starts hidden, so only one of the two
// shows. The three GetF rows sit on the form itself, hidden, while the other title pieces belong
// to TopPanel.
constexpr TFramePart kParts[] = {
    {&TNeoForm::LeftImage, "LeftImage", true, 0, 0, 10, 800, alLeft, kTopLeft, false, true},
    {&TNeoForm::RightImage, "RightImage", true, 526, 0, 13, 800, alRight, kTopLeft, true, true},
    {&TNeoForm::GetFTopLeftImage, "GetFTopLeftImage", true, 79, 185, 81, 40, alNone, kTopLeft, false, false},
    {&TNeoForm::GetFTopCenterImage, "GetFTopCenterImage", true, 160, 185, 211, 40, alNone, kTopLeft, false, false},
    {&TNeoForm::GetFTopRightImage, "GetFTopRightImage", true, 371, 185, 94, 40, alNone, kTopLeft, false, false},
    {&TNeoForm::TopCenterImage, "TopCenterImage", false, 80, 0, 1024, 40, alNone, kTopLeft, false, true},
    {&TNeoForm::TopRightImage, "TopRightImage", false, 442, 0, 94, 40, alNone, kTopLeft, true, true},
    {&TNeoForm::TopLeftImage, "TopLeftImage", false, 0, 0, 81, 40, alNone, kTopLeft, true, true},
    {&TNeoForm::ControlBoxImage, "ControlBoxImage", false, 4, 5, 37, 21, alNone, kTopLeft, false, true},
    {&TNeoForm::TopImage, "TopImage", false, 0, 0, 536, 6, alTop, kTopLeft, false, true},
    {&TNeoForm::MinImage, "MinImage", true, 484, 4, 17, 19, alNone, kTopLeft, false, true},
    {&TNeoForm::RestoreImage, "RestoreImage", true, 501, 4, 17, 19, alNone, kTopLeft, false, false},
    {&TNeoForm::MaxImage, "MaxImage", true, 501, 4, 17, 19, alNone, kTopLeft, false, true},
    {&TNeoForm::CloseImage, "CloseImage", true, 518, 4, 17, 19, alNone, kTopLeft, false, true},
    {&TNeoForm::BottomLeftImage, "BottomLeftImage", true, 0, 0, 10, 12, alNone, kTopLeft, false, true},
    {&TNeoForm::BottomCenterImage, "BottomCenterImage", true, 8, 0, 1024, 12, alNone, kTopLeft | akRight, true, true},
    {&TNeoForm::BottomRightImage, "BottomRightImage", true, 524, 0, 12, 12, alRight, kTopLeft, false, true},
};

// The pictures at the window's edges show the normal pointer: the frame is not sized by them.
constexpr TImage TNeoForm::*kEdges[] = {&TNeoForm::TopImage,         &TNeoForm::LeftImage,
                                        &TNeoForm::BottomLeftImage,  &TNeoForm::BottomCenterImage,
                                        &TNeoForm::BottomRightImage, &TNeoForm::RightImage};

// FormCanResize refuses any size below these; it does not raise it to the minimum.
constexpr int kMinWidth = 200, kMinHeight = 60;

void Place(TImage& image, const TFramePart& part) {
  image.SetName(part.name);
  image.SetBounds(part.left, part.top, part.width, part.height);
  image.SetAutoSize(part.autoSize);
  image.SetAnchors(part.anchors);
  image.SetVisible(part.visible);
  // The artwork key joins the prefix and the part name, e.g. "NeoForm.LeftImage"; Artwork::Get
  // throws std::out_of_range for a name it does not know.
  if (part.picture) image.SetPicture(Artwork::Get(std::string("NeoForm.") + part.name));
  image.SetAlign(part.align);
}

// Each bar starts at the frame's design width of 536 at the given top; its alTop or alBottom
// alignment then keeps it at that edge of the form.
void Bar(TPanel& panel, const char* name, int top, int height, TAlign align, TNotifyEvent onResize) {
  panel.SetName(name);
  panel.SetBounds(0, top, 536, height);
  panel.SetBevelOuter(bvNone);
  panel.SetAlign(align);
  panel.OnResize = std::move(onResize);
}

} // namespace

// Members are initialised in their declaration order, and TopPanel and BottomPanel are declared
// before the images they own, so each panel is built before its children take it as owner.
TNeoForm::TNeoForm(TComponent* owner)
    : TForm(owner), LeftImage(this), RightImage(this), GetFTopLeftImage(this), GetFTopCenterImage(this),
      GetFTopRightImage(this), TopPanel(this), TopCenterImage(&TopPanel), CaptionLabel(&TopPanel),
      TopRightImage(&TopPanel), TopLeftImage(&TopPanel), ControlBoxImage(&TopPanel), TopImage(&TopPanel),
      MinImage(&TopPanel), RestoreImage(&TopPanel), MaxImage(&TopPanel), CloseImage(&TopPanel), BottomPanel(this),
      BottomLeftImage(&BottomPanel), BottomCenterImage(&BottomPanel), BottomRightImage(&BottomPanel) {
  BeginLoading();
  SetName("NeoForm");
  SetBorderStyle(bsNone);
  Font().SetName("宋体");
  Font().SetHeight(-12);
  // Keeps the current position and sets the design size: BottomPanel's top of 341 is this height
  // 353 minus its own height 12.
  SetBounds(Left(), Top(), 536, 353);

  Bar(TopPanel, "TopPanel", 0, 40, alTop, std::bind_front(&TNeoForm::TopPanelResize, this));
  Bar(BottomPanel, "BottomPanel", 341, 12, alBottom, std::bind_front(&TNeoForm::BottomPanelResize, this));
  // Bar runs first, so the panels that the title and bottom pieces belong to are named and aligned
  // before those pieces are placed.
  for (const TFramePart& part : kParts) Place(this->*part.image, part);

  CaptionLabel.SetName("CaptionLabel");
  CaptionLabel.SetAutoSize(false);
  // Provisional only: TopPanelResize replaces these bounds with left 82 and a width tied to the
  // form's width.
  CaptionLabel.SetBounds(85, 10, 356, 31);
  CaptionLabel.SetAlignment(taCenter);
  CaptionLabel.SetTransparent(true);
  CaptionLabel.SetParentFont(false);
  CaptionLabel.Font().SetName("宋体");
  CaptionLabel.Font().SetHeight(-12);
  CaptionLabel.Font().SetColor(clWhite);
  CaptionLabel.OnMouseDown = std::bind_front(&TNeoForm::CaptionLabelMouseDown, this);
  CaptionLabel.OnMouseMove = std::bind_front(&TNeoForm::CaptionLabelMouseMove, this);
  CaptionLabel.OnMouseUp = std::bind_front(&TNeoForm::CaptionLabelMouseUp, this);
  CaptionLabel.OnDblClick = std::bind_front(&TNeoForm::CaptionLabelDblClick, this);

  // A double click on the control box closes the form, as a single click on the close picture
  // does.
  ControlBoxImage.OnDblClick = std::bind_front(&TNeoForm::CloseImageClick, this);
  MinImage.OnClick = std::bind_front(&TNeoForm::MinImageClick, this);
  RestoreImage.OnClick = std::bind_front(&TNeoForm::RestoreImageClick, this);
  MaxImage.OnClick = std::bind_front(&TNeoForm::MaxImageClick, this);
  CloseImage.OnClick = std::bind_front(&TNeoForm::CloseImageClick, this);
  OnCanResize = std::bind_front(&TNeoForm::FormCanResize, this);
  // The derived form's constructor reads its own settings and ends the loading.
}

// Runs once the derived constructor ends the loading, so Caption() and BorderIcons() here are the
// derived form's values.
void TNeoForm::Loaded() {
  TForm::Loaded();
  Moving = false;
  for (TImage TNeoForm::*edge : kEdges) (this->*edge).SetCursor(crDefault);
  SetColor(kWindowColor);
  CaptionLabel.SetCaption(Caption());
  // Without biMaximize the maximise picture stays hidden, and both CaptionLabelDblClick and the
  // WM_SIZE branch also do nothing.
  MinImage.SetVisible((BorderIcons() & biMinimize) != 0);
  MaxImage.SetVisible((BorderIcons() & biMaximize) != 0);
  RestoreImage.Hide();
  MinImage.SetHint("最小化");
  MaxImage.SetHint("最大化");
  RestoreImage.SetHint("还原");
  CloseImage.SetHint("关闭");
  for (TImage* image : {&MinImage, &MaxImage, &RestoreImage, &CloseImage}) image->SetShowHint(true);
  // Lays both bars out once for the current width, without waiting for a resize event.
  TopPanelResize(&TopPanel);
  BottomPanelResize(&BottomPanel);
}

// Pins the buttons at fixed distances from the bar's right edge. At the design width of 536, Min
// goes to 481, Max and Restore to 498 and Close to 515; each is 17 wide, so Close ends 4 pixels
// short of the edge. The caption spans 536 − 175 = 361 pixels from left 82.
void TNeoForm::TopPanelResize(TObject*) {
  const int barWidth = TopPanel.Width();
  CaptionLabel.SetBounds(82, 11, Width() - 175, CaptionLabel.Height());
  // The caption goes to the back first and the centre strip after it, so the strip ends up
  // bottommost, with the caption just above it and beneath the other title pieces.
  CaptionLabel.SendToBack();
  TopRightImage.SetLeft(barWidth - TopRightImage.Width());
  TopCenterImage.SendToBack();
  // The centre strip starts where the left corner ends: 0 + 81 = 81 with the table's values.
  TopCenterImage.SetLeft(TopLeftImage.Left() + TopLeftImage.Width());
  MinImage.SetLeft(barWidth - 55);
  MaxImage.SetLeft(barWidth - 38);
  RestoreImage.SetLeft(barWidth - 38);
  CloseImage.SetLeft(barWidth - 21);
  TopPanel.Repaint();
}

// Only the right corner moves; the centre strip is anchored on both sides and follows the bar.
void TNeoForm::BottomPanelResize(TObject*) {
  BottomRightImage.SetLeft(BottomPanel.Width() - BottomRightImage.Width());
  BottomPanel.Repaint();
}

// Stores the press point in the form's coordinates, that is, the point on the label plus the
// label's place. A press at 10, 5 on a label at 82, 11 gives offsets 92 and 16.
void TNeoForm::CaptionLabelMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  Moving = true;
  MoveOffsetX = X + CaptionLabel.Left();
  MoveOffsetY = Y + CaptionLabel.Top();
}

// The window follows the pointer's place on the screen, not the coordinates of the event, which
// are relative to a window that is itself moving.
void TNeoForm::CaptionLabelMouseMove(TObject*, TShiftState, int, int) {
  // A move without a held press is ignored, and a maximised window is never dragged.
  if (!Moving || WindowState() == wsMaximized) return;
  const TPoint p = Application->Backend().CursorPos();
  SetTop(p.Y - MoveOffsetY);
  SetLeft(p.X - MoveOffsetX);
}

void TNeoForm::CaptionLabelMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Moving = false; }

// Toggles between normal and maximised; a minimised window is left as it is.
void TNeoForm::CaptionLabelDblClick(TObject*) {
  if (!(BorderIcons() & biMaximize)) return;
  if (WindowState() == wsNormal)
    SetWindowState(wsMaximized);
  else if (WindowState() == wsMaximized)
    SetWindowState(wsNormal);
}

// The main form minimises the whole application; any other form minimises only itself.
void TNeoForm::MinImageClick(TObject*) {
  if (Application->MainForm() == this)
    Application->Minimize();
  else
    SetWindowState(wsMinimized);
}

void TNeoForm::MaxImageClick(TObject*) { SetWindowState(wsMaximized); }

void TNeoForm::RestoreImageClick(TObject*) { SetWindowState(wsNormal); }

void TNeoForm::CloseImageClick(TObject*) { Close(); }

// A size that is too small is refused outright. A size that is too large is cut to the work area:
// 3000 × 500 on a 1920 × 1040 work area becomes 1920 × 500.
void TNeoForm::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool& Resize) {
  if (NewWidth < kMinWidth || NewHeight < kMinHeight) {
    Resize = false;
    return;
  }
  const TRect work = Application->Backend().WorkArea();
  if (NewWidth > work.Width()) NewWidth = work.Width();
  if (NewHeight > work.Height()) NewHeight = work.Height();
}

// The base form handles every message first; the frame reacts afterwards.
void TNeoForm::WndProc(TMsg& msg) {
  TForm::WndProc(msg);
  switch (msg.message) {
  case WM_ACTIVATE:
    // The low word of wParam holds the activation state; any state other than inactive refills the
    // title pictures.
    if ((msg.wParam & 0xFFFF) != WA_INACTIVE) CopyTitlePictures();
    break;
  case WM_SIZE:
    if (!(BorderIcons() & biMaximize)) break;
    // Only maximised and restored swap the pictures; minimising leaves both as they were.
    if (msg.wParam == SIZE_MAXIMIZED) {
      MaxImage.Hide();
      RestoreImage.Show();
    } else if (msg.wParam == SIZE_RESTORED) {
      MaxImage.Show();
      RestoreImage.Hide();
    }
    break;
  default: break;
  }
}

// Runs on every activation. It never changes the GetF images, so repeated runs give the same
// pictures.
void TNeoForm::CopyTitlePictures() {
  TopLeftImage.SetPicture(GetFTopLeftImage.Picture());
  TopCenterImage.SetPicture(GetFTopCenterImage.Picture());
  TopRightImage.SetPicture(GetFTopRightImage.Picture());
  TopPanel.Repaint();
}
