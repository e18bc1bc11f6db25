#include "figure/text_metrics.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace figure {
namespace {

// DejaVu Sans's advance widths in its own font units, 2048 to the em, taken
// from DejaVuSans.ttf (version 2.37). The oblique face has the same
// advances, so italic text measures the same.
constexpr double kUnitsPerEm = 2048;
constexpr double kMmPerPoint = 25.4 / 72;

// Printable ASCII, space (32) to tilde (126).
constexpr std::array<std::uint16_t, 95> kAsciiAdvances = {
    651, 821, 942, 1716, 1303, 1946, 1597, 563, 799, 799, 1024, 1716, 651, 739, 651, 690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690, 690, 1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604, 604, 1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799, 690, 799, 1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721, 1300, 1298, 569, 569, 1186, 569, 1995, 1298, 1253,
    1300, 1300, 842, 1067, 803, 1298, 1212, 1675, 1212, 1212, 1075, 1303, 690, 1303, 1716};

struct Advance {
  char32_t code;
  std::uint16_t units;
};

// The other characters the figures set, by code point.
constexpr std::array<Advance, 33> kOtherAdvances = {{
    {0x00B0, 1024},  // ° degree
    {0x00B2, 821},   // ² superscript two
    {0x00B3, 821},   // ³
    {0x00B5, 1303},  // µ micro sign
    {0x00B7, 651},   // · middle dot
    {0x00B9, 821},   // ¹
    {0x00D7, 1716},  // × multiplication
    {0x03B5, 1107},  // ε
    {0x03BC, 1303},  // μ Greek mu
    {0x03C3, 1298},  // σ
    {0x03C4, 1233},  // τ
    {0x2013, 1024},  // – en dash
    {0x2070, 821},   // ⁰
    {0x2074, 821},   // ⁴
    {0x2075, 821},   // ⁵
    {0x2076, 821},   // ⁶
    {0x2077, 821},   // ⁷
    {0x2078, 821},   // ⁸
    {0x2079, 821},   // ⁹
    {0x207B, 1081},  // ⁻ superscript minus
    {0x2080, 821},   // ₀ subscript zero
    {0x2081, 821},   // ₁
    {0x2082, 821},   // ₂
    {0x2083, 821},   // ₃
    {0x2084, 821},   // ₄
    {0x2085, 821},   // ₅
    {0x2086, 821},   // ₆
    {0x2087, 821},   // ₇
    {0x2088, 821},   // ₈
    {0x2089, 821},   // ₉
    {0x2098, 1276},  // ₘ subscript m
    {0x209B, 764},   // ₛ subscript s
    {0x2212, 1716},  // − minus
}};
static_assert(std::is_sorted(kOtherAdvances.begin(), kOtherAdvances.end(),
                             [](const Advance& a, const Advance& b) { return a.code < b.code; }),
              "looked up by binary search");

// Any character not in the tables (and a byte that is not UTF-8).
constexpr double kFallbackEm = 0.6;

// Heights in font units: the top of the capitals (H, E), and the font's
// descent below the baseline (hhea), which also bounds its descenders.
constexpr double kCapHeightUnits = 1493;
constexpr double kDescentUnits = 483;

double advance_em(char32_t code) {
  if (code >= 32 && code <= 126) return kAsciiAdvances[code - 32] / kUnitsPerEm;
  const auto* found = std::lower_bound(kOtherAdvances.begin(), kOtherAdvances.end(), code,
                                       [](const Advance& a, char32_t c) { return a.code < c; });
  if (found != kOtherAdvances.end() && found->code == code) return found->units / kUnitsPerEm;
  return kFallbackEm;
}

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point that starts at text[i], advancing i past it. A byte that
// does not start a well-formed sequence is taken alone, as U+FFFD.
char32_t next_code(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t code = 0, least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, least = 0x10000;
  else return 0xFFFD;
  std::size_t j = i;
  for (int k = 1; k < length; ++k, ++j) {
    if (j >= text.size() || !continuation(static_cast<unsigned char>(text[j]))) return 0xFFFD;
    code = code << 6 | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0xFFFD;
  i = j;
  return code;
}

double em_to_mm(double em, double size) { return em * size * kMmPerPoint; }

}  // namespace

double text_width(std::string_view utf8, double size) {
  double em = 0;
  for (std::size_t i = 0; i < utf8.size();) em += advance_em(next_code(utf8, i));
  return em_to_mm(em, size);
}

double cap_height(double size) { return em_to_mm(kCapHeightUnits / kUnitsPerEm, size); }

double descent(double size) { return em_to_mm(kDescentUnits / kUnitsPerEm, size); }

}  // namespace figure
