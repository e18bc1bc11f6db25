/*
 * Rewrites any bytes as UTF-8 that XML 1.0 accepts. ASCII bytes are taken directly, longer
 * sequences are decoded by console::utf8_sequence, and each rejected byte or character becomes
 * U+FFFD.
 */
#include "figure/utf8_text.h"

#include <utility>

#include "console/text.h"

namespace figure {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool allowed_in_xml(char32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

std::string figure_text(std::string_view bytes) {
  const std::string text(bytes);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const auto [code, length] = byte < 0x80 ? std::pair<char32_t, size_t>{byte, 1} : console::utf8_sequence(text, i);
    if (length > 0 && allowed_in_xml(code)) out.append(text, i, length);
    else out += kReplacement;
    // A length of zero marks a bad byte. It is replaced alone, and the next byte is tried as a
    // fresh start.
    i += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace figure
