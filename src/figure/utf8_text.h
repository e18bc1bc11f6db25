// Text as every format of a figure can hold it. Names, labels and
// references come from files the user wrote, in whatever encoding: a
// figure shows them as UTF-8, each byte that is no part of a character
// as U+FFFD, so that the SVG stays well-formed XML and PDF, PNG, SVG and
// page show the same text.
#pragma once

#include <string>
#include <string_view>

namespace figure {

// `bytes` as valid UTF-8: every invalid sequence (a stray byte, a cut
// character, an overlong form, a surrogate, a code beyond U+10FFFF) and
// every character XML 1.0 forbids (controls other than tab, line feed and
// carriage return; U+FFFE, U+FFFF) becomes U+FFFD.
std::string figure_text(std::string_view bytes);

}  // namespace figure
