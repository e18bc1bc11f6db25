/*
 * Tests parse_integer_line on whole numbers with blanks, signs and the 16-bit bounds, checks that
 * every other line raises run-time error kInvalidNumericFormat, and drives read_integer_line
 * through a scripted keyboard to check its echo and its fallback value.
 */
#include "linesort/integer_line.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/process.h"

namespace linesort {
namespace {

TEST(linesort_integer_line, ReadsWholeNumbersWithBlanksAndSigns) {
  struct Case {
    const char* line;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"12", 12}, {"  7  ", 7}, {"\t-3", -3}, {"+80", 80}, {"0", 0},
      {"32767", 32767}, {"-32768", -32768}, {"5 and more", 5},
      {"", std::nullopt}, {"   ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parse_integer_line(c.line), c.value);
  }
}

TEST(linesort_integer_line, AnythingElseIsTheInvalidNumericFormatError) {
  // 32768 and -32769 lie one past each end of the accepted range, and "+ 5" fails because a blank
  // may not follow the sign.
  for (const char* line : {"abc", "12x", "-", "+ 5", "1.5", "32768", "-32769", "99999999999"}) {
    SCOPED_TRACE(line);
    try {
      parse_integer_line(line);
      ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
      EXPECT_EQ(e.number, kInvalidNumericFormat);
    }
  }
}

TEST(linesort_integer_line, EchoesTheLineAndKeepsTheValueForABlankOne) {
  platform::Console console;
  platform::FixedClock clock;
  // The keys type 1 and x, take x back with Backspace, then type 2 and Enter, then a lone Enter:
  // the first read gives 12 and the second gives the value passed in.
  platform::ScriptedKeyboard keys("1x\b2\r\r");
  platform::Io io{console, keys, clock};
  console.write("Column: ");
  EXPECT_EQ(read_integer_line(io, 5), 12);
  EXPECT_EQ(console.row_text(1, 1, 12), "Column: 12  ");
  EXPECT_EQ(read_integer_line(io, 5), 5);
}

}  // namespace
}  // namespace linesort
