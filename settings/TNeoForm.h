#pragma once
#include <string>

#include "platform/ui/TForm.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TPanel.h"

// A borderless form whose whole frame is pictures: a title bar with the caption and the
// minimise, maximise, restore and close pictures, edge strips left and right, and a bottom bar.
// The caption moves the window (our own move, so it works without a window manager), the
// title pictures are filled at every activation, and sizes under 200 × 60 are refused.
//
// A derived form is built in two steps, as a form read from its description: this constructor
// builds the frame and leaves the form loading; the derived constructor sets its window
// settings, adds its controls (a client-aligned panel fills what the frame leaves), and ends
// with EndLoading() and DoCreate(). The frame takes the caption and the border icons then.
class TNeoForm : public TForm {
public:
  static constexpr TColor kWindowColor = TColor(0xCFCFCF);

  explicit TNeoForm(TComponent* owner);

  // The frame's parts, in the order they are built; within each bar, bottom to top.
  TImage LeftImage;
  TImage RightImage;
  TImage GetFTopLeftImage; // hidden: the only copies of the title pictures
  TImage GetFTopCenterImage;
  TImage GetFTopRightImage;
  TPanel TopPanel;
  TImage TopCenterImage;
  TLabel CaptionLabel;
  TImage TopRightImage;
  TImage TopLeftImage;
  TImage ControlBoxImage;
  TImage TopImage;
  TImage MinImage;
  TImage RestoreImage;
  TImage MaxImage;
  TImage CloseImage;
  TPanel BottomPanel;
  TImage BottomLeftImage;
  TImage BottomCenterImage;
  TImage BottomRightImage;

  // A press on the caption is held, and where in the window it was pressed.
  bool Moving = false;
  int32_t MoveOffsetX = 0;
  int32_t MoveOffsetY = 0;

  // The caption the frame shows (the derived form's message boxes take it as their title).
  std::string CaptionText() const { return CaptionLabel.Caption(); }

  void TopPanelResize(TObject* Sender);
  void BottomPanelResize(TObject* Sender);
  void CaptionLabelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CaptionLabelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void CaptionLabelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CaptionLabelDblClick(TObject* Sender);
  void MinImageClick(TObject* Sender);
  void MaxImageClick(TObject* Sender);
  void RestoreImageClick(TObject* Sender);
  void CloseImageClick(TObject* Sender);
  void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);

  void WndProc(TMsg& msg) override;

protected:
  // Both descriptions are read: the frame takes the derived form's caption and border icons.
  void Loaded() override;

private:
  void CopyTitlePictures();
};
