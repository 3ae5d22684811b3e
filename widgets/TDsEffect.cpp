/*
 * Holds a button's appearance settings and calls OnEffectChange through DoChanges only when a
 * setter actually changes a stored value. Frame width and corner radius are clamped to their
 * Min/Max bounds before the comparison, so a value that clamps to the current one raises nothing.
 */
#include "widgets/TDsEffect.h"

#include <algorithm>

namespace {
// Stores value and reports whether it differed from what was there.
template <typename T>
bool Store(T& field, T value) {
  // The comparison comes first so that an equal value skips both the write and the notification.
  if (field == value) return false;
  field = value;
  return true;
}
} // namespace

void TDsEffect::DoChanges() {
  // With no handler assigned, a change is stored without notice.
  if (OnEffectChange) OnEffectChange(this);
}

void TDsEffect::SetButtonColor(TColor value) {
  if (Store(face_color_, value)) DoChanges();
}

void TDsEffect::SetFrameColor(TColor value) {
  if (Store(frame_color_, value)) DoChanges();
}

void TDsEffect::SetFrameStyle(TFrameStyle value) {
  if (Store(frame_style_, value)) DoChanges();
}

void TDsEffect::SetFrameWidth(int value) {
  // For example, if the width already sits at MaxFrameWidth, any larger value clamps to it and
  // nothing fires.
  if (Store(frame_width_, std::clamp(value, MinFrameWidth, MaxFrameWidth))) DoChanges();
}

void TDsEffect::SetHoverColor(TColor value) {
  if (Store(hover_color_, value)) DoChanges();
}

void TDsEffect::SetBtnShape(TBtnShape value) {
  if (Store(shape_, value)) DoChanges();
}

void TDsEffect::SetCornerRadius(int value) {
  if (Store(corner_radius_, std::clamp(value, MinCornerRadius, MaxCornerRadius))) DoChanges();
}

void TDsEffect::SetTextStyle(TTextStyle value) {
  if (Store(text_style_, value)) DoChanges();
}
