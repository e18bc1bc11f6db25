#include "console/line_input.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// Keys as a terminal sends them; the scripted keyboard decodes them into
// extended keys.
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kDel = "\x1b[3~";
const std::string kF1 = "\x1bOP";
const std::string kAltQ = "\x1bq";

// A console whose row 3 is filled with '#', the cursor at column 5 of it.
struct Screen {
  explicit Screen(const std::string& keys) : keyboard(keys) {
    console.gotoxy(1, 3);
    console.write(std::string(40, '#'));
    console.gotoxy(5, 3);
  }
  std::string row() const { return console.row_text(3, 1, 20); }

  platform::Console console;
  platform::ScriptedKeyboard keyboard;
  platform::FixedClock clock;
  platform::Io io{console, keyboard, clock};
};

struct FieldCase {
  std::string keys;
  int max_length;
  std::string text;   // what Enter returns
  std::string shown;  // the field's 10 cells afterwards, without trailing blanks
};

TEST(ReadLineField, Editing) {
  const FieldCase cases[] = {
      {"abc\r", 20, "abc", "abc"},
      {"\r", 20, "", ""},
      // A tenth key is dropped when nine fit.
      {"1234567890\r", 9, "123456789", "123456789"},
      // Backspace and Left take back the last character.
      {"abc\b\bd\r", 20, "ad", "ad"},
      {"abc" + kLeft + "d\r", 20, "abd", "abd"},
      {"ab\b\b\bc\r", 20, "c", "c"},
      // Backspace on an empty field does nothing.
      {"\b" + kLeft + "ab\r", 20, "ab", "ab"},
      // Home and Del start the field again.
      {"abc" + kHome + "x\r", 20, "x", "x"},
      {"abcdefghij" + kDel + "\r", 20, "", ""},
      // Other extended keys are ignored.
      {"a" + kRight + kF1 + kAltQ + "b\r", 20, "ab", "ab"},
      // Control characters are typed like any other.
      {"a\tb\x1b" "1\r", 20, "a\tb\x1b" "1", "a\tb\x1b" "1"},
      // Bell is kept but drawn as a blank.
      {"a\x07z\r", 20, "a\x07z", "a z"},
  };
  for (const FieldCase& c : cases) {
    Screen screen(c.keys);
    std::string text = "old";
    bool aborted = true;
    read_line_field(screen.io, text, 10, c.max_length, aborted);
    SCOPED_TRACE(c.keys);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(text, c.text);
    std::string field = c.shown + std::string(10 - c.shown.size(), ' ');
    EXPECT_EQ(screen.row(), "####" + field + "######");
    EXPECT_EQ(screen.console.wherex(), 5 + static_cast<int>(c.text.size()));
    EXPECT_EQ(screen.console.wherey(), 3);
  }
}

// Typing may run past the field's width up to max_length; clearing blanks
// only the width.
TEST(ReadLineField, WidthAndMaxLengthDiffer) {
  Screen screen("abcdef" + kHome + "x\r");
  std::string text;
  bool aborted;
  read_line_field(screen.io, text, 4, 8, aborted);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(screen.row(), "####x   ef##########");
}

TEST(ReadLineField, ControlCLeavesTextAlone) {
  Screen screen("ab\x03" "cd\r");
  std::string text = "old";
  bool aborted = false;
  read_line_field(screen.io, text, 8, 8, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(text, "old");
  EXPECT_EQ(screen.keyboard.read_key(), 'c');  // nothing read past control-C
}

TEST(ReadLineField, UsesTheColoursInForce) {
  Screen screen("ab\bc\r");
  screen.console.text_color(platform::black);
  screen.console.text_background(platform::light_grey);
  std::string text;
  bool aborted;
  read_line_field(screen.io, text, 4, 4, aborted);
  for (int x = 5; x <= 8; ++x) EXPECT_EQ(screen.console.cell(x, 3).attr, 0x70) << x;
  EXPECT_EQ(screen.console.cell(9, 3).attr, platform::light_grey);
}

TEST(ReadLineField, SizesBelowOneAreOne) {
  Screen screen("ab\r");
  std::string text;
  bool aborted;
  read_line_field(screen.io, text, 0, -5, aborted);
  EXPECT_EQ(text, "a");
  EXPECT_EQ(screen.row(), "####a###############");
}

TEST(ReadInteger, RefusedEntriesAreErased) {
  Screen screen("2.5\r7\rx\r\r3\r");
  bool aborted = true;
  EXPECT_EQ(read_integer(screen.io, 1, 5, aborted), 3);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(screen.console.row_text(3, 1, 16), "####3         ##");
}

TEST(ReadInteger, AcceptsAndRefuses) {
  struct Case {
    int low, high;
    std::string keys;
    int result;
  } cases[] = {
      {1, 5, "3.0\r", 3},
      {1, 5, "3E0\r", 3},
      {1, 5, " +3\r", 3},
      {1, 5, "0\r6\r-3\r1\r", 1},
      {1, 5, "5\r", 5},
      {-5, 5, "-5\r", -5},
      {-5, 5, "-0\r", 0},
      {1, 5, "1E10\r30000000000\r4\r", 4},
      // high below low is taken as low.
      {5, 1, "1\r3\r5\r", 5},
      // Whole numbers that do not fit 16 bits are refused like the rest.
      {-32768, 32767, "32768\r-32769\r2147483647\r32767\r", 32767},
      {-32768, 32767, "-32768\r", -32768},
      {-100000, 100000, "40000\r-40000\r12\r", 12},
  };
  for (const Case& c : cases) {
    Screen screen(c.keys);
    bool aborted = true;
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(read_integer(screen.io, c.low, c.high, aborted), c.result);
    EXPECT_FALSE(aborted);
  }
}

TEST(ReadInteger, ControlCAborts) {
  Screen screen("9\r12\x03");
  bool aborted = false;
  read_integer(screen.io, 1, 5, aborted);
  EXPECT_TRUE(aborted);
}

TEST(ReadReal, RefusesOnlyWhatDoesNotConvert) {
  Screen screen("abc\r\r1.5.\r-1.5E3\r");
  bool aborted = true;
  EXPECT_EQ(read_real(screen.io, aborted), -1500);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(screen.console.row_text(3, 1, 16), "####-1.5E3    ##");
}

TEST(ReadReal, TenCharactersAtMost) {
  Screen screen("1234567890123\r");
  bool aborted;
  EXPECT_EQ(read_real(screen.io, aborted), 1234567890);
}

TEST(ReadReal, ControlCAborts) {
  Screen screen("1.5\x03");
  bool aborted = false;
  read_real(screen.io, aborted);
  EXPECT_TRUE(aborted);
}

}  // namespace
}  // namespace console
