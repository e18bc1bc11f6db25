/*
 * Provides text helpers for the console: trimming of blanks and tabs, word splitting, word
 * wrapping, UTF-8 decoding with character counting, shortening and conversion to PC characters,
 * and a locale-independent real-number parser. utf8_sequence is the shared decoder: shortened,
 * to_pc_characters and utf8_length each treat a length of 0 as one byte standing alone. parse_real
 * checks the syntax of the whole text by hand while tracking the decimal order of the number. It
 * then converts with from_chars and uses that order to tell an underflow from an overflow.
 */
#include "console/text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/cp437.h"

namespace console {
namespace {

// Only blank and tab separate words, so trim("x\n ") keeps the "\n".
bool is_separator(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The largest double written with the 15 significant digits of the data
// files is 1.79769313486232E+308, a little above the largest double itself,
// so that it would not read back. A text up to that value reads as the
// largest double.
bool largest_as_written(const char* first, const char* last, double& result) {
  // The text is read into a long double and compared there with the written bound. Text that fails
  // to read, or has characters after the number, is refused.
  long double wide = 0;
  auto [end, error] = std::from_chars(first, last, wide);
  if (error != std::errc() || end != last) return false;
  const bool negative = wide < 0;
  // "1.79769313486233E+308" lies above the bound, so it is refused and parse_real rejects it.
  if ((negative ? -wide : wide) > 1.79769313486232E+308L) return false;
  result = negative ? -DBL_MAX : DBL_MAX;
  return true;
}

}  // namespace

// Bytes from 128 up fall outside 'a'..'z' whatever the signedness of char, so they are left
// unchanged.
void upper_case(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string trim_leading(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && is_separator(text[i])) ++i;
  return text.substr(i);
}

std::string trim(const std::string& text) {
  std::string t = trim_leading(text);
  size_t end = t.size();
  while (end > 0 && is_separator(t[end - 1])) --end;
  t.resize(end);
  return t;
}

// `rest` keeps the separator that ends the word, so "  COPPER   T-melt" gives "COPPER" and "
// T-melt". Blank or empty input gives two empty strings.
void split_first_word(std::string& first, std::string& rest) {
  std::string t = trim_leading(rest);
  size_t end = 0;
  while (end < t.size() && !is_separator(t[end])) ++end;
  first = t.substr(0, end);
  rest = t.substr(end);
}

std::vector<std::string> wrap_words(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string rest = text;
  // rfind(' ', width) finds the last blank at index width or before it. For "ab cd" with width 2,
  // that blank is at index 2, giving the line "ab". A blank at index 0 would give an empty line,
  // so it is treated as no blank that fits.
  while (rest.size() > width) {
    size_t cut = rest.rfind(' ', width);
    // A word too long for a line is cut after itself.
    if (cut == std::string::npos || cut == 0) cut = rest.find(' ', width);
    // With no blank after the long word, the whole remainder becomes the last line after the loop.
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(0, cut));
    // Erasing cut + 1 characters drops the blank at the cut.
    rest.erase(0, cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

std::pair<char32_t, size_t> utf8_sequence(const std::string& text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  // The lead byte decides the length: C2..DF gives 2, E0..EF gives 3 and F0..F4 gives 4. ASCII,
  // continuation bytes and C0..C1 give 0. The chain classes F5..FF as 3, and the next line refuses
  // them.
  const size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || lead >= 0xF5 || i + length > text.size()) return {0, 0};
  // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
  // 0x07 for four.
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // least[length] is the smallest code point that needs that many bytes, so a three-byte form that
  // decodes below 0x800 is refused as overlong.
  if (c < least[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return {0, 0};
  return {c, length};
}

std::string shortened(const std::string& text, size_t max_characters) {
  constexpr char kEllipsis[] = "...";
  // `keep` characters come before "...", so the result has max_characters in all. A limit of 3 or
  // less gives just "..." for any longer text.
  const size_t keep = max_characters > 3 ? max_characters - 3 : 0;
  std::string out;
  size_t characters = 0, kept_bytes = 0;
  // A character is a well-formed UTF-8 sequence or any other byte alone.
  for (size_t i = 0; i < text.size(); ++characters) {
    // kept_bytes is recorded when the count reaches keep, so the cut always falls between whole
    // characters. For 41 'x' with a limit of 40, the bytes are recorded at 37 and the scan stops
    // at 40, giving 37 'x' plus "...". A text of exactly 40 characters ends the loop and is
    // returned whole.
    if (characters == keep) kept_bytes = out.size();
    if (characters == max_characters) return out.substr(0, kept_bytes) + kEllipsis;
    const size_t length = std::max<size_t>(utf8_sequence(text, i).second, 1);
    for (size_t k = i; k < i + length; ++k) {
      const unsigned char byte = static_cast<unsigned char>(text[k]);
      // The replacement works byte by byte. Continuation bytes are 0x80 or above, so only single
      // control bytes and 127 ever become blanks.
      out += byte < 32 || byte == 127 ? ' ' : text[k];
    }
    i += length;
  }
  return out;
}

std::string to_pc_characters(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto [c, length] = utf8_sequence(utf8, i);
    if (length == 0) {
      // A byte that starts no sequence, ASCII included, is copied unchanged.
      out += utf8[i++];
      continue;
    }
    i += length;
    int byte = 128;
    while (byte < 256 && platform::cp437_to_unicode(static_cast<unsigned char>(byte)) != c) ++byte;
    if (byte < 256) {
      out += static_cast<char>(byte);
    } else {
      char escape[16];
      // "%04X" writes at least four hex digits. The largest accepted code needs six, giving
      // "<U+10FFFF>", which fits the buffer with its terminator.
      std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

size_t utf8_length(const std::string& utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++n) {
    // A byte outside a well-formed sequence counts as one character, the same as in shortened.
    i += std::max<size_t>(utf8_sequence(utf8, i).second, 1);
  }
  return n;
}

bool parse_real(const std::string& text, double& value) {
  size_t i = 0;
  while (i < text.size() && is_separator(text[i])) ++i;
  bool negative = false;
  // Only one sign is taken, so "--3" and "+-3" fail the digit check.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // from_chars takes no "+", so the number proper starts after the sign.
  const size_t number_start = negative ? i - 1 : i;

  // The decimal order of the first non-zero digit, counted without the
  // exponent; it tells an underflow from an overflow below.
  long order = 0;
  bool seen_nonzero = false;
  size_t digits = 0;
  // Each digit after the first non-zero one raises the order, while leading zeros count nothing.
  // "123" gives order 2 and "007" gives 0.
  for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
    if (seen_nonzero) {
      ++order;
    } else if (text[i] != '0') {
      seen_nonzero = true;
    }
  }
  // At least one digit before the point is required, so ".5", a sign alone, "nan" and "inf" are
  // all refused here.
  if (digits == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && is_digit(text[i]); ++i) {
      // Each fraction digit up to and including the first non-zero one lowers the order. "0.05"
      // gives -2.
      if (!seen_nonzero) {
        --order;
        if (text[i] != '0') seen_nonzero = true;
      }
    }
  }
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    long exponent = 0;
    size_t exponent_digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i, ++exponent_digits)
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    // "1e" and "1e+" have no exponent digits and are refused.
    if (exponent_digits == 0) return false;
    order += exponent_negative ? -exponent : exponent;
  }
  // Anything left over, a trailing blank included, refuses the text.
  if (i != text.size()) return false;

  double result = 0;
  const char* first = text.data() + number_start;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, result);
  // Out of range with a negative order means the magnitude is below 1, so it is an underflow and
  // becomes a signed zero: "-1E-400" gives -0.0. A non-negative order is an overflow, which is
  // accepted only up to the bound of largest_as_written.
  if (error == std::errc::result_out_of_range) {
    if (order < 0) {
      result = negative ? -0.0 : 0.0;
    } else if (!largest_as_written(first, last, result)) {
      return false;
    }
  } else if (error != std::errc() || end != last) {
    return false;
  }
  value = result;
  return true;
}

}  // namespace console
