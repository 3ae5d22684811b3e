#pragma once
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

inline const TColor kFace = ColorToRGB(clBtnFace);
inline const TColor kHighlight = ColorToRGB(clBtnHighlight);
inline const TColor kShadow = ColorToRGB(clBtnShadow);

inline TBitmap Filled(int width, int height, TColor color) {
  TBitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, color);
  return b;
}

inline int Brightness(TColor c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// A borderless form on the headless backend, with helpers to read what it shows.
class ControlsTest : public ::testing::Test {
protected:
  ControlsTest() {
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
  }

  void Show() {
    form.Show();
    app.ProcessMessages();
  }
  void Key(uint16_t vk, TShiftState shift = 0) {
    backend.Key(vk, shift);
    app.ProcessMessages();
  }
  void Type(const std::string& text) {
    backend.Type(text);
    app.ProcessMessages();
  }
  void Click(TControl& c, int x, int y) {
    backend.Click(c, x, y);
    app.ProcessMessages();
  }
  // Alt held around a character: the way an accelerator is typed.
  void AltChar(char c) {
    backend.KeyDown(VK_MENU);
    backend.Char(uint32_t(c));
    backend.KeyUp(VK_MENU);
    app.ProcessMessages();
  }

  TColor At(int x, int y) { return form.Snapshot().Pixel(x, y); }
  // The bounding box, in form coordinates, of the pixels in area that differ from background.
  TRect Ink(const TRect& area, TColor background) {
    const TBitmap& shot = form.Snapshot();
    TRect ink;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (shot.Pixel(x, y) != background) ink = ink.Union(Bounds(x, y, 1, 1));
    return ink;
  }
  // The darkest pixel of an area, as the sum of its channels.
  int Darkest(const TRect& area) {
    const TBitmap& shot = form.Snapshot();
    int darkest = 3 * 255;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) darkest = std::min(darkest, Brightness(shot.Pixel(x, y)));
    return darkest;
  }
  static TRect OnForm(const TControl& c) {
    TPoint p = c.ClientToForm({0, 0});
    return Bounds(p.X, p.Y, c.Width(), c.Height());
  }

  THeadlessBackend backend;
  TApplication app{backend};
  TForm form{nullptr};
};
