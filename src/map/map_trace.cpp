/*
 * Formats each column's diagnostic lines into a text writer: the contour table walks the samples
 * from the top of the axis down, the boundary table reports each field change with its bracket
 * width in stress steps, and the count line closes the map. These functions only write; none of
 * them changes the state they are given.
 */
#include "map/map_trace.h"

#include <cmath>
#include <string>

#include "console/pascal_format.h"
#include "physics/mechanisms.h"

namespace map {

using console::format_exponent;
using console::format_fixed;
using console::format_integer;

namespace {

std::string short_name(int id) { return std::string(physics::mechanism_short_name(id)); }

}  // namespace

void write_contour_table(platform::TextWriter& out, const MapState& state) {
  const MapGrid& g = state.grid;
  const int n = g.contours;
  out.write_line("[c]   LgCntr    C'mark     stress    rate        visible field");
  // Counting down from N + 1 to 0 puts the top of the stress axis first.
  for (int i = n + 1; i >= 0; --i) {
    const ColumnSample& s = state.samples[i];
    std::string line = format_integer(i, 3);
    // The axis ends have no contour level or mark. The 22-character filler is as wide as the level
    // and mark fields together, so the stress column stays aligned.
    if (i == 0 || i == n + 1)
      line += "     --limit--        ";
    else
      line += " " + format_fixed(log10_of(g.level[i]), 8, 1) + "  " +
              format_fixed(state.marks[i], 9, 5) + "  ";
    line += format_fixed(s.stress, 8, 3) + " " + format_exponent(s.rate, 12) + " " +
            (s.visible ? "  Visible " : "Invisible ") + short_name(s.mech);
    out.write_line(line);
  }
  out.write_line();
}

void write_boundary_table(platform::TextWriter& out, const BoundaryTable& table,
                          double lambda_step) {
  out.write_line();
  for (int k = 1; k <= table.count; ++k) {
    const BoundaryRecord& b = table.record[k];
    // The bracket width is measured in stress steps. For example, hi -2.0, lo -2.75 and step 0.5
    // give 1.5, which gets FIX !. A width of exactly 1.0 is not flagged because the test is
    // strict.
    double width = std::abs(b.hi_stress - b.lo_stress) / lambda_step;
    out.write_line("Boundary#" + format_integer(k, 2) + " " + short_name(b.lo_mech) + ": " +
                   short_name(b.hi_mech) + " " + format_fixed(b.lo_stress, 8, 3) + " " +
                   format_fixed(b.hi_stress, 8, 3) + " " + format_fixed(b.mid_stress, 8, 3) + " " +
                   format_fixed(width, 8, 3) + (width > 1.0 ? " FIX !" : ""));
  }
}

void write_no_boundaries(platform::TextWriter& out) {
  out.write_line("No field boundaries at this temperature");
}

void write_rate_count(platform::TextWriter& out, long count) {
  out.write_line();
  out.write_line("SRcount =" + format_integer(count, 0));
}

}  // namespace map
