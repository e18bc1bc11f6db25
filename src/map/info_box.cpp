#include "map/info_box.h"

#include "console/date_stamp.h"
#include "console/format.h"
#include "console/pascal_format.h"

namespace map {
namespace {

// The plot area in text coordinates: left, top, width and height.
constexpr double kAreaLeft = 80.12544;
constexpr double kAreaTop = 10.0502;
constexpr double kAreaWidth = 500.78272;
constexpr double kAreaHeight = 180.9046;

std::string grain_size_text(double kor_gsz) {
  double d = kor_gsz * 1e-6;  // metres
  if (d * 1e6 < 0.1) return "d = " + console::format_fixed(d * 1e9, 4, 1) + " nm";
  return "d = " + console::format_fixed(d * 1e6, 4, 1) + " um";
}

}  // namespace

void draw_info_box(const Plot& plot, const material::MaterialDataSet& data,
                   const std::string& material_name, platform::Clock& clock) {
  draw_info_box(plot, grain_size_text(data.variables[material::v_kor_gsz]), material_name, clock);
}

void draw_info_box(const Plot& plot, const std::string& grain_size_text,
                   const std::string& material_name, platform::Clock& clock) {
  console::DateStamp stamp = console::make_date_stamp(clock);
  // The quarter, six pixels inside the frame at the top and the right.
  clear_box(plot, kAreaLeft + 0.75 * kAreaWidth, kAreaTop + 6 / plot.sy,
            kAreaLeft + kAreaWidth - 6 / plot.sx, kAreaTop + kAreaHeight / 4);
  int left = plot.x0 + rnd(3 * plot.w / 4.0);
  int bottom = plot.y0 + rnd(plot.h / 4.0);
  plot.graphics->line(left, bottom, plot.x0 + plot.w, bottom);
  plot.graphics->line(left, bottom, left, plot.y0);
  text_at(plot, 465, 16, material_name);
  text_at(plot, 465, 24, grain_size_text);
  text_at(plot, 465, 48, stamp.date_text);
  plot.graphics->present();
}

void draw_contour_legend(const Plot& plot, double first_level, double last_level) {
  clear_box(plot, 96, 156, 257, 183);
  text_at(plot, 96, 162, "    CONTOURS     ");
  // Levels are shown as the ten-character number text of the screens.
  text_at(plot, 96, 170, " First = " + console::format_number(first_level, console::kRight) + " /s ");
  text_at(plot, 96, 178, " Last  = " + console::format_number(last_level, console::kRight) + " /s ");
  plot.graphics->present();
}

}  // namespace map
