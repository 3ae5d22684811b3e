/*
 * Turns the engine's responsiveness notices into calls of the watch's callback, and sends pings as
 * scripts in a world of the pane's own. Each ping carries its callback and its own reference to
 * the cancellable current when it was sent. Forget cancels that cancellable and puts a fresh one
 * in its place, so pings already sent are dropped while later ones go on.
 */
#include "platform/backend/gtk/webkit/PageProcessWatch.h"

// The form library first: the X headers that GTK brings define macros that clash with it.
#include "platform/backend/gtk/TGtkBackend.h"

#include <webkit2/webkit2.h>

namespace {

void OnResponsiveness(WebKitWebView* view, GParamSpec*, gpointer data) {
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view);
  // data is the address of the watch's reported_; the destructor disconnects by that address
  // before it goes.
  GuardCallback([&] { (*static_cast<std::function<void(bool)>*>(data))(responsive); });
}

struct TPing {
  std::function<void()> answered;
  GCancellable* cancellable;
};

void OnAnswer(GObject* view, GAsyncResult* result, gpointer data) {
  auto* ping = static_cast<TPing*>(data);
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value) g_object_unref(value);
  // The ping's own cancellable, not pings_: after Forget, pings_ is a fresh one while this ping's
  // is cancelled.
  if (!g_cancellable_is_cancelled(ping->cancellable)) GuardCallback(ping->answered);
  // This reference, taken in Ping, keeps the cancellable alive after Forget or the destructor has
  // dropped theirs.
  g_object_unref(ping->cancellable);
  delete ping;
}

} // namespace

TPageProcessWatch::TPageProcessWatch(WebKitWebView* view, std::function<void(bool)> reported)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))), pings_(g_cancellable_new()), reported_(std::move(reported)) {
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsiveness), &reported_);
}

TPageProcessWatch::~TPageProcessWatch() {
  g_signal_handlers_disconnect_by_data(view_, &reported_);
  // Cancelled before it is dropped, so answers still on their way find it cancelled and run
  // nothing.
  g_cancellable_cancel(pings_);
  g_object_unref(pings_);
  g_object_unref(view_);
}

void TPageProcessWatch::Ping(std::function<void()> answered) {
  auto* ping = new TPing{std::move(answered), G_CANCELLABLE(g_object_ref(pings_))};
  // In a world of the pane's own, so nothing the page defines takes part.
  webkit_web_view_evaluate_javascript(view_, "0", -1, "tovira-ping", nullptr, pings_, OnAnswer, ping);
}

void TPageProcessWatch::Forget() {
  g_cancellable_cancel(pings_);
  g_object_unref(pings_);
  pings_ = g_cancellable_new();
}
