#pragma once
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

// Walls the engine's page processes in with its sandbox (bubblewrap, with a proxy for the session
// bus): a page process sees the system's libraries and data, not the user's files, the program's
// settings or other programs, and reaches the network only through the engine. The readable paths
// (the program's local pages) are added read-only. Where the sandbox cannot start, the pages run
// without it, and the reason goes to the standard error, the kiosk session's log: an empty pane is
// worse. Must be called before the context starts its first process.
void UseSandbox(WebKitWebContext* context, const std::vector<std::string>& readable);

// Whether the sandbox can start here; why not when it cannot. Its tools must be installed, and the
// system must let this user make the namespaces it needs (no user namespaces, or a security module
// that forbids them, and it cannot), which only a try tells for sure.
bool SandboxCanStart(std::string& why);
