#include "platform/backend/gtk/webkit/TWebsiteDataClear.h"

// The form library first: the X headers that GTK brings define macros that clash with it.
#include "platform/backend/gtk/TGtkBackend.h"

#include <webkit2/webkit2.h>

#include <memory>

namespace {

using TDone = std::function<void()>;

void OnCleared(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<TDone> done(static_cast<TDone*>(data));
  GError* error = nullptr;
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error);
  const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  if (!cancelled && *done) GuardCallback(*done);
}

} // namespace

TWebsiteDataClear::~TWebsiteDataClear() {
  if (!cancellable_) return;
  // The engine still answers; the answer then reports the cancellation and runs nothing.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
}

void TWebsiteDataClear::Start(WebKitWebView* view, std::function<void()> done) {
  if (!cancellable_) cancellable_ = g_cancellable_new();
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(webkit_web_view_get_context(view));
  // A time span of 0 means all data, however old.
  webkit_website_data_manager_clear(data, WEBKIT_WEBSITE_DATA_ALL, 0, cancellable_, OnCleared,
                                    new TDone(std::move(done)));
}
