#pragma once
#include <string>

#include "platform/ui/TWebBrowser.h"

// The page the pane shows while an address cannot be shown: in the kiosk's look, the address and
// a plain reason, and that the kiosk tries again by itself. It is text only: no link, no script,
// nothing it loads, so it leads nowhere.
std::string RecoveryPage(const std::string& url, TLoadError error);
