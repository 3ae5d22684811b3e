#include "keyboard/TfrmKey.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "artwork/Artwork.h"
#include "platform/sys/Sys.h"
#include "platform/ui/TApplication.h"

namespace {

template <size_t... I>
std::array<TDsFancyButton, sizeof...(I)> MakeButtons(TWinControl* parent, std::index_sequence<I...>) {
  return {{(void(I), TDsFancyButton(parent))...}};
}

// Every key, and the close and move buttons, look alike: the picture strip of the control's name
// at its own size, on the button face, without a drawn frame or caption.
TDsFancyButton& KeyButton(TDsFancyButton& button, const std::string& name, int left, int top, int width, int height) {
  button.SetName(name);
  button.SetBounds(left, top, width, height);
  button.SetCursor(crHandPoint);
  button.SetCaption("");
  TDsEffect& effect = *button.FancyEffects();
  effect.SetFaceColor(clBtnFace);
  effect.SetFrameColor(clGray);
  effect.SetFrameStyle(fmNone);
  effect.SetFrameWidth(4);
  effect.SetHoverColor(clBlue);
  effect.SetShape(btnRectangle);
  effect.SetCornerRadius(6);
  effect.SetTextStyle(txLowered);
  TDsGlyph& glyphs = *button.Glyphs();
  glyphs.SetGlyph(Artwork::Get("frmKey." + name));
  glyphs.SetLayout(lyLeft);
  glyphs.SetNumber(4);
  glyphs.SetDistance(0);
  return button;
}

void Indicator(TImage& image, const char* name, int left, int top) {
  image.SetName(name);
  image.SetBounds(left, top, 14, 14);
  image.SetPicture(Artwork::Get(std::string("frmKey.") + name));
  image.Hide();
}

} // namespace

TfrmKey::TfrmKey(TComponent* owner)
    : TForm(owner), img1(this), keys(MakeButtons(this, std::make_index_sequence<kKeys.size()>())), btnClose(this),
      btnMove(this), imgCap(this), imgShift(this), tmr1(this) {
  BeginLoading();
  SetName("frmKey");
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetCaption(kCaption);
  SetBounds(kKeyboardLeft, kKeyboardTop, kKeyboardWidth, kKeyboardHeight);

  img1.SetName("img1");
  img1.SetAlign(alClient);
  img1.SetPicture(Artwork::Get("frmKey.img1"));
  img1.OnMouseDown = std::bind_front(&TfrmKey::img1MouseDown, this);
  img1.OnMouseUp = std::bind_front(&TfrmKey::img1MouseUp, this);

  for (size_t i = 0; i < kKeys.size(); ++i) {
    const TKeyDef& key = kKeys[i];
    TDsFancyButton& button =
        KeyButton(keys[i], "btn" + std::to_string(key.Number), key.Left, key.Top, key.Width, key.Height);
    switch (key.Kind) {
    case TKeyKind::Letter: button.OnClick = std::bind_front(&TfrmKey::LetterClick, this); break;
    case TKeyKind::Symbol: button.OnClick = std::bind_front(&TfrmKey::SymbolClick, this); break;
    case TKeyKind::Plain: button.OnClick = std::bind_front(&TfrmKey::PlainClick, this); break;
    case TKeyKind::InputMethod: button.OnClick = std::bind_front(&TfrmKey::InputMethodClick, this); break;
    case TKeyKind::Toggle:
      button.OnClick = std::bind_front(key.Number == 16 ? &TfrmKey::btn16Click : &TfrmKey::btn17Click, this);
      break;
    }
  }
  const TControlKeyDef& close = kControlKeys[0];
  KeyButton(btnClose, std::string(close.Name), close.Left, close.Top, close.Width, close.Height).OnClick =
      std::bind_front(&TfrmKey::btnCloseClick, this);
  const TControlKeyDef& move = kControlKeys[1];
  KeyButton(btnMove, std::string(move.Name), move.Left, move.Top, move.Width, move.Height);
  btnMove.OnMouseDown = std::bind_front(&TfrmKey::btnMoveMouseDown, this);
  btnMove.OnMouseUp = std::bind_front(&TfrmKey::btnMoveMouseUp, this);

  Indicator(imgCap, "imgCap", 3, 115);
  Indicator(imgShift, "imgShift", 3, 163);

  tmr1.SetName("tmr1");
  tmr1.SetInterval(50);
  tmr1.SetEnabled(true);
  tmr1.OnTimer = std::bind_front(&TfrmKey::tmr1Timer, this);
  EndLoading();

  // A keyboard killed in the middle of a stroke may have left Shift or Control down.
  Sys().KeyInput->ReleaseHeldKeys();
  FitOnScreen();
  // The window exists from here on, so the guard can tell it from others before it is shown.
  HandleNeeded();
  DoCreate();
}

void TfrmKey::FitOnScreen() {
  const TRect r = KeyboardPlace(Application->Backend().ScreenRect());
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

const TKeyDef& TfrmKey::KeyOf(TObject* sender) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (sender == static_cast<const TObject*>(&keys[i])) return kKeys[i];
  throw std::invalid_argument("not a key of the keyboard");
}

void TfrmKey::LetterClick(TObject* Sender) { SendKey(KeyOf(Sender).Vk, FCapsOn || FShiftOn); }

void TfrmKey::SymbolClick(TObject* Sender) { SendKey(KeyOf(Sender).Vk, FShiftOn); }

void TfrmKey::PlainClick(TObject* Sender) { SendKey(KeyOf(Sender).Vk, false); }

void TfrmKey::InputMethodClick(TObject* Sender) { SendKey(KeyOf(Sender).Vk, true); }

void TfrmKey::btn16Click(TObject*) {
  FCapsOn = !FCapsOn;
  imgCap.SetVisible(FCapsOn);
}

void TfrmKey::btn17Click(TObject*) {
  FShiftOn = !FShiftOn;
  imgShift.SetVisible(FShiftOn);
}

void TfrmKey::SendKey(uint8_t vk, bool withShift) {
  IKeyInput& input = *Sys().KeyInput;
  const uint8_t scan = uint8_t(input.MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  if (withShift)
    input.keybd_event(VK_SHIFT, uint8_t(input.MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC)), KEYEVENTF_EXTENDEDKEY, 0);
  input.keybd_event(vk, scan, KEYEVENTF_EXTENDEDKEY, 0);
  input.keybd_event(vk, scan, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  if (withShift)
    input.keybd_event(VK_SHIFT, uint8_t(input.MapVirtualKeyA(VK_SHIFT, MAPVK_VK_TO_VSC)),
                      KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  RaiseWindow();
}

// Whenever a tick finds the keyboard in front (after a drag, say), the foreground goes back to
// the window that had it before.
void TfrmKey::tmr1Timer(TObject*) {
  IWindowing& windowing = *Sys().Windowing;
  HWND foreground = windowing.GetForegroundWindow();
  // Without a window manager nobody hands the focus on when its window goes: it falls to none,
  // and the strokes would go to whatever lies under the pointer, this keyboard.
  const bool focusLost = foreground == 0 && !windowing.WindowManagerRuns();
  if ((foreground != 0 && foreground == Handle()) || focusLost) {
    foreground = FLastWindow;
    if (FLastWindow) windowing.SetForegroundWindow(FLastWindow);
  }
  RaiseWindow();
  FLastWindow = foreground;
}

void TfrmKey::btnCloseClick(TObject*) {
  Sys().KeyInput->ReleaseHeldKeys();
  Close();
  Application->Terminate();
}

void TfrmKey::StartMove() {
  ReleaseCapture();
  DragMove();
}

void TfrmKey::btnMoveMouseDown(TObject*, TMouseButton, TShiftState, int, int) { StartMove(); }

void TfrmKey::img1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { StartMove(); }

// The move loop ends with the button's release, and with it the pointer grab that carried the drag.
// With no button down there is nothing left to capture: pointer input that follows goes to the
// window under the pointer, as it would after taking and losing the capture on release.
void TfrmKey::btnMoveMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}

void TfrmKey::img1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
