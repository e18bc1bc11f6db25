#include "console/text.h"

#include <cfloat>
#include <charconv>
#include <system_error>

namespace console {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The largest double written with the 15 significant digits of the data
// files is 1.79769313486232E+308, a little above the largest double itself,
// so that it would not read back. A text up to that value reads as the
// largest double.
bool largest_as_written(const char* first, const char* last, double& result) {
  long double wide = 0;
  auto [end, error] = std::from_chars(first, last, wide);
  if (error != std::errc() || end != last) return false;
  const bool negative = wide < 0;
  if ((negative ? -wide : wide) > 1.79769313486232E+308L) return false;
  result = negative ? -DBL_MAX : DBL_MAX;
  return true;
}

}  // namespace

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
  while (rest.size() > width) {
    size_t cut = rest.rfind(' ', width);
    // A word too long for a line is cut after itself.
    if (cut == std::string::npos || cut == 0) cut = rest.find(' ', width);
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut + 1);
  }
  lines.push_back(rest);
  return lines;
}

std::string shortened(const std::string& text, size_t max_characters) {
  constexpr char kEllipsis[] = "...";
  const size_t keep = max_characters > 3 ? max_characters - 3 : 0;
  std::string out;
  size_t characters = 0, kept_bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // A byte that starts a character (not a UTF-8 continuation byte).
    if ((byte & 0xC0) != 0x80) {
      if (characters == keep) kept_bytes = out.size();
      if (++characters > max_characters) return out.substr(0, kept_bytes) + kEllipsis;
    }
    out += byte < 32 || byte == 127 ? ' ' : text[i];
  }
  return out;
}

bool parse_real(const std::string& text, double& value) {
  size_t i = 0;
  while (i < text.size() && is_separator(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // from_chars takes no "+", so the number proper starts after the sign.
  const size_t number_start = negative ? i - 1 : i;

  // The decimal order of the first non-zero digit, counted without the
  // exponent; it tells an underflow from an overflow below.
  long order = 0;
  bool seen_nonzero = false;
  size_t digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i, ++digits) {
    if (seen_nonzero) {
      ++order;
    } else if (text[i] != '0') {
      seen_nonzero = true;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && is_digit(text[i]); ++i) {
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
    if (exponent_digits == 0) return false;
    order += exponent_negative ? -exponent : exponent;
  }
  if (i != text.size()) return false;

  double result = 0;
  const char* first = text.data() + number_start;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, result);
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
