// The PC character set (code page 437) and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode code point shown for a byte of the PC character set. Bytes
// 0..31 are the PC glyphs (smileys, arrows, ...), not control characters.
char32_t cp437_to_unicode(unsigned char byte);

// Appends the UTF-8 form of a PC character to `out`.
void append_utf8(std::string& out, unsigned char byte);

// The UTF-8 text of a string of PC characters.
std::string cp437_to_utf8(const std::string& text);

}  // namespace platform
