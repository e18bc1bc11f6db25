// The graphics screen's one font: 8 by 8 pixel cells for the printable
// characters 32..126, drawn for this program, so no font file is needed.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int kFontCellWidth = 8;
constexpr int kFontCellHeight = 8;

// One character cell, top row first; bit 7 of a row is its leftmost pixel.
using Glyph = std::array<std::uint8_t, kFontCellHeight>;

// The cell of a character. Characters outside 32..126 are shown as '?'.
const Glyph& font_glyph(unsigned char ch);

}  // namespace platform
