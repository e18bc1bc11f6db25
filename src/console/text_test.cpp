/*
 * Checks the helpers of text.h with case tables, where each failure message names the input or a
 * short description of the case. The parse_real tests preset the output to a sentinel, so a
 * refusal that writes it, or a success that does not, shows up. A second anonymous namespace holds
 * the tests for shortened, to_pc_characters and utf8_length.
 */
#include "console/text.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace console {
namespace {

// The edge string puts the neighbours of both letter ranges next to 'a', 'z', 'A' and 'Z', then
// adds three bytes above 127. Only the two lower-case letters change.
TEST(UpperCase, ChangesOnlyAsciiLetters) {
  std::string text = "pmma#1";
  upper_case(text);
  EXPECT_EQ(text, "PMMA#1");

  // The neighbours of a..z and A..Z, and accented PC letters, stay as they are.
  std::string edges = "`az{@AZ[\x82\x81\xa4";
  upper_case(edges);
  EXPECT_EQ(edges, "`AZ{@AZ[\x82\x81\xa4");
}

// Tabs count like blanks, and a tab after the last word survives because only leading separators
// go.
TEST(TrimLeading, SkipsBlanksAndTabsOnly) {
  EXPECT_EQ(trim_leading(" \t x y \t"), "x y \t");
  EXPECT_EQ(trim_leading("x"), "x");
  EXPECT_EQ(trim_leading(" \t "), "");
  EXPECT_EQ(trim_leading(""), "");
}

// A line feed is not a separator, so it stays at the end.
TEST(Trim, TakesBlanksAndTabsOffBothEnds) {
  EXPECT_EQ(trim(" \t x y \t"), "x y");
  EXPECT_EQ(trim("x\n "), "x\n");
  EXPECT_EQ(trim(" \t "), "");
}

// Four calls walk the line. After the last word `rest` is empty, and one more call gives two empty
// strings.
TEST(SplitFirstWord, KeepsTheSeparatorInFrontOfTheRest) {
  std::string first;
  std::string rest = "  COPPER   T-melt  1356";
  split_first_word(first, rest);
  EXPECT_EQ(first, "COPPER");
  EXPECT_EQ(rest, "   T-melt  1356");
  split_first_word(first, rest);
  EXPECT_EQ(first, "T-melt");
  EXPECT_EQ(rest, "  1356");
  split_first_word(first, rest);
  EXPECT_EQ(first, "1356");
  EXPECT_EQ(rest, "");
  split_first_word(first, rest);
  EXPECT_EQ(first, "");
  EXPECT_EQ(rest, "");
}

TEST(SplitFirstWord, TabSeparatesWords) {
  std::string first;
  std::string rest = "\tKorStN\t12";
  split_first_word(first, rest);
  EXPECT_EQ(first, "KorStN");
  EXPECT_EQ(rest, "\t12");
}

// `first` held "old" and is overwritten with an empty word.
TEST(SplitFirstWord, BlankLineGivesNothing) {
  std::string first = "old";
  std::string rest = " \t  ";
  split_first_word(first, rest);
  EXPECT_EQ(first, "");
  EXPECT_EQ(rest, "");
}

// "data sets have no" at width 12 has its last fitting blank at index 9, giving "data sets" and
// then "have no". "x strain-rate y" at width 4 cuts at index 1, then finds no blank within the
// width and cuts after "strain-rate" at the next blank.
TEST(WrapWords, CutsAtTheLastBlankThatFits) {
  const struct {
    const char* what;
    const char* text;
    size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "data sets have", 14, {"data sets have"}},
      {"never inside a word", "data sets have no", 12, {"data sets", "have no"}},
      {"the blank at the cut left out", "ab cd", 2, {"ab", "cd"}},
      {"a long word whole", "x strain-rate y", 4, {"x", "strain-rate", "y"}},
      {"a long word last", "strain-rate", 4, {"strain-rate"}},
      {"empty", "", 10, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrap_words(c.text, c.width), c.lines) << c.what;
}

// Values are compared exactly, so "0.1" and the 30-digit text must give the correctly rounded
// double. The last two cases reach DBL_MAX through largest_as_written, one with a leading blank
// and a four-digit exponent as format_exponent writes it.
TEST(ParseReal, Accepts) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"3", 3},
      {"-3", -3},
      {"+3", 3},
      {"3.0", 3},
      {"3E0", 3},
      {"3e0", 3},
      {"0.1", 0.1},  // correctly rounded
      {"1.5E+9", 1.5e9},
      {"-2.5e-3", -2.5e-3},
      {"007", 7},
      {"  7", 7},
      {"\t7", 7},
      {"5.", 5},
      {"5.E3", 5000},
      {"1E-400", 0},  // too small for a double
      {"123456789012345678901234567890", 1.2345678901234568e29},
      // The largest double as the data files write it: just above it.
      {" 1.79769313486232E+0308", DBL_MAX},
      {"-1.79769313486232E+308", -DBL_MAX},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_TRUE(parse_real(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// "1.79769313486233E+308" is just above the accepted bound. "3 " fails on its trailing blank, and
// "- 3" fails because a blank after the sign is not skipped.
TEST(ParseReal, RejectsAndLeavesValueAlone) {
  const char* cases[] = {
      "", " ", "-", "+", ".", ".5", "-.5", "e5", "1e", "1e+", "1356abc", "3 ",
      "1,5", "1.2.3", "--3", "+-3", "0x10", "nan", "NaN", "inf", "-infinity", "1E400",
      "1.79769313486233E+308",
      "- 3",
  };
  for (const char* text : cases) {
    double value = 42;
    EXPECT_FALSE(parse_real(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << '"' << text << '"';
  }
}

// Underflow keeps the sign of the text, which std::signbit can see even though the value compares
// equal to 0.
TEST(ParseReal, TinyNegativeKeepsItsSign) {
  double value = 1;
  ASSERT_TRUE(parse_real("-1E-400", value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(std::signbit(value));
}

}  // namespace
}  // namespace console

namespace console {
namespace {

// With a limit of 40, 41 characters become 37 plus "..." for 40 in all. The five two-byte
// sequences with a limit of 4 keep one whole sequence. "\n", "\r" and "\t" each become one blank.
TEST(Shortened, CutsLongTextWithAnEllipsisAndKeepsItOnOneLine) {
  const struct {
    const char* what;
    std::string text;
    size_t max;
    std::string out;
  } cases[] = {
      {"short text whole", "ten", 40, "ten"},
      {"exactly the limit whole", std::string(40, 'x'), 40, std::string(40, 'x')},
      {"one past the limit cut", std::string(41, 'x'), 40, std::string(37, 'x') + "..."},
      {"100 KB cut", std::string(100000, '7'), 40, std::string(37, '7') + "..."},
      {"never inside a UTF-8 character", "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", 4, "\xC3\x84..."},
      {"line ends and tabs as blanks", "a\nb\r\tc", 40, "a b  c"},
      {"bytes that are not UTF-8 count one each", std::string(100, '\x85'), 40, std::string(37, '\x85') + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(shortened(c.text, c.max), c.out) << c.what;
}

// The length column checks utf8_length on the same inputs. A three-byte sequence counts as one
// character, so "ICE-" with it makes 5, and a sequence cut short counts byte by byte.
TEST(ToPcCharacters, ThePcCharacterOfEachOrAnEscape) {
  const struct {
    const char* what;
    std::string utf8;
    std::string pc;
    size_t length;
  } cases[] = {
      {"ASCII as it is", "A/B_1", "A/B_1", 5},
      {"letters the PC has", "K\xC3\x84SE \xC3\x96L", "K\x8ESE \x99L", 7},
      {"a character it has not, escaped", "ICE-\xE9\x9B\xAA", "ICE-<U+96EA>", 5},
      {"a byte that is not UTF-8 kept", "K\x8E", "K\x8E", 2},
      {"a sequence cut short kept byte by byte", "A\xC3", "A\xC3", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_pc_characters(c.utf8), c.pc) << c.what;
    EXPECT_EQ(utf8_length(c.utf8), c.length) << c.what;
  }
}

}  // namespace
}  // namespace console
