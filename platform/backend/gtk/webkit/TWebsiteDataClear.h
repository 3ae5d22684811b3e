#pragma once
#include <functional>

typedef struct _GCancellable GCancellable;
typedef struct _WebKitWebView WebKitWebView;

// Clears every site's data in the engine behind a view: cookies, local and session storage,
// IndexedDB, service workers, the memory and disk caches, and whatever else the engine keeps per
// site. The engine's network process does the work; done runs on the loop once it has finished,
// also when it failed (a kiosk must not stay blank for it), but never once the clear is gone.
class TWebsiteDataClear {
public:
  TWebsiteDataClear() = default;
  ~TWebsiteDataClear();
  TWebsiteDataClear(const TWebsiteDataClear&) = delete;
  TWebsiteDataClear& operator=(const TWebsiteDataClear&) = delete;

  void Start(WebKitWebView* view, std::function<void()> done);

private:
  GCancellable* cancellable_ = nullptr;
};
