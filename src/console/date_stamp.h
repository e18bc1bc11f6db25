// The date and time texts of title rows and listing headers.
#pragma once

#include <string>

#include "platform/clock.h"

namespace console {

struct DateStamp {
  std::string date_text;  // "5 Dec. 1991"
  std::string time_text;  // "09:07" and six blanks
  std::string day_name;   // "Tuesday  ", 9 characters
};

DateStamp make_date_stamp(platform::Clock& clock);

}  // namespace console
