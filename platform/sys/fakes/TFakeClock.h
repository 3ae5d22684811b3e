#pragma once
#include <ctime>

#include "platform/sys/DateUtils.h"
#include "platform/sys/IClock.h"

// A clock that stands still until the test sets or advances it.
class TFakeClock : public IClock {
public:
  TDateTime Now() override { return Value; }
  // Value read as local time, as the computer's clock would give it.
  std::chrono::system_clock::time_point SystemNow() override {
    tm local{};
    int msec = 0;
    DecodeDate(Value, local.tm_year, local.tm_mon, local.tm_mday);
    DecodeTime(Value, local.tm_hour, local.tm_min, local.tm_sec, msec);
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(mktime(&local)) + std::chrono::milliseconds(msec);
  }
  void Set(TDateTime value) { Value = value; }
  void AdvanceSeconds(double seconds) { Value += seconds / 86400.0; }

  TDateTime Value = 39984.5; // 2009-06-20 12:00
};
