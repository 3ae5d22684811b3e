#pragma once
#include <cstdint>
#include <string>

// The kernel holding the engine's page processes to their memory limit: a memory control group of
// the program's own, into which each page process is put, so that a page that allocates without
// end is ended by the kernel the moment it passes the limit, and nothing has to look at it while
// it stays below. The groups come from the user's service manager (a transient scope for each
// page process, over the session bus), else from a control group tree the program may write: a
// cgroup v2 subtree delegated to it (where it is the only process of its group), or a writable
// cgroup v1 memory hierarchy. Where there is none, the engine's own check stays in place.
class TPageMemoryGroup {
public:
  // Makes the group with the limit; false, with the reason, where this system offers no way.
  static bool Create(uint64_t limitBytes, std::string& why);
  // Puts the program's page processes that are not in the group yet into it. Cheap enough for
  // every page that starts; does nothing without a group.
  static void Adopt();
};
