#pragma once
#include "platform/sys/IKeyInput.h"
#include "platform/sys/TXConnection.h"
#include "platform/sys/TXSpareKeycodes.h"

// Key strokes as XTest events on the keycodes that the server's keyboard map gives to each
// virtual key's keysym. The scan code of a virtual key is its X keycode less 8, the numbering
// that the kernel and the X server share. A keysym that the map lacks is typed on an empty
// keycode lent to it.
class TXTestKeyInput : public IKeyInput {
public:
  void keybd_event(uint8_t vk, uint8_t scan, uint32_t flags, uintptr_t extra) override;
  uint32_t MapVirtualKeyA(uint32_t code, uint32_t mapType) override;
  void ReleaseHeldKeys() override;

private:
  // 0 when the display is missing or the key is not on the server's keyboard.
  unsigned KeycodeOf(uint32_t vk);
  // The empty keycode lent to the keysym of vk, or 0.
  unsigned LentKeycodeOf(uint32_t vk);

  TXConnection connection_;
  int has_xtest_ = -1; // unknown until the display is first used
  TXSpareKeycodes spare_;
};
