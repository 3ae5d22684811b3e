#include "platform/backend/gtk/TGtkWindow.h"

// The form library first: Xlib's headers define macros (KeyPress, None, Status) that clash with it.
#include "platform/ui/TForm.h"
#include "platform/ui/TWebBrowser.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/gtk/GtkSignal.h"
#include "platform/backend/gtk/TGtkWindowInput.h"
#include "platform/backend/gtk/TGtkBackend.h"

namespace {

const char* CursorName(TCursor c) {
  switch (c) {
  case crCross: return "crosshair";
  case crIBeam: return "text";
  case crSizeNESW: return "nesw-resize";
  case crSizeNS: return "ns-resize";
  case crSizeNWSE: return "nwse-resize";
  case crSizeWE: return "ew-resize";
  case crHourGlass: return "wait";
  case crNo: return "not-allowed";
  case crHandPoint: return "pointer";
  case crSizeAll: return "move";
  default: return nullptr;
  }
}

// The look of the frame we draw: a dark border and the desktop's classic blue title bar.
void StyleOwnFrame(GtkWidget* frame, GtkWidget* caption) {
  static GtkCssProvider* css = [] {
    GtkCssProvider* p = gtk_css_provider_new();
    gtk_css_provider_load_from_data(p,
                                    "#form-frame { background-color: #404040; }"
                                    "#form-caption { background-color: #0a246a; color: #ffffff; font-weight: bold;"
                                    " padding: 5px 6px; }",
                                    -1, nullptr);
    return p;
  }();
  for (GtkWidget* w : {frame, caption})
    gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

} // namespace

TGtkWindow::TGtkWindow(TGtkBackend& backend, TForm& form) : backend_(backend), form_(form) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  overlay_ = gtk_overlay_new();
  area_ = gtk_drawing_area_new();
  fixed_ = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(overlay_), area_);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), fixed_);
  // The frame box holds the caption strip that a dialog shows when no window manager gives it
  // a title bar; it stays hidden otherwise.
  frame_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  caption_ = gtk_label_new(nullptr);
  gtk_widget_set_name(frame_, "form-frame");
  gtk_widget_set_name(caption_, "form-caption");
  gtk_label_set_xalign(GTK_LABEL(caption_), 0);
  StyleOwnFrame(frame_, caption_);
  gtk_box_pack_start(GTK_BOX(frame_), caption_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(frame_), overlay_, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), frame_);
  gtk_widget_show(frame_);

  gtk_widget_set_can_focus(area_, TRUE);
  gtk_widget_show(area_);
  gtk_widget_show(fixed_);
  gtk_widget_show(overlay_);
  gtk_widget_grab_focus(area_);

  g_signal_connect(area_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                     GuardCallback([&] { static_cast<TGtkWindow*>(self)->OnDraw(cr); });
                     return TRUE;
                   }),
                   this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* a, gpointer self) {
                     GuardCallback([&] { static_cast<TGtkWindow*>(self)->OnAllocate(a->width, a->height); });
                   }),
                   this);
  // The fixed's window takes input only where it has children, so the rest reaches the form.
  // (Marking it pass-through instead loses the events of widgets nested in a child.)
  g_signal_connect_after(fixed_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer self) {
                           static_cast<TGtkWindow*>(self)->ShapeNativeInput();
                         }),
                         this);
  g_signal_connect_after(
      fixed_, "realize",
      G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<TGtkWindow*>(self)->ShapeNativeInput(); }), this);
  g_signal_connect(area_, "realize", G_CALLBACK(+[](GtkWidget* w, gpointer self) {
                     auto* me = static_cast<TGtkWindow*>(self);
                     me->input_->SetClientWindow(gtk_widget_get_window(w));
                     if (me->cursor_) gdk_window_set_cursor(gtk_widget_get_window(w), me->cursor_);
                   }),
                   this);
  g_signal_connect(window_, "configure-event", G_CALLBACK((EventTrampoline<&TGtkWindow::OnConfigure, FALSE>)), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK((EventTrampoline<&TGtkWindow::OnWindowState, FALSE>)),
                   this);
  g_signal_connect(window_, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     GuardCallback([&] { static_cast<TGtkWindow*>(self)->OnMap(); });
                     return FALSE;
                   }),
                   this);
  // The form decides whether a close request closes it.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent* e, gpointer self) -> gboolean {
                     auto* me = static_cast<TGtkWindow*>(self);
                     GuardCallback([&] {
                       if (me->enabled_) me->Post(WM_CLOSE, 0, 0, gdk_event_get_time(e), me->backend_.CursorPos());
                     });
                     return TRUE;
                   }),
                   this);

  input_ = std::make_unique<TGtkWindowInput>(*this, backend_, window_, area_);

  // Realized now, so the window has its X id for a handle from the start.
  gtk_widget_realize(window_);
  handle_ = HWND(gdk_x11_window_get_xid(gtk_widget_get_window(window_)));
  backend_.RegisterHandle(handle_, window_);
}

TGtkWindow::~TGtkWindow() {
  // Destroying the widgets emits signals (unmap, focus, allocation) that must not reach a form
  // being destroyed.
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  g_signal_handlers_disconnect_by_data(fixed_, this);
  input_.reset();
  gtk_widget_destroy(window_);
  if (cursor_) g_object_unref(cursor_);
}

bool TGtkWindow::Managed() const { return backend_.HasWindowManager(); }

void TGtkWindow::Post(uint32_t message, uintptr_t wParam, intptr_t lParam, uint32_t time, TPoint pt) {
  if (IBackendHost* host = backend_.Host()) host->PostMessage(TMsg{handle_, message, wParam, lParam, time, pt});
}

// ---- Requests of the form ----

void TGtkWindow::SetBounds(const TRect& screenRect) {
  bounds_ = screenRect;
  // A maximised or full-screen window keeps its place; the bounds are where Restore returns to.
  if (state_ == TState::normal && !full_screen_) ApplyBounds(screenRect);
}

void TGtkWindow::ApplyBounds(const TRect& r) {
  GtkWindow* w = GTK_WINDOW(window_);
  gtk_window_move(w, r.Left, r.Top);
  pending_pos_ = {r.Left, r.Top};
  pending_since_ = backend_.TickCount();
  int width = std::max(1, r.Width()), height = std::max(1, r.Height());
  // A fixed-size window takes its size from its content's request.
  if (!resizable_) gtk_widget_set_size_request(overlay_, width, height);
  gtk_window_resize(w, width, height);
}

void TGtkWindow::PlaceForState() {
  if (full_screen_)
    ApplyBounds(backend_.ScreenRect());
  else if (state_ == TState::maximized)
    ApplyBounds(backend_.WorkArea());
  else
    ApplyBounds(bounds_);
}

void TGtkWindow::SetCaption(const std::string& caption) {
  gtk_window_set_title(GTK_WINDOW(window_), caption.c_str());
  gtk_label_set_text(GTK_LABEL(caption_), caption.c_str());
}

// A dialog shown with no window manager still has a title bar and a border, drawn by us; one
// shown with a manager gets the manager's.
void TGtkWindow::ShowOwnFrame() {
  const bool own = decorated_ && !resizable_ && !Managed();
  gtk_widget_set_visible(caption_, own);
  gtk_container_set_border_width(GTK_CONTAINER(frame_), own ? 1 : 0);
}

void TGtkWindow::SetTransientForOwner() {
  // Dialogs stay above the window they belong to; a window manager keeps them there.
  GtkWindow* parent = nullptr;
  if (decorated_ && !resizable_) {
    if (TForm* owner = form_.OwnerForm())
      if (auto* ow = dynamic_cast<TGtkWindow*>(owner->Window())) parent = GTK_WINDOW(ow->window_);
  }
  gtk_window_set_transient_for(GTK_WINDOW(window_), parent);
}

void TGtkWindow::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible) {
    gtk_widget_hide(window_);
    return;
  }
  SetTransientForOwner();
  ShowOwnFrame();
  // Without a window manager a minimised window is one that is not shown.
  if (state_ == TState::minimized && !Managed()) return;
  gtk_widget_show(window_);
  if (!Managed()) {
    // What a window manager would do for a new window: put it on top and give it the keys,
    // rather than leaving them to whatever lies under the pointer.
    GdkWindow* gw = gtk_widget_get_window(window_);
    gdk_window_raise(gw);
    gdk_window_focus(gw, GDK_CURRENT_TIME);
  }
}

void TGtkWindow::SetDecorated(bool decorated, bool resizable) {
  decorated_ = decorated;
  // A window without a frame has nothing the user could resize it by, so its size stays free
  // for the program (and for maximising, which a window manager refuses to fixed-size windows).
  resizable_ = resizable || !decorated;
  gtk_window_set_decorated(GTK_WINDOW(window_), decorated);
  gtk_window_set_resizable(GTK_WINDOW(window_), resizable_);
  if (resizable_) gtk_widget_set_size_request(overlay_, -1, -1);
  gtk_window_set_type_hint(GTK_WINDOW(window_),
                           decorated && !resizable_ ? GDK_WINDOW_TYPE_HINT_DIALOG : GDK_WINDOW_TYPE_HINT_NORMAL);
  ApplyFrameFunctions();
}

void TGtkWindow::SetBorderIcons(unsigned icons) {
  border_icons_ = icons;
  ApplyFrameFunctions();
}

// Tells the window manager which buttons and actions the frame offers: as on the desktop, the
// minimise and maximise buttons come only with the system menu, and maximising only with a
// frame that can change size.
void TGtkWindow::ApplyFrameFunctions() {
  GdkWindow* gw = gtk_widget_get_window(window_);
  if (!gw || !decorated_) return;
  const bool menu = border_icons_ & biSystemMenu;
  unsigned functions = GDK_FUNC_MOVE, decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  if (resizable_) {
    functions |= GDK_FUNC_RESIZE;
    decorations |= GDK_DECOR_RESIZEH;
  }
  if (menu) {
    functions |= GDK_FUNC_CLOSE;
    decorations |= GDK_DECOR_MENU;
  }
  if (menu && (border_icons_ & biMinimize)) {
    functions |= GDK_FUNC_MINIMIZE;
    decorations |= GDK_DECOR_MINIMIZE;
  }
  if (menu && resizable_ && (border_icons_ & biMaximize)) {
    functions |= GDK_FUNC_MAXIMIZE;
    decorations |= GDK_DECOR_MAXIMIZE;
  }
  gdk_window_set_functions(gw, GdkWMFunction(functions));
  gdk_window_set_decorations(gw, GdkWMDecoration(decorations));
}

void TGtkWindow::SetStayOnTop(bool onTop) {
  on_top_ = onTop;
  gtk_window_set_keep_above(GTK_WINDOW(window_), onTop);
  if (onTop && gtk_widget_get_mapped(window_) && !Managed()) gdk_window_raise(gtk_widget_get_window(window_));
}

void TGtkWindow::SetFullScreen(bool fullScreen) {
  if (full_screen_ == fullScreen) return;
  full_screen_ = fullScreen;
  if (Managed()) {
    if (fullScreen)
      gtk_window_fullscreen(GTK_WINDOW(window_));
    else
      gtk_window_unfullscreen(GTK_WINDOW(window_));
    return;
  }
  // Without a window manager nobody acts on the request: cover the screen ourselves.
  PlaceForState();
  if (fullScreen && gtk_widget_get_mapped(window_)) gdk_window_raise(gtk_widget_get_window(window_));
  PostSize();
}

void TGtkWindow::Minimize() {
  if (Managed()) {
    gtk_window_iconify(GTK_WINDOW(window_));
    return;
  }
  if (state_ == TState::minimized) return;
  restore_state_ = state_;
  state_ = TState::minimized;
  gtk_widget_hide(window_);
  PostSize();
}

void TGtkWindow::Maximize() {
  if (Managed()) {
    if (state_ == TState::minimized) gtk_window_deiconify(GTK_WINDOW(window_));
    gtk_window_maximize(GTK_WINDOW(window_));
    return;
  }
  bool wasHidden = state_ == TState::minimized;
  state_ = TState::maximized;
  PlaceForState();
  if (wasHidden && visible_) SetVisible(true);
  PostSize();
}

void TGtkWindow::Restore() {
  if (Managed()) {
    if (state_ == TState::minimized) {
      gtk_window_deiconify(GTK_WINDOW(window_));
      gtk_window_present(GTK_WINDOW(window_));
    } else {
      gtk_window_unmaximize(GTK_WINDOW(window_));
    }
    return;
  }
  if (state_ == TState::minimized) {
    // As on the desktop, a minimised window comes back in the state it was minimised from.
    state_ = restore_state_;
    PlaceForState();
    if (visible_) SetVisible(true);
  } else {
    state_ = TState::normal;
    PlaceForState();
  }
  PostSize();
}

void TGtkWindow::Activate() {
  if (Managed()) {
    gtk_window_present(GTK_WINDOW(window_));
    return;
  }
  if (!gtk_widget_get_mapped(window_)) return;
  GdkWindow* gw = gtk_widget_get_window(window_);
  gdk_window_raise(gw);
  gdk_window_focus(gw, GDK_CURRENT_TIME);
}

void TGtkWindow::SetEnabled(bool enabled) {
  enabled_ = enabled;
  gtk_widget_set_sensitive(overlay_, enabled);
}

void TGtkWindow::SetCursor(TCursor cursor) {
  if (cursor == cursor_id_ && (cursor_ || !CursorName(cursor))) return;
  cursor_id_ = cursor;
  if (cursor_) g_object_unref(cursor_);
  cursor_ = nullptr;
  if (const char* name = CursorName(cursor)) cursor_ = gdk_cursor_new_from_name(gtk_widget_get_display(window_), name);
  if (GdkWindow* gw = gtk_widget_get_window(area_)) gdk_window_set_cursor(gw, cursor_);
}

void TGtkWindow::Present(const TRect& dirty) {
  if (!dirty.IsEmpty()) gtk_widget_queue_draw_area(area_, dirty.Left, dirty.Top, dirty.Width(), dirty.Height());
}

// The application's loop paints dirty forms whenever it runs out of messages; it only has to be
// woken.
void TGtkWindow::RequestPaint() { backend_.Wake(); }

// While a button is held GTK's implicit grab already sends every motion and the release to the
// window that got the press, which is all the forms ask of a capture.
void TGtkWindow::SetPointerCapture(bool) {}

void* TGtkWindow::NativeContainer() { return fixed_; }

std::unique_ptr<IWebView> TGtkWindow::CreateWebView(TWebBrowser& pane, TWebViewEvents events) {
  return backend_.CreateWebView(pane, std::move(events));
}
void TGtkWindow::SetInputPurpose(TInputPurpose purpose, const TRect& field) { input_->SetPurpose(purpose, field); }

void TGtkWindow::ResetInputMethod() { input_->ResetInputMethod(); }

void TGtkWindow::ShapeNativeInput() {
  GdkWindow* gw = gtk_widget_get_window(fixed_);
  if (!gw || gw == gtk_widget_get_window(window_)) return;
  GtkAllocation origin;
  gtk_widget_get_allocation(fixed_, &origin);
  cairo_region_t* region = cairo_region_create();
  GList* children = gtk_container_get_children(GTK_CONTAINER(fixed_));
  for (GList* l = children; l; l = l->next) {
    GtkWidget* child = GTK_WIDGET(l->data);
    if (!gtk_widget_get_visible(child)) continue;
    GtkAllocation a;
    gtk_widget_get_allocation(child, &a);
    cairo_rectangle_int_t r{a.x - origin.x, a.y - origin.y, a.width, a.height};
    cairo_region_union_rectangle(region, &r);
  }
  g_list_free(children);
  gdk_window_input_shape_combine_region(gw, region, 0, 0);
  cairo_region_destroy(region);
}

// ---- Events ----

void TGtkWindow::OnDraw(cairo_t* cr) {
  // A window shown (or uncovered) before the loop has painted it gets its face painted now.
  if (form_.HasDirty()) form_.PaintNow();
  const TBitmap& buffer = form_.BackBuffer();
  if (buffer.Empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, buffer.Width(), buffer.Height());
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, buffer.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

bool TGtkWindow::OnConfigure(GdkEvent*) {
  ReportPosition();
  return false;
}

void TGtkWindow::ReportPosition() {
  GdkWindow* gw = gtk_widget_get_window(window_);
  if (!gw) return;
  int x = 0, y = 0;
  gdk_window_get_root_origin(gw, &x, &y);
  // GTK carries a move out on its next frame, so a configure event until then still reads the
  // old place; reporting it would drag the form back from where it just asked to be. A window
  // manager that puts the window elsewhere is believed after a while.
  constexpr uint64_t kMoveSettleMs = 1000;
  if (pending_pos_) {
    if (TPoint{x, y} != *pending_pos_ && backend_.TickCount() - pending_since_ < kMoveSettleMs) return;
    pending_pos_.reset();
  }
  if (TPoint{x, y} == reported_pos_) return;
  reported_pos_ = {x, y};
  Post(WM_MOVE, 0, MakeLParam(x, y), gtk_get_current_event_time(), backend_.CursorPos());
}

bool TGtkWindow::OnWindowState(GdkEvent* event) {
  GdkWindowState s = event->window_state.new_window_state;
  if (!Managed()) return false; // the emulated state is ours, not the window system's
  full_screen_ = (s & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  state_ = (s & GDK_WINDOW_STATE_ICONIFIED)   ? TState::minimized
           : (s & GDK_WINDOW_STATE_MAXIMIZED) ? TState::maximized
                                              : TState::normal;
  PostSize();
  return false;
}

void TGtkWindow::OnAllocate(int width, int height) {
  if (TSize{width, height} == reported_size_) return;
  reported_size_ = {width, height};
  PostSize();
}

void TGtkWindow::PostSize() {
  bool large = state_ == TState::maximized || full_screen_;
  uintptr_t kind = state_ == TState::minimized ? SIZE_MINIMIZED : large ? SIZE_MAXIMIZED : SIZE_RESTORED;
  if (reported_size_.cx < 0) return; // no size yet: the first allocation reports it
  if (kind == reported_kind_ && reported_size_ == posted_size_) return;
  reported_kind_ = kind;
  posted_size_ = reported_size_;
  Post(WM_SIZE, kind, MakeLParam(reported_size_.cx, reported_size_.cy), gtk_get_current_event_time(),
       backend_.CursorPos());
}

void TGtkWindow::OnMap() {
  ReportPosition();
  if (on_top_ && !Managed()) gdk_window_raise(gtk_widget_get_window(window_));
}
