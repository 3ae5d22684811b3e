#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/TTimer.h"
#include "platform/ui/TWebBrowser.h"

// Gets the pane back on its feet by itself. A load that fails shows the kiosk's own page in place
// of the address and tries the address again after a pause that grows with each failure; the
// network coming back, or a touch of refresh, tries at once. A page whose engine process keeps
// ending is reloaded at once only a few times; then it gets the same page and pauses. The form
// sends its own navigations through here, so a retry never takes the visitor from where they went.
class TPaneRecovery {
public:
  // The pauses before each retry in a row; the last one repeats.
  static constexpr unsigned kPausesMs[] = {5000, 10000, 20000, 40000, 60000};
  // Ends of the engine's process in a row, each soon after the page started, that are met with a
  // reload at once; the next one waits.
  static constexpr int kReloadsAtOnce = 2;
  // A page that has been up this long counts as working: what fails next starts afresh.
  static constexpr uint64_t kSteadyMs = 60000;

  TPaneRecovery(TComponent* owner, TWebBrowser& pane);

  void Navigate(const std::string& url);
  // Tries the address that failed at once; with none waiting, the pane reloads its page.
  void Refresh();

  // What the engine reports, routed by the form.
  void DocumentComplete();
  void LoadFailed(const std::string& url, TLoadError error);
  // The page's process ended: the home page loads again, at once or after a pause.
  void ProcessCrashed(const std::string& home);
  void NetworkAvailable();

  // The address that will be tried again, empty when nothing waits; and the pause before it.
  const std::string& WaitingUrl() const { return url_; }
  bool RetryDue() const { return timer_.Enabled(); }
  unsigned PauseMs() const { return timer_.Interval(); }

private:
  void Wait(const std::string& url, TLoadError cause);
  void StopWaiting();
  void Retry();
  void StartOver(uint64_t now);
  static uint64_t Now();

  TWebBrowser& pane_;
  TTimer timer_;
  std::string url_; // to be tried again; empty when nothing waits
  TLoadError cause_ = TLoadError::Other;
  bool retrying_ = false;   // the retry of url_ is loading
  size_t step_ = 0;         // the pause the next failure waits
  int quick_crashes_ = 0;   // in a row, each soon after the page started
  uint64_t page_since_ = 0; // when the page now in the pane started: navigated to or completed
};
