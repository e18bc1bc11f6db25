/*
 * Checks make_date_stamp on a fixed clock for two ordinary times and one whose month (13) and day
 * of week (7) fall back to the tables' last entries.
 */
#include "console/date_stamp.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(DateStamp, TextsOfTheClock) {
  struct Case {
    platform::DateTime time;
    const char* date;
    const char* time_text;
    const char* day;
  } cases[] = {
      {{1992, 5, 5, 2, 9, 7, 30}, "5 May  1992", "09:07      ", "Tuesday  "},
      {{2026, 12, 25, 5, 23, 59, 0}, "25 Dec. 2026", "23:59      ", "Friday   "},
      {{2000, 13, 1, 7, 0, 0, 0}, "1 Jog. 2000", "00:00      ", "Turdsday"},
  };
  for (const Case& c : cases) {
    platform::FixedClock clock(c.time);
    DateStamp stamp = make_date_stamp(clock);
    // The day is not padded: day 5 gives "5 May  1992", the double blank coming from the table
    // entry "May ".
    EXPECT_EQ(stamp.date_text, c.date);
    EXPECT_EQ(stamp.time_text, c.time_text);
    EXPECT_EQ(stamp.day_name, c.day);
  }
}

}  // namespace
}  // namespace console
