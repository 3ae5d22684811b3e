#pragma once
#include <span>

typedef struct _XDisplay Display;

// Sends an XTest release for each of these keycodes that the server reports held down, so that a
// program ended between the press and the release of a stroke leaves no key or modifier stuck.
// Does nothing on a server without the XTest extension.
void ReleaseHeldKeycodes(Display* display, std::span<const unsigned> keycodes);
