#pragma once
#include <functional>

#include "platform/ui/TWebBrowser.h"

typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

// Hears from the pane's field script (FieldFocusScript.h) where the page's focus is, through a
// channel of the script's own world that the page's scripts cannot reach.
class TFieldFocusWatch {
public:
  TFieldFocusWatch(WebKitUserContentManager* content, std::function<void(TFieldFocus)> report);
  ~TFieldFocusWatch();
  TFieldFocusWatch(const TFieldFocusWatch&) = delete;
  TFieldFocusWatch& operator=(const TFieldFocusWatch&) = delete;

  // Asks the page to keep its focused field above this line of the view (negative: no line).
  static void KeepFieldAbove(WebKitWebView* view, int viewY);

  // Called by the signal handler in the source file.
  void Reported(TFieldFocus focus);

private:
  WebKitUserContentManager* content_;
  std::function<void(TFieldFocus)> report_;
};
