#include "platform/backend/gtk/webkit/PaneMenuGuard.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr const char* kGuarded = "pane-menu-guarded";

bool InsideWebView(GtkWidget* widget) {
  for (GtkWidget* w = gtk_widget_get_parent(widget); w; w = gtk_widget_get_parent(w))
    if (WEBKIT_IS_WEB_VIEW(w)) return true;
  return false;
}

// Right buttons never reach the widget, so its press handler cannot open the menu.
gboolean OnButton(GtkWidget*, GdkEvent* event, gpointer) {
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_2BUTTON_PRESS && event->type != GDK_3BUTTON_PRESS &&
      event->type != GDK_BUTTON_RELEASE)
    return FALSE;
  return event->button.button == GDK_BUTTON_SECONDARY || gdk_event_triggers_context_menu(event);
}

// The menu key and Shift+F10 reach the widget's "popup-menu" signal, answered here first.
gboolean OnPopupMenu(GtkWidget*, gpointer) { return TRUE; }

void Guard(GtkWidget* widget, gpointer) {
  if (!g_object_get_data(G_OBJECT(widget), kGuarded)) {
    g_object_set_data(G_OBJECT(widget), kGuarded, GINT_TO_POINTER(1));
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(widget, "event", G_CALLBACK(OnButton), nullptr);
    g_signal_connect(widget, "popup-menu", G_CALLBACK(OnPopupMenu), nullptr);
    if (GTK_IS_ENTRY(widget)) {
      g_object_set(widget, "show-emoji-icon", FALSE, nullptr);
      gtk_entry_set_input_hints(GTK_ENTRY(widget),
                                GtkInputHints(gtk_entry_get_input_hints(GTK_ENTRY(widget)) | GTK_INPUT_HINT_NO_EMOJI));
    }
  }
  // A part built before it was put into the view brings its own children along.
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), Guard, nullptr);
}

// Every widget that gets a parent passes here; those that end up inside a web view are guarded.
gboolean OnParentSet(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
  GtkWidget* widget = count > 0 ? GTK_WIDGET(g_value_get_object(&params[0])) : nullptr;
  if (widget && !WEBKIT_IS_WEB_VIEW(widget) && InsideWebView(widget)) Guard(widget, nullptr);
  return TRUE; // stay installed
}

} // namespace

void InstallPaneMenuGuard() {
  static bool installed = [] {
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, OnParentSet, nullptr, nullptr);
    return true;
  }();
  (void)installed;
}
