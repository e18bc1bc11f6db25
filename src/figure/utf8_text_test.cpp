/*
 * Checks figure_text against a table of byte strings. Valid UTF-8 and tab, line feed and carriage
 * return pass unchanged. Each byte of a broken, overlong, surrogate or out-of-range sequence
 * becomes its own U+FFFD, while a well-formed but forbidden character becomes a single one.
 */
#include "figure/utf8_text.h"

#include <gtest/gtest.h>

namespace figure {
namespace {

TEST(FigureText, ValidUtf8AsItIsEveryOtherByteAsTheReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const struct {
    const char* what;
    // std::string rather than const char*, so a case built with an explicit length can hold an
    // embedded NUL.
    std::string bytes, text;
  } cases[] = {
      {"plain text", "COPPER, d = 10 µm", "COPPER, d = 10 µm"},
      {"characters of two, three and four bytes", "Tₘ σ/μ 10⁻⁶ \xF0\x9F\x98\x80", "Tₘ σ/μ 10⁻⁶ \xF0\x9F\x98\x80"},
      {"a Latin-1 letter", "caf\xE9", "caf" + r},
      {"a Latin-1 letter before a blank", "caf\xE9 au lait", "caf" + r + " au lait"},
      {"a character cut at the end", "ab\xE2\x82", "ab" + r + r},
      {"a continuation byte alone", "\x80x", r + "x"},
      {"an overlong slash", "\xC0\xAF", r + r},
      {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"no lead byte at all", "\xFF\xFE", r + r},
      {"tab, line feed and carriage return kept", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"other controls replaced", std::string("a\0b\x01\x1B[31m", 9), "a" + r + "b" + r + r + "[31m"},
      {"the noncharacters XML forbids", "\xEF\xBF\xBE\xEF\xBF\xBF", r + r},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(figure_text(c.bytes), c.text) << c.what;
}

}  // namespace
}  // namespace figure
