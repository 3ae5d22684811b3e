/*
 * Stands in for the web pane's engine in tests. Each method records its call in calls and updates
 * the public fields a test then checks. Each Raise method forwards to the matching handler in the
 * events it was given, when that handler is set.
 */
#include "platform/backend/headless/TFakeWebView.h"

TFakeWebView::TFakeWebView(TWebViewEvents events) : events_(std::move(events)) {}

void TFakeWebView::Navigate(const std::string& url) {
  calls.push_back("Navigate " + url);
  location = url;
}

void TFakeWebView::ShowLocalPage(const std::string& url, const std::string& html) {
  calls.push_back("ShowLocalPage " + url);
  location = url;
  localPage = html;
}

void TFakeWebView::Stop() {
  calls.push_back("Stop");
  busy = false;
}

bool TFakeWebView::ActiveElementHref(std::string& href) const {
  if (!activeHref) return false;
  href = *activeHref;
  return true;
}

bool TFakeWebView::RaiseNewWindow(const std::string& requestUrl) {
  bool cancel = false;
  // A handler may set cancel; with no handler the request stays uncancelled and false is returned.
  if (events_.NewWindow) events_.NewWindow(requestUrl, cancel);
  return cancel;
}

void TFakeWebView::RaiseDocumentComplete(const std::string& url) {
  if (events_.DocumentComplete) events_.DocumentComplete(url);
}

void TFakeWebView::RaiseProcessCrashed() {
  if (events_.ProcessCrashed) events_.ProcessCrashed();
}

void TFakeWebView::RaiseLoadFailed(const std::string& url, TLoadError error) {
  if (events_.LoadFailed) events_.LoadFailed(url, error);
}

void TFakeWebView::RaiseNetworkAvailable() {
  if (events_.NetworkAvailable) events_.NetworkAvailable();
}

TWebViewFactory MakeFakeWebViewFactory(TFakeWebView** created) {
  return [created](TWebBrowser&, TWebViewEvents events) -> std::unique_ptr<IWebView> {
    auto view = std::make_unique<TFakeWebView>(std::move(events));
    // Each call of the factory overwrites *created, so it points at the latest fake; that fake is
    // owned by the returned pointer.
    if (created) *created = view.get();
    return view;
  };
}
