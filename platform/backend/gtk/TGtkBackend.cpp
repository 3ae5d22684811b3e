/*
 * Implements the GTK/X11 backend. It opens the display, pumps the GLib main loop for the
 * application's loop, answers screen, pointer and clipboard queries, and maps widgets to HWND
 * handles. A handle is kept both in widgets_ and as object data on the widget, and a weak
 * reference erases the map entry when the widget is finalized. A GDK filter hands X events to the
 * window-manager model, which HasWindowManager consults. GuardCallback and FilterNativeEvent carry
 * C callbacks and native-child input back to the host.
 */
#include "platform/backend/gtk/TGtkBackend.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/backend/gtk/GtkInput.h"
#include "platform/backend/gtk/TGtkWindow.h"
#include "platform/sys/TXWindowManagerFeed.h"

namespace {

// The live backend, reached from GuardCallback and the weak-reference callback, which have no
// other way to it. The constructor sets it, and only the destructor of that same instance clears
// it.
TGtkBackend* g_instance = nullptr;
const char* const kHandleKey = "form-library-hwnd";

TRect FromGdk(const GdkRectangle& r) { return Bounds(r.x, r.y, r.width, r.height); }

GdkMonitor* PrimaryMonitor() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* m = gdk_display_get_primary_monitor(display);
  // Falls back to the first monitor when none is primary. With no monitor it returns null, and the
  // callers then report an all-zero rectangle.
  if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
  return m;
}

// Installed with a null window, so the filter sees the X events of every window. It never consumes
// one.
GdkFilterReturn WatchWindowManager(GdkXEvent* xevent, GdkEvent*, gpointer backend) {
  static_cast<TGtkBackend*>(backend)->ObserveXEvent(*static_cast<XEvent*>(xevent));
  return GDK_FILTER_CONTINUE;
}

} // namespace

void GuardCallback(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    // The inner try keeps an exception thrown by the host's display, or by fprintf, from reaching
    // GTK as well.
    try {
      if (IBackendHost* host = g_instance ? g_instance->Host() : nullptr)
        host->HandleException(e);
      else
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {}
  } catch (...) {}
}

TGtkBackend::TGtkBackend(TWebViewFactory webViews) : web_views_(std::move(webViews)) {
  // The windows and the system services speak X11: window ids, input focus, XTest.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the X display");
  // Set only after gtk_init_check succeeds, so a constructor that throws leaves g_instance
  // untouched.
  g_instance = this;
  // The root's properties announce a window manager that starts; its check window, watched once
  // read, one that ends.
  GdkWindow* root = gdk_get_default_root_window();
  gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  wm_feed_ = std::make_unique<TXWindowManagerFeed>(gdk_x11_display_get_xdisplay(gdk_display_get_default()));
  gdk_window_add_filter(nullptr, WatchWindowManager, this);
}

TGtkBackend::~TGtkBackend() {
  // Removing the filter stops X events from reaching this object once it is gone. A different
  // instance held in g_instance is left in place.
  gdk_window_remove_filter(nullptr, WatchWindowManager, this);
  if (g_instance == this) g_instance = nullptr;
}

std::unique_ptr<IWindow> TGtkBackend::CreateWindow(TForm& form) { return std::make_unique<TGtkWindow>(*this, form); }

std::unique_ptr<IWebView> TGtkBackend::CreateWebView(TWebBrowser& pane, TWebViewEvents events) {
  return web_views_ ? web_views_(*this, pane, std::move(events)) : nullptr;
}

// The monotonic clock gives microseconds; dividing by 1000 gives milliseconds.
uint64_t TGtkBackend::TickCount() { return uint64_t(g_get_monotonic_time() / 1000); }

void TGtkBackend::WaitForEvents(int timeoutMs) {
  // A source that is always ready (an idle that keeps itself) must not hold the caller here for
  // ever: the loop has timers and posted messages of its own to look after.
  constexpr int kMaxBatch = 200;
  auto drain = [] {
    int n = 0;
    // Each drain dispatches at most kMaxBatch ready sources without blocking.
    while (n < kMaxBatch && g_main_context_pending(nullptr)) {
      g_main_context_iteration(nullptr, FALSE);
      ++n;
    }
    return n;
  };
  // Returns at once if anything was dispatched or the caller asked not to wait. A negative timeout
  // adds no timer and waits for an event or Wake.
  if (drain() > 0 || timeoutMs == 0) return;
  guint timer = 0;
  if (timeoutMs > 0) {
    // The timer only ends the blocking iteration. Its callback zeroes timer, so the timer is not
    // removed a second time after it has fired.
    timer = g_timeout_add(
        guint(timeoutMs),
        +[](gpointer p) -> gboolean {
          *static_cast<guint*>(p) = 0;
          return G_SOURCE_REMOVE;
        },
        &timer);
  }
  // Blocks until some source is ready: an X event, the timer, or the wakeup sent by Wake.
  g_main_context_iteration(nullptr, TRUE);
  if (timer) g_source_remove(timer);
  // Dispatches whatever became ready along with the wakeup, under the same cap.
  drain();
}

void TGtkBackend::Wake() { g_main_context_wakeup(nullptr); }

TRect TGtkBackend::ScreenRect() {
  GdkRectangle r{0, 0, 0, 0};
  if (GdkMonitor* m = PrimaryMonitor()) gdk_monitor_get_geometry(m, &r);
  return FromGdk(r);
}

TRect TGtkBackend::WorkArea() {
  GdkRectangle r{0, 0, 0, 0};
  if (GdkMonitor* m = PrimaryMonitor()) gdk_monitor_get_workarea(m, &r);
  return FromGdk(r);
}

TPoint TGtkBackend::CursorPos() {
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  return {x, y};
}

void TGtkBackend::Beep() { gdk_display_beep(gdk_display_get_default()); }

std::string TGtkBackend::ClipboardText() {
  GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  // Waits for the selection owner's answer. A null result, meaning no text, becomes an empty
  // string.
  gchar* text = gtk_clipboard_wait_for_text(cb);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

void TGtkBackend::SetClipboardText(const std::string& text) {
  GtkClipboard* cb = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  gtk_clipboard_set_text(cb, text.c_str(), gint(text.size()));
  // Asks a clipboard manager, if one runs, to keep the text after this program exits.
  gtk_clipboard_store(cb);
}

// Taking both selections with empty text, rather than clearing them, also empties one that another
// program of the session (the input method, the keyboard) holds.
void TGtkBackend::ClearClipboard() {
  for (GdkAtom selection : {GDK_SELECTION_CLIPBOARD, GDK_SELECTION_PRIMARY})
    gtk_clipboard_set_text(gtk_clipboard_get(selection), "", 0);
}

bool TGtkBackend::HasWindowManager() {
  // The announcement is read from the server only while the model knows of no manager. Once one is
  // known, the X event feed keeps the model current.
  if (!wm_.ManagerKnown()) {
    GdkDisplay* display = gdk_display_get_default();
    // Any X error the read provokes is trapped and ignored, so it never reaches GDK's default
    // error handler.
    gdk_x11_display_error_trap_push(display);
    const TWindowManagerModel::TAnnouncement announcement = wm_feed_->ReadAnnouncement();
    gdk_x11_display_error_trap_pop_ignored(display);
    wm_.ManagerRead(announcement);
  }
  return wm_.ManagerRuns();
}

void TGtkBackend::ObserveXEvent(const XEvent& event) {
  if (auto change = wm_feed_->EventOf(event)) wm_.Observe(*change);
}

HWND TGtkBackend::HandleForWidget(GtkWidget* widget) {
  if (!widget) return 0;
  // The handle stored on the widget is the integer value carried in the pointer, so a widget keeps
  // the same handle on every call.
  if (void* h = g_object_get_data(G_OBJECT(widget), kHandleKey)) return HWND(reinterpret_cast<uintptr_t>(h));
  // Generated handles count up from 2^32.
  HWND h = next_handle_++;
  RegisterHandle(h, widget);
  return h;
}

GtkWidget* TGtkBackend::WidgetForHandle(HWND hwnd) const {
  auto it = widgets_.find(hwnd);
  return it == widgets_.end() ? nullptr : it->second;
}

bool TGtkBackend::IsChild(HWND parent, HWND child) const {
  GtkWidget* p = WidgetForHandle(parent);
  GtkWidget* c = WidgetForHandle(child);
  // Unknown handles are never related, and a handle is not its own child.
  if (!p || !c || p == c) return false;
  return gtk_widget_is_ancestor(c, p);
}

void TGtkBackend::RegisterHandle(HWND hwnd, GtkWidget* widget) {
  // Top-level windows register their X id here, and HandleForWidget registers generated handles
  // here.
  widgets_[hwnd] = widget;
  g_object_set_data(G_OBJECT(widget), kHandleKey, reinterpret_cast<void*>(uintptr_t(hwnd)));
  // The handle dies with the widget, whoever destroys it.
  struct TGone {
    TGtkBackend* backend;
    HWND hwnd;
  };
  g_object_weak_ref(
      G_OBJECT(widget),
      +[](gpointer data, GObject*) {
        auto* gone = static_cast<TGone*>(data);
        // Forgets the handle only if the backend that registered it is still the live one. The
        // TGone record is freed in either case.
        if (g_instance == gone->backend) gone->backend->ForgetHandle(gone->hwnd);
        delete gone;
      },
      new TGone{this, hwnd});
}

void TGtkBackend::ForgetHandle(HWND hwnd) { widgets_.erase(hwnd); }

void TGtkBackend::FilterNativeInput(GtkWidget* widget) {
  // The generic "event" signal comes before the specific ones, so the filter runs ahead of every
  // handler of the child's, whenever those were connected.
  auto handler = +[](GtkWidget* w, GdkEvent* e, gpointer self) -> gboolean {
    // Other event types pass through untouched.
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return FALSE;
    gboolean handled = FALSE;
    GuardCallback([&] { handled = static_cast<TGtkBackend*>(self)->FilterNativeEvent(w, e); });
    return handled;
  };
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(widget, "event", G_CALLBACK(handler), this);
}

bool TGtkBackend::FilterNativeEvent(GtkWidget* widget, GdkEvent* event) {
  if (!Host() || !widget) return false;
  GtkWidget* target = gtk_get_event_widget(event);
  // The widget that got the event is used when it lies inside the watched one; otherwise the
  // watched widget is the target.
  if (!target || !gtk_widget_is_ancestor(target, widget)) target = widget;
  TMsg msg;
  msg.hwnd = HandleForWidget(target);
  msg.time = gdk_event_get_time(event);
  double rx = 0, ry = 0;
  // Root coordinates are floored. When the event has none, the pointer's current position is used.
  if (gdk_event_get_root_coords(event, &rx, &ry))
    msg.pt = {int(std::floor(rx)), int(std::floor(ry))};
  else
    msg.pt = CursorPos();
  switch (event->type) {
  case GDK_BUTTON_PRESS:
  case GDK_BUTTON_RELEASE: {
    bool press = event->type == GDK_BUTTON_PRESS;
    msg.message = ButtonMessage(press, event->button.button);
    // Buttons other than 1 to 3 have no message and reach the child unfiltered.
    if (!msg.message) return false;
    msg.wParam = ButtonMessageFlags(event->button.state, event->button.button, press);
    // Client coordinates of the target widget.
    int ox = 0, oy = 0, tx = 0, ty = 0;
    GtkWidget* top = gtk_widget_get_toplevel(target);
    if (GdkWindow* tw = gtk_widget_get_window(top)) gdk_window_get_origin(tw, &ox, &oy);
    gtk_widget_translate_coordinates(target, top, 0, 0, &tx, &ty);
    // The client point is the root point minus the top-level's origin minus the target's offset in
    // it. Example: pointer at (500,300), origin (100,50) and target at (20,10) give (380,240).
    msg.lParam = MakeLParam(msg.pt.X - ox - tx, msg.pt.Y - oy - ty);
    break;
  }
  case GDK_KEY_PRESS:
  case GDK_KEY_RELEASE: {
    bool press = event->type == GDK_KEY_PRESS;
    bool alt = event->key.state & GDK_MOD1_MASK;
    // With Alt held, the message becomes the SYS variant.
    msg.message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = VirtualKeyOfEvent(&event->key);
    // The repeat flag is always false here, so a press never sets bit 30.
    msg.lParam = KeyLParam(&event->key, false);
    break;
  }
  default: return false;
  }
  // True drops the event before the child sees it; false lets GTK deliver it on.
  return Host()->FilterMessage(msg);
}
