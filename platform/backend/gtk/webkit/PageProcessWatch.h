#pragma once
#include <functional>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

// The pane's line to the page's process: the engine's word on whether it still answers, and pings
// of the pane's own. The engine waits for answers only to what it sends the page (input, paints),
// and reports the process unresponsive when one is a few seconds late and responsive again when it
// comes; a page that hangs while nobody touches it sends nothing, so the engine never hears of it.
// A ping is a script of no effect that the page's process must run and answer.
class TPageProcessWatch {
public:
  TPageProcessWatch(WebKitWebView* view, std::function<void(bool responsive)> reported);
  ~TPageProcessWatch();
  TPageProcessWatch(const TPageProcessWatch&) = delete;
  TPageProcessWatch& operator=(const TPageProcessWatch&) = delete;

  // answered runs when the process answers, or fails to because it ended; never after Forget or
  // the watch's end.
  void Ping(std::function<void()> answered);
  // The pings waiting are dropped: their process is being ended.
  void Forget();

private:
  WebKitWebView* view_;
  GCancellable* pings_;
  std::function<void(bool)> reported_;
};
