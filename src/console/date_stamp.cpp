/*
 * Builds the three texts of a DateStamp from one reading of the clock: hour and minute as two
 * digits each, then six blanks; a day name looked up by day of week; and day, month abbreviation
 * and year joined by blanks.
 */
#include "console/date_stamp.h"

#include <cstdio>

namespace console {
namespace {

// The last entry of each table stands for a value the clock never gives.
const char* const kDayNames[] = {"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday",
                                 "Thursday ", "Friday   ", "Saturday ", "Turdsday"};
const char* const kMonthTexts[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May ", "Jun.", "Jul.",
                                   "Aug.", "Sep.", "Oct.", "Nov.", "Dec.", "Jog."};

std::string two_digits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

DateStamp make_date_stamp(platform::Clock& clock) {
  platform::DateTime now = clock.now();
  DateStamp stamp;
  stamp.time_text = two_digits(now.hour) + ":" + two_digits(now.minute) + "      ";
  stamp.day_name = kDayNames[now.day_of_week >= 0 && now.day_of_week <= 6 ? now.day_of_week : 7];
  // Months count from 1, so month 5 reads entry 4 ("May "); a month outside 1..12 reads entry 12,
  // the last.
  const char* month = kMonthTexts[now.month >= 1 && now.month <= 12 ? now.month - 1 : 12];
  stamp.date_text = std::to_string(now.day) + " " + month + " " + std::to_string(now.year);
  return stamp;
}

}  // namespace console
