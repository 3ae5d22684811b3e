#pragma once
#include <cstdint>

#include "platform/ui/Messages.h"

// How the X pointer reads as the form library's messages; GDK on X11 gives the same button
// numbers and state bits, so both the gtk and the x11 backend use these.

// WM_LBUTTONDOWN and the others for buttons 1 to 3; 0 for any other button.
uint32_t ButtonMessage(bool press, unsigned button);
// The MK_ flags of a pointer state (buttons, Shift, Control).
uintptr_t MouseKeyFlags(unsigned state);
// The MK_ flags a button message carries: the state is that before the event, the message's that
// after it (the pressed button is held in a down message, released in an up message).
uintptr_t ButtonMessageFlags(unsigned state, unsigned button, bool press);
