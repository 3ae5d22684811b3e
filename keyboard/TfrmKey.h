#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "keyboard/KeyTable.h"
#include "keyboard/KeyboardPlace.h"
#include "platform/sys/SysTypes.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TTimer.h"
#include "widgets/TDsFancyButton.h"

// The on-screen keyboard: a borderless window of picture keys that stays above every other
// window and never keeps the focus, so the strokes of its keys reach the field the user touched.
class TfrmKey : public TForm {
public:
  static constexpr const char* kCaption = "Quillo软键盘";

  explicit TfrmKey(TComponent* owner);

  // The controls, in painting order; the keys in the order of kKeys.
  TImage img1;
  std::array<TDsFancyButton, kKeys.size()> keys;
  TDsFancyButton btnClose;
  TDsFancyButton btnMove;
  TImage imgCap;
  TImage imgShift;
  TTimer tmr1;

  // The control btn<number>.
  TDsFancyButton& Key(int number) { return keys[size_t(KeyIndex(number))]; }

  // The last foreground window other than this one, seen by the guard.
  HWND FLastWindow = 0;
  bool FCapsOn = false;
  bool FShiftOn = false;

  void tmr1Timer(TObject* Sender);
  void btnCloseClick(TObject* Sender);
  void btnMoveMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void btnMoveMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void img1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void img1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // One handler per kind of key; the sender names the key.
  void LetterClick(TObject* Sender);
  void SymbolClick(TObject* Sender);
  void PlainClick(TObject* Sender);
  void InputMethodClick(TObject* Sender);
  // Caps Lock and Shift.
  void btn16Click(TObject* Sender);
  void btn17Click(TObject* Sender);

  // One stroke of vk, inside Shift when withShift, then the window on top again.
  void SendKey(uint8_t vk, bool withShift);

private:
  const TKeyDef& KeyOf(TObject* sender) const;
  void StartMove();
  // Where the window would not lie wholly on the screen at its design place, the nearest place
  // where it does.
  void FitOnScreen();
};
