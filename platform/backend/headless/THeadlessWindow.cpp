/*
 * Keeps a headless window's state in plain fields and reports changes as a window manager's
 * answers would: placement changes go to the backend's Post as WM_MOVE and WM_SIZE, and showing,
 * minimising and restoring tell the backend to activate or hide the window. bounds_ is saved in
 * normal_bounds_ when the window leaves its normal state by maximising or going full screen, and
 * is put back when it returns.
 */
#include "platform/backend/headless/THeadlessWindow.h"

#include "platform/backend/headless/THeadlessBackend.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TWebBrowser.h"

THeadlessWindow::THeadlessWindow(THeadlessBackend& backend, TForm& form, HWND handle)
    : backend_(backend), form_(form), handle_(handle) {
  // The window enters the backend's list at once; the destructor reports its end through
  // WindowGone.
  backend_.windows_.push_back(this);
}

THeadlessWindow::~THeadlessWindow() { backend_.WindowGone(this); }

void THeadlessWindow::SetVisible(bool visible) {
  // Setting the same visibility twice posts nothing and activates nothing.
  if (visible_ == visible) return;
  visible_ = visible;
  // A window manager activates a window that is shown; a disabled one waits for its turn.
  if (visible && enabled_)
    backend_.Activate(this);
  else if (!visible)
    backend_.WindowHidden(this);
}

void THeadlessWindow::SetDecorated(bool decorated, bool resizable) {
  decorated_ = decorated;
  resizable_ = resizable;
}

void THeadlessWindow::SetFullScreen(bool fullScreen) {
  if (full_screen_ == fullScreen) return;
  full_screen_ = fullScreen;
  if (fullScreen) {
    // If the window is already maximised, the saved bounds stay the ones from before maximising,
    // not the work area.
    if (!maximized_) normal_bounds_ = bounds_;
    bounds_ = backend_.ScreenRect();
    PostPlacement(SIZE_MAXIMIZED);
  } else if (!maximized_) {
    bounds_ = normal_bounds_;
    PostPlacement(SIZE_RESTORED);
  }
}

void THeadlessWindow::Minimize() {
  if (minimized_) return;
  minimized_ = true;
  PostPlacement(SIZE_MINIMIZED);
  backend_.WindowHidden(this);
}

void THeadlessWindow::Maximize() {
  if (!maximized_ && !full_screen_) normal_bounds_ = bounds_;
  maximized_ = true;
  minimized_ = false;
  bounds_ = backend_.WorkArea();
  PostPlacement(SIZE_MAXIMIZED);
}

void THeadlessWindow::Restore() {
  if (minimized_) {
    minimized_ = false;
    PostPlacement(maximized_ || full_screen_ ? SIZE_MAXIMIZED : SIZE_RESTORED);
    if (visible_ && enabled_) backend_.Activate(this);
  } else if (maximized_) {
    maximized_ = false;
    bounds_ = normal_bounds_;
    PostPlacement(SIZE_RESTORED);
  }
}

void THeadlessWindow::Activate() {
  if (visible_ && !minimized_) backend_.Activate(this);
}

void THeadlessWindow::Present(const TRect& dirty) {
  ++present_count_;
  last_presented_ = dirty;
}

void THeadlessWindow::PostPlacement(uintptr_t sizeKind) {
  // A window at Left 10, Top 20, 100 wide and 50 high posts WM_MOVE with (10, 20), then WM_SIZE
  // with (100, 50); a minimised one posts no WM_MOVE and a size of zero.
  if (sizeKind != SIZE_MINIMIZED) backend_.Post(handle_, WM_MOVE, 0, MakeLParam(bounds_.Left, bounds_.Top));
  backend_.Post(handle_, WM_SIZE, sizeKind,
                sizeKind == SIZE_MINIMIZED ? 0 : MakeLParam(bounds_.Width(), bounds_.Height()));
}

std::unique_ptr<IWebView> THeadlessWindow::CreateWebView(TWebBrowser& pane, TWebViewEvents events) {
  return backend_.web_views_ ? backend_.web_views_(pane, std::move(events)) : nullptr;
}
