#pragma once
#include <chrono>

#include "platform/sys/SysTypes.h"

// The wall clock: the local date and time, and the same moment as the system counts it (since the
// epoch, in UTC), the scale of file times.
class IClock {
public:
  virtual ~IClock() = default;
  virtual TDateTime Now() = 0;
  virtual std::chrono::system_clock::time_point SystemNow() = 0;
};
