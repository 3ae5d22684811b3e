#include "platform/backend/gtk/TGtkWindowInput.h"

#include <gtk/gtk.h>

#include <cmath>

#include "platform/backend/gtk/GtkInput.h"
#include "platform/backend/gtk/GtkSignal.h"
#include "platform/backend/gtk/TGtkBackend.h"
#include "platform/backend/gtk/TGtkWindow.h"

namespace {

TPoint RootPoint(double x, double y) { return {int(std::floor(x)), int(std::floor(y))}; }

} // namespace

TGtkWindowInput::TGtkWindowInput(TGtkWindow& owner, TGtkBackend& backend, GtkWidget* window, GtkWidget* area)
    : owner_(owner), backend_(backend), window_(window), area_(area) {
  // Motion hints stay off: the forms want every position, not a request to ask for it.
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                   GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
  g_signal_connect(area_, "button-press-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnButton>)), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnButton>)), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnMotion>)), this);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnLeave>)), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnScroll>)), this);
  // Keys come to the top level first, so they reach the form whichever widget has the focus
  // there; a native child with the focus gets them after the message filter has seen them.
  g_signal_connect(window_, "key-press-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnKey>)), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnKey>)), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnFocus, FALSE>)), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK((EventTrampoline<&TGtkWindowInput::OnFocus, FALSE>)), this);

  im_ = gtk_im_multicontext_new();
  // The forms draw no text being composed: the input method shows it in its own window, beside
  // its candidates.
  gtk_im_context_set_use_preedit(im_, FALSE);
  g_signal_connect(im_, "commit", G_CALLBACK(+[](GtkIMContext*, gchar* text, gpointer self) {
                     GuardCallback([&] { static_cast<TGtkWindowInput*>(self)->OnCommit(text); });
                   }),
                   this);
}

TGtkWindowInput::~TGtkWindowInput() {
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(area_, this);
  g_signal_handlers_disconnect_by_data(im_, this);
  gtk_im_context_set_client_window(im_, nullptr);
  g_object_unref(im_);
}

void TGtkWindowInput::SetClientWindow(GdkWindow* window) { gtk_im_context_set_client_window(im_, window); }

void TGtkWindowInput::SetPurpose(TInputPurpose purpose, const TRect& field) {
  const bool password = purpose == TInputPurpose::Password;
  g_object_set(im_, "input-purpose", password ? GTK_INPUT_PURPOSE_PASSWORD : GTK_INPUT_PURPOSE_FREE_FORM, "input-hints",
               password ? GTK_INPUT_HINT_NO_SPELLCHECK : GTK_INPUT_HINT_NONE, nullptr);
  const bool text = purpose != TInputPurpose::None;
  if (text) {
    GdkRectangle place{field.Left, field.Top, field.Width(), field.Height()};
    gtk_im_context_set_cursor_location(im_, &place);
  }
  if (text == text_field_) return;
  text_field_ = text;
  // Without a text field to type into, keys never start a composition.
  if (!window_focused_) return;
  if (text) {
    gtk_im_context_focus_in(im_);
  } else {
    gtk_im_context_reset(im_);
    gtk_im_context_focus_out(im_);
  }
}

void TGtkWindowInput::ResetInputMethod() {
  gtk_im_context_reset(im_);
  // fcitx5's controller puts the input context that had the focus last, this program's, back to
  // the group's first input method. Fire and forget; never start a service for it.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return;
  g_dbus_connection_call(bus, "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "Deactivate", nullptr,
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr, nullptr);
  g_object_unref(bus);
}

bool TGtkWindowInput::OnButton(GdkEvent* event) {
  const GdkEventButton& b = event->button;
  // The form tells double clicks itself, from the times of the single presses.
  if (b.type != GDK_BUTTON_PRESS && b.type != GDK_BUTTON_RELEASE) return true;
  if (!owner_.Enabled()) return true;
  bool press = b.type == GDK_BUTTON_PRESS;
  uint32_t message = ButtonMessage(press, b.button);
  if (!message) return false;
  owner_.Post(message, ButtonMessageFlags(b.state, b.button, press),
              MakeLParam(int(std::floor(b.x)), int(std::floor(b.y))), b.time, RootPoint(b.x_root, b.y_root));
  return true;
}

bool TGtkWindowInput::OnMotion(GdkEvent* event) {
  const GdkEventMotion& m = event->motion;
  if (!owner_.Enabled()) return true;
  owner_.Post(WM_MOUSEMOVE, MouseKeyFlags(m.state), MakeLParam(int(std::floor(m.x)), int(std::floor(m.y))), m.time,
              RootPoint(m.x_root, m.y_root));
  return true;
}

bool TGtkWindowInput::OnLeave(GdkEvent* event) {
  const GdkEventCrossing& c = event->crossing;
  if (c.detail == GDK_NOTIFY_INFERIOR) return false;
  owner_.Post(WM_MOUSELEAVE, 0, 0, c.time, RootPoint(c.x_root, c.y_root));
  return false;
}

bool TGtkWindowInput::OnScroll(GdkEvent* event) {
  const GdkEventScroll& s = event->scroll;
  if (!owner_.Enabled()) return true;
  int notches = s.direction == GDK_SCROLL_UP ? 1 : s.direction == GDK_SCROLL_DOWN ? -1 : 0;
  if (!notches) return false;
  uintptr_t wParam = (uintptr_t(uint16_t(int16_t(notches * 120))) << 16) | MouseKeyFlags(s.state);
  owner_.Post(WM_MOUSEWHEEL, wParam, MakeLParam(int(std::floor(s.x)), int(std::floor(s.y))), s.time,
              RootPoint(s.x_root, s.y_root));
  return true;
}

bool TGtkWindowInput::OnKey(GdkEvent* event) {
  GdkEventKey* k = &event->key;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  if (focus && focus != area_) return backend_.FilterNativeEvent(focus, event);
  if (!owner_.Enabled()) return true;

  bool press = k->type == GDK_KEY_PRESS;
  uint16_t vk = VirtualKeyOfEvent(k);
  bool alt = (k->state & GDK_MOD1_MASK) != 0;
  TPoint pt = backend_.CursorPos();

  filtering_ = true;
  committed_.clear();
  bool filtered = gtk_im_context_filter_keypress(im_, k);
  filtering_ = false;

  if (!press) {
    keys_down_.erase(k->hardware_keycode);
    if (vk) owner_.Post(alt ? WM_SYSKEYUP : WM_KEYUP, vk, KeyLParam(k, false), k->time, pt);
    return true;
  }
  bool repeat = !keys_down_.insert(k->hardware_keycode).second;
  // A key the input method swallowed without text (a dead key, a composition step) is not a
  // key press of the form's.
  if (vk && (!filtered || !committed_.empty()))
    owner_.Post(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyLParam(k, repeat), k->time, pt);
  if (!filtered && committed_.empty()) {
    // The control characters the desktop sends along with these keys.
    char32_t c = 0;
    if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
      c = vk;
    else if ((k->state & GDK_CONTROL_MASK) && !alt && vk >= 'A' && vk <= 'Z')
      c = vk - 'A' + 1;
    // The input method gives no text with Alt; the character still picks an accelerator.
    else if (alt && !(k->state & GDK_CONTROL_MASK))
      c = gdk_keyval_to_unicode(gdk_keyval_to_lower(k->keyval));
    if (c) committed_.push_back(c);
  }
  for (char32_t c : committed_) owner_.Post(WM_CHAR, c, KeyLParam(k, repeat), k->time, pt);
  committed_.clear();
  return true;
}

void TGtkWindowInput::OnCommit(const char* text) {
  std::u32string chars;
  for (const char* p = text; p && *p; p = g_utf8_next_char(p)) chars.push_back(g_utf8_get_char(p));
  if (filtering_) {
    committed_ += chars;
    return;
  }
  // Text an input method commits on its own, after its composition.
  if (!owner_.Enabled()) return;
  for (char32_t c : chars) owner_.Post(WM_CHAR, c, 1, gtk_get_current_event_time(), backend_.CursorPos());
}

bool TGtkWindowInput::OnFocus(GdkEvent* event) {
  bool in = event->focus_change.in;
  window_focused_ = in;
  if (in && text_field_)
    gtk_im_context_focus_in(im_);
  else if (!in)
    gtk_im_context_focus_out(im_);
  keys_down_.clear();
  owner_.Post(WM_ACTIVATE, in ? WA_ACTIVE : WA_INACTIVE, 0, gtk_get_current_event_time(), backend_.CursorPos());
  return false;
}
