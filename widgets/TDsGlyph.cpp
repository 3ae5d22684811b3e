/*
 * Stores the button's picture strip with its layout, cell count and spacing, and calls
 * OnGlyphChange after each accepted change. Both picture setters always notify, even when handed
 * the strip itself; the other setters notify only on a real change.
 */
#include "widgets/TDsGlyph.h"

#include <algorithm>

void TDsGlyph::DoChanges() {
  if (OnGlyphChange) OnGlyphChange(this);
}

void TDsGlyph::SetBmpGlyph(const TBitmap& picture) {
  if (&picture != glyph_.get()) glyph_->Assign(picture);
  DoChanges();
}

void TDsGlyph::SetBmpGlyph(TBitmap&& picture) {
  if (&picture != glyph_.get()) *glyph_ = std::move(picture);
  DoChanges();
}

void TDsGlyph::SetBmpLayout(TBmpLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  DoChanges();
}

void TDsGlyph::SetGlyphsNum(uint8_t value) {
  // Clamping comes before the comparison, so an out-of-range count that clamps to the current
  // value raises nothing.
  value = uint8_t(std::clamp<int>(value, MinNumber, MaxNumber));
  if (number_ == value) return;
  number_ = value;
  DoChanges();
}

void TDsGlyph::SetGlyphSpace(int value) {
  // A negative spacing is stored as zero.
  value = std::max(value, 0);
  if (distance_ == value) return;
  distance_ = value;
  DoChanges();
}
