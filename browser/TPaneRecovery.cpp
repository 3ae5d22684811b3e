#include "browser/TPaneRecovery.h"

#include <algorithm>
#include <iterator>

#include "browser/RecoveryPage.h"
#include "platform/ui/TApplication.h"

TPaneRecovery::TPaneRecovery(TComponent* owner, TWebBrowser& pane) : pane_(pane), timer_(owner) {
  timer_.SetEnabled(false);
  timer_.OnTimer = [this](TObject*) { Retry(); };
}

uint64_t TPaneRecovery::Now() { return Application ? Application->TickCount() : 0; }

void TPaneRecovery::Navigate(const std::string& url) {
  StopWaiting();
  page_since_ = Now();
  pane_.Navigate(url);
}

void TPaneRecovery::Refresh() {
  if (url_.empty())
    pane_.Refresh();
  else
    Retry();
}

void TPaneRecovery::DocumentComplete() {
  page_since_ = Now();
  StopWaiting();
  // A page whose process keeps ending may well load first: its pauses go on growing.
  if (quick_crashes_ <= kReloadsAtOnce) step_ = 0;
}

void TPaneRecovery::LoadFailed(const std::string& url, TLoadError error) {
  StartOver(Now());
  Wait(url, error);
}

void TPaneRecovery::ProcessCrashed(const std::string& home) {
  StartOver(Now());
  if (quick_crashes_ <= kReloadsAtOnce) ++quick_crashes_;
  if (quick_crashes_ <= kReloadsAtOnce)
    Navigate(home);
  else
    Wait(home, TLoadError::Crashed);
}

// Only a load that failed waits for the network; the pauses of a page whose process keeps ending
// stand, and a retry under way is not started twice.
void TPaneRecovery::NetworkAvailable() {
  if (!url_.empty() && !retrying_ && cause_ != TLoadError::Crashed) Retry();
}

void TPaneRecovery::StopWaiting() {
  url_.clear();
  retrying_ = false;
  timer_.SetEnabled(false);
}

// A page that was up a good while was working: whatever goes wrong now starts afresh.
void TPaneRecovery::StartOver(uint64_t now) {
  if (now - page_since_ < kSteadyMs) return;
  step_ = 0;
  quick_crashes_ = 0;
}

void TPaneRecovery::Wait(const std::string& url, TLoadError cause) {
  url_ = url;
  cause_ = cause;
  retrying_ = false;
  pane_.ShowLocalPage(url, RecoveryPage(url, cause));
  timer_.SetEnabled(false);
  timer_.SetInterval(kPausesMs[step_]);
  timer_.SetEnabled(true);
  step_ = std::min(step_ + 1, std::size(kPausesMs) - 1);
}

void TPaneRecovery::Retry() {
  if (url_.empty()) return;
  timer_.SetEnabled(false);
  retrying_ = true;
  page_since_ = Now();
  pane_.Navigate(url_);
}
