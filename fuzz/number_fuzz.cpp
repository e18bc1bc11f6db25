// The number parser and the number formats. Properties:
// - whatever the text, parse_real either converts it or leaves the value;
// - the data-file value field of a value reads back as a value whose field
//   is the same text (the files round-trip);
// - the ten-character number text has its documented length;
// - rounding to the 48-bit real format is idempotent.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/format.h"
#include "console/pascal_format.h"
#include "console/text.h"
#include "check.h"

namespace {

// The data-file round trip: the written field reads back to a value that is
// written the same way.
void check_value_field(double value) {
  if (!std::isfinite(value)) return;
  const std::string field = console::format_exponent(value, 23);
  check(field.size() == 23, "value field of 23 characters");
  double back = 0;
  check(console::parse_real(field, back), "value field reads back");
  check(console::format_exponent(back, 23) == field, "value field round trip");
}

void check_number_text(double value) {
  for (int mode : {console::kRight, console::kCentre, console::kLeft}) {
    const std::string text = console::format_number(value, mode);
    const bool star = text.find('*') != std::string::npos;
    check(star || text.size() == 10 || text.size() == 11, "number text of 10 or 11 characters");
  }
  const double once = console::round_to_real48(value);
  if (!std::isnan(once)) check(console::round_to_real48(once) == once, "48-bit rounding is idempotent");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double value = 12345.0;
  if (console::parse_real(text, value)) {
    check(std::isfinite(value), "a parsed number is finite");
    check_value_field(value);
    check_number_text(value);
  } else {
    check(value == 12345.0, "a failed parse leaves the value");
  }
  // The same bytes as a double, for the values no text reaches quickly.
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    check_value_field(raw);
    check_number_text(raw);
  }
  return 0;
}
