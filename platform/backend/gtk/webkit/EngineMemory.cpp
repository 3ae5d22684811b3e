/*
 * Derives a page process's memory limit from the machine's memory, read through sysconf.
 */
#include "platform/backend/gtk/webkit/EngineMemory.h"

#include <unistd.h>

#include <algorithm>

unsigned PageMemoryLimitMiB(uint64_t machineMiB) {
  constexpr uint64_t kLeast = 256, kMost = 3072;
  // E.g. 16384 MiB halves to 8192 and is capped at 3072; 0, when sysconf fails, gives 256.
  return unsigned(std::clamp<uint64_t>(machineMiB / 2, kLeast, kMost));
}

uint64_t MachineMemoryMiB() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) / (1024 * 1024) : 0;
}
