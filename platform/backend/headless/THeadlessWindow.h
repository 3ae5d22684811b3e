/*
 * Declares the headless window. Setters that have no effect on placement only store their value,
 * while showing, full screen, minimising, maximising, restoring and activating go through the
 * backend. Present, RequestPaint, Raise and DragMove only bump counters that a test can read, and
 * the getters give back every piece of state. The window holds references to its backend and its
 * form, so both must outlive it.
 */
#pragma once
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/TControl.h"

class THeadlessBackend;

// A form's window on the headless backend: nothing on screen, only the state a test checks.
// Showing, activating, maximising and restoring post the messages a window manager's answers
// would bring (WM_ACTIVATE, WM_MOVE, WM_SIZE).
class THeadlessWindow : public IWindow {
public:
  // Enters itself in the backend's window list before any other call.
  THeadlessWindow(THeadlessBackend& backend, TForm& form, HWND handle);
  ~THeadlessWindow() override;

  HWND Handle() const override { return handle_; }
  // Stores only: no WM_MOVE or WM_SIZE is posted, unlike maximising or restoring.
  void SetBounds(const TRect& screenRect) override { bounds_ = screenRect; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetVisible(bool visible) override;
  void SetDecorated(bool decorated, bool resizable) override;
  void SetBorderIcons(unsigned icons) override { border_icons_ = icons; }
  void SetStayOnTop(bool onTop) override { stay_on_top_ = onTop; }
  void SetFullScreen(bool fullScreen) override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  void Activate() override;
  // Stores only: turning it on later does not activate a shown window that SetVisible skipped.
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void Present(const TRect& dirty) override;
  void RequestPaint() override { ++paint_requests_; }
  // Only recorded, for a test to read.
  void SetPointerCapture(bool capture) override { pointer_capture_ = capture; }
  void Raise() override { ++raises_; }
  void DragMove() override { ++drag_moves_; }
  std::unique_ptr<IWebView> CreateWebView(TWebBrowser& pane, TWebViewEvents events) override;

  TForm& Form() const { return form_; }
  const TRect& Bounds() const { return bounds_; }
  const std::string& Caption() const { return caption_; }
  bool Visible() const { return visible_; }
  bool Decorated() const { return decorated_; }
  bool Resizable() const { return resizable_; }
  unsigned BorderIcons() const { return border_icons_; }
  bool StayOnTop() const { return stay_on_top_; }
  bool FullScreen() const { return full_screen_; }
  bool Minimized() const { return minimized_; }
  bool Maximized() const { return maximized_; }
  bool Enabled() const { return enabled_; }
  TCursor Cursor() const { return cursor_; }
  bool PointerCaptured() const { return pointer_capture_; }
  // Each Present counts; the last one's rectangle is kept.
  int PresentCount() const { return present_count_; }
  const TRect& LastPresented() const { return last_presented_; }
  int PaintRequests() const { return paint_requests_; }
  int Raises() const { return raises_; }
  int DragMoves() const { return drag_moves_; }

private:
  void PostPlacement(uintptr_t sizeKind);
  THeadlessBackend& backend_;
  TForm& form_;
  HWND handle_;
  // normal_bounds_ holds the bounds to return to after maximising or full screen.
  TRect bounds_, normal_bounds_;
  std::string caption_;
  // A new window starts hidden, decorated, resizable and enabled, so the first SetVisible(true)
  // activates it.
  bool visible_ = false, decorated_ = true, resizable_ = true, stay_on_top_ = false, full_screen_ = false;
  bool minimized_ = false, maximized_ = false, enabled_ = true, pointer_capture_ = false;
  unsigned border_icons_ = 0;
  TCursor cursor_ = crDefault;
  int present_count_ = 0, paint_requests_ = 0, raises_ = 0, drag_moves_ = 0;
  TRect last_presented_;
};
