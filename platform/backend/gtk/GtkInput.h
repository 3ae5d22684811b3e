#pragma once
#include <cstdint>

#include "platform/backend/PointerMessages.h"
#include "platform/ui/Messages.h"

typedef struct _GdkEventKey GdkEventKey;

// How GDK input reads as the messages of the form library.

// The virtual key of a GDK key value, as a US keyboard names it: letters and digits are their
// upper-case ASCII codes, punctuation the OEM keys. 0 for keys the forms have no name for.
uint16_t VirtualKeyFromKeyval(unsigned keyval);
// The virtual key of a key event: that of the key's unshifted meaning, so Shift+1 is still '1'.
uint16_t VirtualKeyOfEvent(const GdkEventKey* event);
// The key message's lParam: repeat count 1, scan code, the Alt bit, previous state, transition.
intptr_t KeyLParam(const GdkEventKey* event, bool repeat);
