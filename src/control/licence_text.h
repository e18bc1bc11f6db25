// The sections of the GNU General Public License, version 2, that the
// warranty and copying screens quote, broken into lines for their
// 60-column body. The wording is the licence's own (see COPYING).
#pragma once

#include <span>

namespace control {

// Section 11, the "NO WARRANTY" paragraph: twelve lines, each two blanks in.
std::span<const char* const> warranty_lines();

// Section 3 from its opening sentence to the end of item b): seventeen lines.
std::span<const char* const> copying_lines();

// Item c) of section 3: six lines.
std::span<const char* const> copying_continued_lines();

}  // namespace control
