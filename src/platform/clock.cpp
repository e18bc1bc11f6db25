/*
 * Reads the local time with localtime_r, and sleeps only when the clock was made for real pauses.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

DateTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0; DateTime holds the calendar year and a month
  // from 1.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                  local.tm_hour, local.tm_min, local.tm_sec};
}

void SystemClock::pause(int milliseconds) {
  if (real_pauses_ && milliseconds > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
