/*
 * Keeps a software graphics screen: a colour index byte per pixel, plus a list of drawn primitives
 * for a view to replay. init or set_mode picks a mode from a fixed table, resets the drawing state
 * and clears. Drawing calls then shift coordinates by the viewport, clamp them to 16 bits, clip
 * them, draw into pixels_, record the primitive and tell the attached view. Failures do not throw:
 * they are stored in result_, which result() hands out once and resets.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/font8x8.h"

namespace platform {
namespace {

// One supported mode: the driver and mode numbers a program asks for, with the size and colour
// count passed to start().
struct ModeInfo {
  int driver, mode, width, height, colours;
};

const ModeInfo kModes[] = {
    {driver_cga, mode_cga_hi, 640, 200, 2},
    {driver_att400, mode_att400_hi, 640, 400, 2},
    {driver_vga, mode_vga_lo, 640, 200, 16},
    {driver_vga, mode_vga_med, 640, 350, 16},
    {driver_vga, mode_vga_hi, 640, 480, 16},
};

// Adapter numbers that exist but have no driver here.
constexpr int kHighestAdapter = 10;

// Null when the driver has no such mode in the table.
const ModeInfo* find_mode(int driver, int mode) {
  for (const ModeInfo& m : kModes)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

// A driver counts as present only when the table lists some mode for it.
bool has_driver(int driver) {
  for (const ModeInfo& m : kModes)
    if (m.driver == driver) return true;
  return false;
}

// The standard 16 colours.
const std::uint32_t kPalette16[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Screen coordinates are 16-bit, as on the adapters: far-off points are
// pulled in to that range, which keeps every line short enough to draw.
int clamp16(long long v) { return static_cast<int>(std::clamp(v, -32768LL, 32767LL)); }

// The overlap of two inclusive rectangles; disjoint ones give a result with left > right or top >
// bottom.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool overlaps(const ScreenRect& a, const ScreenRect& b) { return !intersect(a, b).empty(); }

// Also true for empty text, so an empty string draws and records nothing.
bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

std::string graphics_result_message(int code) {
  switch (code) {
    case graphics_ok: return "No error";
    case graphics_not_started: return "Graphics have not been started";
    case graphics_not_detected: return "No graphics adapter found";
    case graphics_driver_not_found: return "No driver for this graphics adapter";
    case graphics_invalid_driver: return "Invalid graphics driver";
    case graphics_invalid_mode: return "Invalid mode for this graphics driver";
    case graphics_error: return "Graphics error";
    default: return "Graphics error " + std::to_string(code);
  }
}

// The screen area a primitive can change, cut to its clip. A thick line spreads one pixel to each
// side, and text takes 8 by 8 per character: "ab" at (10,20) covers (10,20) to (25,27).
ScreenRect painted_extent(const Primitive& primitive) {
  if (const auto* line = std::get_if<LinePrimitive>(&primitive)) {
    int margin = line->width > 1 ? 1 : 0;
    ScreenRect box{std::min(line->x1, line->x2) - margin, std::min(line->y1, line->y2) - margin,
                   std::max(line->x1, line->x2) + margin, std::max(line->y1, line->y2) + margin};
    return intersect(box, line->clip);
  }
  if (const auto* text = std::get_if<TextPrimitive>(&primitive)) {
    int length = static_cast<int>(text->text.size());
    ScreenRect box{text->left, text->top, text->left + length * kFontCellWidth - 1,
                   text->top + kFontCellHeight - 1};
    return intersect(box, text->clip);
  }
  // Any other alternative is a clear, whose area is its extent.
  return std::get<ClearPrimitive>(primitive).area;
}

// Detection always picks VGA at its highest mode. An unknown driver number in 1..10 is an adapter
// without a driver here; any other is invalid. On failure, nothing of the current screen is
// changed.
void Graphics::init(int driver, int mode) {
  result_ = graphics_ok;
  if (driver == driver_detect) {
    driver = driver_vga;
    mode = mode_vga_hi;
  }
  if (!has_driver(driver)) {
    result_ = driver > 0 && driver <= kHighestAdapter ? graphics_driver_not_found
                                                      : graphics_invalid_driver;
    return;
  }
  const ModeInfo* info = find_mode(driver, mode);
  if (!info) {
    result_ = graphics_invalid_mode;
    return;
  }
  start(info->driver, info->mode, info->width, info->height, info->colours);
}

// Changes mode only within the driver already started.
void Graphics::set_mode(int mode) {
  if (!open_) {
    result_ = graphics_not_started;
    return;
  }
  const ModeInfo* info = find_mode(driver_, mode);
  if (!info) {
    result_ = graphics_invalid_mode;
    return;
  }
  start(info->driver, info->mode, info->width, info->height, info->colours);
}

// Each start resets the viewport to the whole screen with clipping on, the colour to the highest
// index (15 for 16 colours), lines to solid and normal, and text alignment to top-left. It then
// clears pixels and primitives and tells the view.
void Graphics::start(int driver, int mode, int width, int height, int colours) {
  driver_ = driver;
  mode_ = mode;
  width_ = width;
  height_ = height;
  colours_ = colours;
  open_ = true;
  viewport_ = Viewport{{0, 0, width - 1, height - 1}, true};
  colour_ = colours - 1;
  line_style_ = LineStyle::solid;
  line_width_ = kNormalWidth;
  horizontal_ = HorizontalAlign::left;
  vertical_ = VerticalAlign::top;
  clear_screen();
  if (view_) view_->opened(*this);
}

void Graphics::clear_screen() {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  primitives_.clear();
}

// Closing keeps pixels and primitives; only the view is told.
void Graphics::close() {
  if (!open_) return;
  open_ = false;
  if (view_) view_->closed();
}

// Reading clears the stored code, so a second call returns graphics_ok.
int Graphics::result() {
  int code = result_;
  result_ = graphics_ok;
  return code;
}

// The viewport must lie within the screen and not be inverted; a refused one keeps the old
// viewport.
bool Graphics::set_viewport(int left, int top, int right, int bottom, bool clip) {
  if (!open_) {
    result_ = graphics_not_started;
    return false;
  }
  if (left < 0 || top < 0 || right > max_x() || bottom > max_y() || left > right || top > bottom) {
    result_ = graphics_error;
    return false;
  }
  viewport_ = Viewport{{left, top, right, bottom}, clip};
  return true;
}

void Graphics::clear_viewport() {
  if (!open_) {
    result_ = graphics_not_started;
    return;
  }
  // Clears to colour 0 whatever the current colour is.
  const ScreenRect& area = viewport_.rect;
  for (int y = area.top; y <= area.bottom; ++y)
    std::fill_n(pixels_.begin() + static_cast<long>(y) * width_ + area.left,
                area.right - area.left + 1, std::uint8_t{0});
  // What the clear covers whole is gone from the drawing too.
  std::erase_if(primitives_, [&](const Primitive& p) { return inside(painted_extent(p), area); });
  // Primitives that only partly reach into the area stay, so a clear is recorded after them for a
  // replay to blank that part. When nothing overlaps, no clear is recorded.
  bool covers_something = std::any_of(primitives_.begin(), primitives_.end(), [&](const Primitive& p) {
    return overlaps(painted_extent(p), area);
  });
  if (covers_something) primitives_.push_back(ClearPrimitive{area});
  changed();
}

// A colour outside 0..max_colour() keeps the old colour and sets graphics_error.
void Graphics::set_colour(int colour) {
  if (colour < 0 || colour > max_colour()) {
    result_ = graphics_error;
    return;
  }
  colour_ = colour;
}

// With a bad width the style is left unchanged as well.
void Graphics::set_line_style(LineStyle style, int width) {
  if (width != kNormalWidth && width != kThickWidth) {
    result_ = graphics_error;
    return;
  }
  line_style_ = style;
  line_width_ = width;
}

// Without clipping, drawing is still bounded by the whole screen, so plot never indexes past
// pixels_.
ScreenRect Graphics::clip_rect() const {
  return viewport_.clip ? viewport_.rect : ScreenRect{0, 0, max_x(), max_y()};
}

// Points outside the clip are dropped; the clip lies within the screen, so any point that passes
// indexes pixels_.
void Graphics::plot(int x, int y, const ScreenRect& clip) {
  if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
      static_cast<std::uint8_t>(colour_);
}

void Graphics::line(int x1, int y1, int x2, int y2) {
  if (!open_) {
    result_ = graphics_not_started;
    return;
  }
  // Endpoints are relative to the viewport. The origin is added in 64 bits and the sum clamped, so
  // x1 = INT_MAX becomes 32767 and does not overflow.
  LinePrimitive line{clamp16(static_cast<long long>(x1) + viewport_.rect.left),
                     clamp16(static_cast<long long>(y1) + viewport_.rect.top),
                     clamp16(static_cast<long long>(x2) + viewport_.rect.left),
                     clamp16(static_cast<long long>(y2) + viewport_.rect.top),
                     colour_, line_style_, line_width_, clip_rect()};
  // A line wholly outside its clip is neither drawn, recorded nor reported.
  if (painted_extent(line).empty()) return;
  rasterise(line);
  // Lines are recorded only when record_lines_ is set, whereas text always is.
  if (record_lines_) record(line);
  changed();
}

// Bresenham's line, each step lighting one pixel (three across the line for
// a thick one); a dashed line lights the steps of its pattern.
void Graphics::rasterise(const LinePrimitive& l) {
  int dx = std::abs(l.x2 - l.x1), dy = std::abs(l.y2 - l.y1);
  int step_x = l.x1 < l.x2 ? 1 : -1, step_y = l.y1 < l.y2 ? 1 : -1;
  bool mostly_horizontal = dx >= dy;
  // err tracks the distance from the ideal line. From (0,0) to (4,2) the steps light (0,0), (1,0),
  // (2,1), (3,1) and (4,2).
  int err = dx - dy;
  int x = l.x1, y = l.y1;
  for (int k = 0;; ++k) {
    // The dash pattern counts steps along the line: kDashOn steps lit, then kDashOff dark,
    // repeated.
    bool lit = l.style == LineStyle::solid || k % (kDashOn + kDashOff) < kDashOn;
    if (lit) {
      plot(x, y, l.clip);
      // Thickness goes across the main direction: above and below a mostly horizontal line, left
      // and right of a steep one.
      if (l.width == kThickWidth) {
        if (mostly_horizontal) {
          plot(x, y - 1, l.clip);
          plot(x, y + 1, l.clip);
        } else {
          plot(x - 1, y, l.clip);
          plot(x + 1, y, l.clip);
        }
      }
    }
    // The loop stops only on reaching the end point, so that point gets its step too.
    if (x == l.x2 && y == l.y2) break;
    int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += step_x;
    }
    if (e2 < dx) {
      err += dx;
      y += step_y;
    }
  }
}

void Graphics::set_text_align(HorizontalAlign horizontal, VerticalAlign vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

int Graphics::text_height(std::string_view) const { return kFontCellHeight; }

int Graphics::text_width(std::string_view text) const {
  return static_cast<int>(text.size()) * kFontCellWidth;
}

void Graphics::write_text(int x, int y, std::string_view text) {
  if (!open_) {
    result_ = graphics_not_started;
    return;
  }
  // Alignment moves the anchor. In a viewport at the origin, centred "abc" at x 100 starts at 100
  // - 12 = 88, and bottom-aligned text at y 50 starts at 42.
  long long left = static_cast<long long>(x) + viewport_.rect.left;
  long long top = static_cast<long long>(y) + viewport_.rect.top;
  int w = text_width(text), h = text_height(text);
  if (horizontal_ == HorizontalAlign::centre) left -= w / 2;
  if (horizontal_ == HorizontalAlign::right) left -= w;
  if (vertical_ == VerticalAlign::centre) top -= h / 2;
  if (vertical_ == VerticalAlign::bottom) top -= h;
  TextPrimitive primitive{clamp16(left), clamp16(top), std::string(text), colour_, clip_rect()};
  // Text of only spaces, or text wholly clipped, is neither drawn, recorded nor reported.
  if (blank(text) || painted_extent(primitive).empty()) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = font_glyph(static_cast<unsigned char>(text[i]));
    int cell_left = primitive.left + static_cast<int>(i) * kFontCellWidth;
    for (int row = 0; row < kFontCellHeight; ++row)
      for (int col = 0; col < kFontCellWidth; ++col)
        if (glyph[row] & (0x80 >> col)) plot(cell_left + col, primitive.top + row, primitive.clip);
  }
  record(std::move(primitive));
  changed();
}

int Graphics::pixel(int x, int y) const {
  // Reads outside the screen give 0 instead of failing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

std::uint32_t Graphics::colour_rgb(int colour) const {
  // Two-colour modes show 0 as black and any other index as white; 16-colour modes look up the
  // standard palette, masked to 0..15.
  if (colours_ == 2) return colour == 0 ? 0x000000 : 0xFFFFFF;
  return kPalette16[colour & 15];
}

double Graphics::pixel_aspect() const {
  if (width_ == 0 || height_ == 0) return 1.0;
  // One pixel's width over its height on a 4:3 screen: 640x480 gives 1.0 and 640x200 gives 2.4.
  return (3.0 * width_) / (4.0 * height_);
}

void Graphics::record(Primitive primitive) { primitives_.push_back(std::move(primitive)); }

void Graphics::changed() {
  if (view_) view_->changed(*this);
}

// Nothing is shown unless a view is attached and the screen is open.
void Graphics::present() {
  if (view_ && open_) view_->present(*this);
}

}  // namespace platform
