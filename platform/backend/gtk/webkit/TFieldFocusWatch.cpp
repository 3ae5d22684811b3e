/*
 * Puts the field script and its message channel into the script's own world on the content
 * manager, and turns each message on that channel into a TFieldFocus for the report callback. Only
 * the strings "field" and "other" are passed on. KeepFieldAbove goes the other way, calling the
 * script's top-document function for a view, so it needs no watch.
 */
#include "platform/backend/gtk/webkit/TFieldFocusWatch.h"

// The form library first: the X headers that GTK brings define macros that clash with it.
#include "platform/ui/TForm.h"

#include <webkit2/webkit2.h>

#include <string>

#include "platform/backend/gtk/GtkSignal.h"
#include "platform/backend/gtk/webkit/FieldFocusScript.h"

namespace {

void OnFieldMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!value || !jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  const std::string report = text ? text : "";
  g_free(text);
  if (report != "field" && report != "other") return;
  GuardCallback([&] {
    // self is the watch connected in the constructor; the destructor disconnects by it, so no
    // message reaches a watch that is gone.
    static_cast<TFieldFocusWatch*>(self)->Reported(report == "field" ? TFieldFocus::Field : TFieldFocus::Other);
  });
}

} // namespace

TFieldFocusWatch::TFieldFocusWatch(WebKitUserContentManager* content, std::function<void(TFieldFocus)> report)
    : content_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content))), report_(std::move(report)) {
  g_signal_connect(content_, (std::string("script-message-received::") + kFieldFocusChannel).c_str(),
                   G_CALLBACK(OnFieldMessage), this);
  // The channel exists only in the script's world; where the script finds none, it does nothing.
  webkit_user_content_manager_register_script_message_handler_in_world(content_, kFieldFocusChannel, kFieldFocusWorld);
  WebKitUserScript* script =
      webkit_user_script_new_for_world(kFieldFocusScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kFieldFocusWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);
}

TFieldFocusWatch::~TFieldFocusWatch() {
  g_signal_handlers_disconnect_by_data(content_, this);
  g_object_unref(content_);
}

void TFieldFocusWatch::Reported(TFieldFocus focus) {
  if (report_) report_(focus);
}

void TFieldFocusWatch::KeepFieldAbove(WebKitWebView* view, int viewY) {
  if (!view) return;
  // The guard covers documents where the script has not run yet. A viewY of -1 drops the line; 300
  // keeps the field's bottom at least 8 pixels above 300.
  const std::string call = "window.__toviraKeepAbove && window.__toviraKeepAbove(" + std::to_string(viewY) + ")";
  // No callback: nothing waits on the result.
  webkit_web_view_evaluate_javascript(view, call.c_str(), -1, kFieldFocusWorld, nullptr, nullptr, nullptr, nullptr);
}
