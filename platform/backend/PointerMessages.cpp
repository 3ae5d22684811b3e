/*
 * Translates X pointer buttons and state bits into the form library's button messages and MK_
 * flags. ButtonMessageFlags starts from MouseKeyFlags and then sets or clears the bit of the
 * event's own button.
 */
#include "platform/backend/PointerMessages.h"

#include <X11/X.h>

uint32_t ButtonMessage(bool press, unsigned button) {
  switch (button) {
  case Button1: return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  case Button2: return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  case Button3: return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  default: return 0;
  }
}

uintptr_t MouseKeyFlags(unsigned state) {
  uintptr_t flags = 0;
  if (state & Button1Mask) flags |= MK_LBUTTON;
  if (state & Button2Mask) flags |= MK_MBUTTON;
  if (state & Button3Mask) flags |= MK_RBUTTON;
  if (state & ShiftMask) flags |= MK_SHIFT;
  if (state & ControlMask) flags |= MK_CONTROL;
  return flags;
}

uintptr_t ButtonMessageFlags(unsigned state, unsigned button, bool press) {
  const uintptr_t bit = button == Button1   ? uintptr_t(MK_LBUTTON)
                        : button == Button2 ? uintptr_t(MK_MBUTTON)
                        : button == Button3 ? uintptr_t(MK_RBUTTON)
                                            : 0;
  const uintptr_t flags = MouseKeyFlags(state);
  // Example: pressing Button1 with nothing held gives MK_LBUTTON. Its release, whose state still
  // has Button1Mask set, clears that bit and gives 0.
  return press ? flags | bit : flags & ~bit;
}
