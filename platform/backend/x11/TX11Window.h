#pragma once
#include <optional>
#include <string>

#include "platform/ui/Backend.h"

typedef union _XEvent XEvent;
class TX11Backend;

// One form's window on the plain X backend: a window that never takes the keyboard focus (input
// hint False, no WM_TAKE_FOCUS) and that no window manager manages (override-redirect), so it can
// stay above every other window, a focused full-screen one included, and nothing activates it
// when it is touched. The form's back buffer is put into it with XPutImage (through shared
// memory where the server offers it).
class TX11Window : public IWindow {
public:
  TX11Window(TX11Backend& backend, TForm& form);
  ~TX11Window() override;
  TX11Window(const TX11Window&) = delete;
  TX11Window& operator=(const TX11Window&) = delete;

  HWND Handle() const override { return HWND(xid_); }
  void SetBounds(const TRect& screenRect) override;
  void SetCaption(const std::string& caption) override;
  void SetVisible(bool visible) override;
  void SetDecorated(bool, bool) override {}
  void SetStayOnTop(bool onTop) override;
  void SetFullScreen(bool fullScreen) override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  void Activate() override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetCursor(TCursor) override {}
  void Present(const TRect& dirty) override;
  void RequestPaint() override;
  void SetPointerCapture(bool) override {}
  void Raise() override;
  void DragMove() override;
  // The keyboard's windows hold no web pane.
  std::unique_ptr<IWebView> CreateWebView(TWebBrowser& pane, TWebViewEvents events) override;

  void HandleEvent(XEvent& event);

private:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t time, TPoint pt);
  void SetStateProperties();
  void KeepPopupsAbove();
  void ReportGeometry(int x, int y, int width, int height);
  void PutImage(const TRect& r);
  void ReleaseShm();
  // Takes the motions that follow this one straight away, leaving event at the last of them.
  void SkipToLatestMotion(XEvent& event);

  TX11Backend& backend_;
  TForm& form_;
  unsigned long xid_ = 0;
  void* gc_ = nullptr;
  TRect bounds_{};
  TRect reported_{-100000, -100000, -100000, -100000};
  bool visible_ = false, enabled_ = true, on_top_ = false;
  TRect expose_{};
  std::optional<TPoint> press_root_; // where the latest press was, on the screen
  // The shared-memory image the back buffer is copied into for XShmPutImage.
  void* shm_image_ = nullptr;
  void* shm_info_ = nullptr;
};
