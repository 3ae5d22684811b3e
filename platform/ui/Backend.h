#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/gfx/TTypes.h"
#include "platform/ui/Messages.h"

class IWebView;
class TForm;
class TWebBrowser;
struct TWebViewEvents;
enum TCursor : int;

// What the control with the focus is to the system's input method: nothing to type into, a text
// field, or a password field (whose keys must reach it as typed, never composed).
enum class TInputPurpose { None, Text, Password };

// The native window of one form. The form calls these; the backend reports back through the
// form's Window... methods and posts input to the application's queue as TMsg.
class IWindow {
public:
  virtual ~IWindow() = default;
  virtual HWND Handle() const = 0;
  virtual void SetBounds(const TRect& screenRect) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetVisible(bool visible) = 0;
  // bsNone: no decorations; bsSingle and bsDialog: fixed size with a title bar.
  virtual void SetDecorated(bool decorated, bool resizable) = 0;
  // The title-bar buttons of a decorated window (TBorderIcons: biSystemMenu for the close
  // button, which the others need too, biMinimize, biMaximize).
  virtual void SetBorderIcons(unsigned icons) { (void)icons; }
  virtual void SetStayOnTop(bool onTop) = 0;
  // Covers the whole screen, above everything (the kiosk's own full-screen mode).
  virtual void SetFullScreen(bool fullScreen) = 0;
  virtual void Minimize() = 0;
  virtual void Maximize() = 0;
  virtual void Restore() = 0;
  virtual void Activate() = 0;
  // Disabled windows take no input (the other windows of a program while one is modal).
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // The form repainted this part of its back buffer: show it.
  virtual void Present(const TRect& dirty) = 0;
  // The form has a dirty area: paint it soon (the backend calls TForm::PaintNow).
  virtual void RequestPaint() = 0;
  virtual void SetPointerCapture(bool capture) = 0;
  // Puts the window on top of its stacking band again without activating it (a stay-on-top
  // window that another may have covered).
  virtual void Raise() {}
  // Moves the window with the pointer until the held button is released, then returns: the
  // caption drag of the desktop, done by the program so that it works with touch and with no
  // window manager. Returns at once when no button is held.
  virtual void DragMove() {}
  // The native container for native children (a GtkFixed for the gtk backend), or null.
  virtual void* NativeContainer() { return nullptr; }
  // The engine of a web pane on this window, made by the backend that made the window; null where
  // the program was given no engine (it has no web pane).
  virtual std::unique_ptr<IWebView> CreateWebView(TWebBrowser& pane, TWebViewEvents events) = 0;
  // The focused control's purpose and its place in the client area, where the input method shows
  // what is being composed and its candidates.
  virtual void SetInputPurpose(TInputPurpose purpose, const TRect& field) {
    (void)purpose;
    (void)field;
  }
  // Ends a composition in progress and puts the input method back to its first, English, state.
  virtual void ResetInputMethod() {}
};

// What a backend reports to and asks of the program it runs: the application's queue, its
// message filter and its exception display. The application hands itself to its backend when it
// is made; a backend never reaches further up.
class IBackendHost {
public:
  virtual ~IBackendHost() = default;
  virtual void PostMessage(const TMsg& msg) = 0;
  // Runs the filter on a message that a native callback must answer at once (e.g. to stop an
  // event from reaching a native child); returns Handled.
  virtual bool FilterMessage(TMsg& msg) = 0;
  // An exception caught at a native callback, which it must not cross.
  virtual void HandleException(const std::exception& e) = 0;
  // Handles everything pending without waiting, and tells when the next timer is due (-1: no
  // timer); a backend whose clock the caller moves (the headless one) runs the loop with these.
  virtual void ProcessMessages() = 0;
  virtual int NextTimerTimeout() = 0;
};

// One of these runs the program's windows and waits for events.
class IBackend {
public:
  virtual ~IBackend() = default;
  // The program the windows belong to, or null before it exists.
  void SetHost(IBackendHost* host) { host_ = host; }
  IBackendHost* Host() const { return host_; }
  virtual std::unique_ptr<IWindow> CreateWindow(TForm& form) = 0;
  // Milliseconds on a monotonic clock (virtual in the headless backend).
  virtual uint64_t TickCount() = 0;
  // Waits at most timeoutMs (negative: no limit) for native events, turns them into posted
  // messages and paint calls, and returns. Returns at once when events are pending.
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Wakes a WaitForEvents in progress (a message was posted from inside a callback).
  virtual void Wake() {}
  virtual TRect ScreenRect() = 0;
  virtual TRect WorkArea() { return ScreenRect(); }
  virtual TPoint CursorPos() = 0;
  virtual void Beep() {}
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string&) {}
  // Empties the clipboard and the selection that a middle click pastes, whoever holds them.
  virtual void ClearClipboard() {}
  // Minimises the program as a whole (its task bar entry too), for Application->Minimize.
  virtual void MinimizeApp() {}

private:
  IBackendHost* host_ = nullptr;
};
