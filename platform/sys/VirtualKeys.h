#pragma once
#include <cstdint>
#include <span>

#include "platform/VirtualKeyCodes.h"

// What a virtual key means on a US keyboard: the X keysym of its unshifted key, and the scan code
// (PC set 1, without the E0 prefix) that Windows reports for it.
struct TVirtualKey {
  uint8_t Vk;
  uint32_t KeySym;
  uint8_t PcScan;
};

// Every virtual key we can send, letters and digits included. A scan code shared by two keys
// (an arrow and its number-pad twin) belongs first to the one listed first.
std::span<const TVirtualKey> VirtualKeys();
const TVirtualKey* FindVirtualKey(uint32_t vk);
const TVirtualKey* FindVirtualKeyBySym(uint32_t keysym);
