#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/ui/Backend.h"
#include "platform/sys/TWindowManagerModel.h"
#include "platform/ui/TWebBrowser.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;
typedef union _XEvent XEvent;
class TXWindowManagerFeed;

// Runs the program's forms as GTK 3 windows on X11, with the GLib main loop as the event source.
// Top-level windows are named by their X window id, so the system services that deal with X
// windows can use a form's Handle directly; other widgets (native children such as a web view)
// get numbers above the 32-bit range, which no X id reaches.
class TGtkBackend : public IBackend {
public:
  // Makes the engine of a web pane on one of this backend's windows.
  using TWebViewFactory =
      std::function<std::unique_ptr<IWebView>(TGtkBackend& backend, TWebBrowser& pane, TWebViewEvents events)>;

  // Opens the display (DISPLAY); throws std::runtime_error when it cannot. A program with web
  // panes gives the engine's factory; one without links no engine and gives none.
  explicit TGtkBackend(TWebViewFactory webViews = nullptr);
  ~TGtkBackend() override;
  TGtkBackend(const TGtkBackend&) = delete;
  TGtkBackend& operator=(const TGtkBackend&) = delete;

  std::unique_ptr<IWindow> CreateWindow(TForm& form) override;
  // The engine of a pane on one of the windows, or null when the program gave no factory.
  std::unique_ptr<IWebView> CreateWebView(TWebBrowser& pane, TWebViewEvents events);
  uint64_t TickCount() override;
  void WaitForEvents(int timeoutMs) override;
  void Wake() override;
  TRect ScreenRect() override;
  TRect WorkArea() override;
  TPoint CursorPos() override;
  void Beep() override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  void ClearClipboard() override;

  // Whether a window manager runs on the screen; one may start or end while the program runs,
  // which the connection's events tell. Without one, the windows emulate what it would do:
  // placement for maximised and full-screen windows, stacking and the input focus.
  bool HasWindowManager();
  // The connection's events reach the model of the window manager through here.
  void ObserveXEvent(const XEvent& event);

  // Names any widget with a handle (the same one on every call while the widget lives).
  HWND HandleForWidget(GtkWidget* widget);
  // The widget of a handle, or null when it is unknown or gone.
  GtkWidget* WidgetForHandle(HWND hwnd) const;
  // Whether child lies inside parent in the widget tree; a widget is not its own child.
  bool IsChild(HWND parent, HWND child) const;

  // Routes the mouse button events of a native child through the application's message filter
  // (hwnd = HandleForWidget of the widget that got the event), so the filter may drop them
  // before the child sees them; events it lets pass reach the child unchanged. Keys need no
  // call: the form's window runs them through the filter whenever a native child has the focus.
  void FilterNativeInput(GtkWidget* widget);
  // Builds the message for a native event and runs the filter; true when the filter handled it.
  bool FilterNativeEvent(GtkWidget* widget, GdkEvent* event);

  // For the windows.
  void RegisterHandle(HWND hwnd, GtkWidget* widget);
  void ForgetHandle(HWND hwnd);

private:
  TWebViewFactory web_views_;
  std::unique_ptr<TXWindowManagerFeed> wm_feed_;
  TWindowManagerModel wm_;
  std::unordered_map<HWND, GtkWidget*> widgets_;
  HWND next_handle_ = HWND(1) << 32;
};

// Runs fn, keeping every exception inside: a std::exception goes to the application's exception
// display, anything else is dropped. GTK callbacks are C code and must never see one.
void GuardCallback(const std::function<void()>& fn);
