#pragma once
#include <algorithm>

#include "keyboard/KeyTable.h"
#include "platform/gfx/TTypes.h"

// Where the on-screen keyboard opens: its design place, moved just enough to lie wholly on a
// screen too small for it. The browser reads it too, to keep its own dialogs clear of it.
inline constexpr int kKeyboardLeft = 271, kKeyboardTop = 474;

inline TRect KeyboardPlace(const TRect& screen) {
  const int left = std::max(screen.Left, std::min(kKeyboardLeft, screen.Right - kKeyboardWidth));
  const int top = std::max(screen.Top, std::min(kKeyboardTop, screen.Bottom - kKeyboardHeight));
  return Bounds(left, top, kKeyboardWidth, kKeyboardHeight);
}
