// The graphics screen: a frame buffer of colour numbers in one of the
// adapter modes the map program knows, with viewports, clipping, solid and
// dashed lines of normal and thick width, and text in the built-in 8x8 font.
// The frame buffer is the truth (tests assert on it); every drawing call is
// also recorded as a vector primitive, so the screen can be written both as
// an image and as a drawing. A GraphicsView shows the screen to the user.
//
// Coordinates of drawing calls are relative to the current viewport; the
// viewport itself and the recorded primitives use screen coordinates, (0, 0)
// top left, y growing downwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Adapter numbers. Detection finds the VGA; the drivers of the CGA, the
// AT&T 400-line adapter and the VGA are built in. Asking for another known
// adapter (2..7, 10) finds no driver.
enum GraphicsDriver {
  driver_detect = 0,
  driver_cga = 1,
  driver_att400 = 8,
  driver_vga = 9,
};

// Modes of the built-in drivers.
enum GraphicsMode {
  mode_cga_hi = 4,     // CGA: 640x200, 2 colours
  mode_att400_hi = 5,  // AT&T: 640x400, 2 colours
  mode_vga_lo = 0,     // VGA: 640x200, 16 colours
  mode_vga_med = 1,    // VGA: 640x350, 16 colours
  mode_vga_hi = 2,     // VGA: 640x480, 16 colours
};

// Result codes of graphics operations: 0 for success, negative for errors.
enum GraphicsResult {
  graphics_ok = 0,
  graphics_not_started = -1,
  graphics_not_detected = -2,
  graphics_driver_not_found = -3,
  graphics_invalid_driver = -4,
  graphics_invalid_mode = -10,
  graphics_error = -11,
};

// The message for a result code.
std::string graphics_result_message(int code);

enum class LineStyle { solid, dashed };
constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;

// A dashed line: this many pixels lit, then this many dark, along the
// line's longer axis, starting afresh with every line.
constexpr int kDashOn = 8;
constexpr int kDashOff = 4;

enum class HorizontalAlign { left, centre, right };
enum class VerticalAlign { top, centre, bottom };

// A rectangle of the screen, edges included.
struct ScreenRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return left > right || top > bottom; }
  bool operator==(const ScreenRect&) const = default;
};

struct Viewport {
  ScreenRect rect;
  bool clip = true;
};

// The recorded drawing, in screen coordinates. `clip` is the rectangle the
// primitive was clipped to: the viewport when it clipped, else the screen.
struct LinePrimitive {
  int x1, y1, x2, y2;
  int colour;
  LineStyle style;
  int width;
  ScreenRect clip;
};

// A text whose cell box has its top left corner at (left, top); every
// character takes kFontCellWidth pixels. Texts of blanks only are not
// recorded.
struct TextPrimitive {
  int left, top;
  std::string text;
  int colour;
  ScreenRect clip;
};

// A rectangle filled with the background colour (a cleared viewport).
struct ClearPrimitive {
  ScreenRect area;
};

using Primitive = std::variant<LinePrimitive, TextPrimitive, ClearPrimitive>;

class Graphics;

// What shows the graphics screen: a terminal picture, or nothing.
class GraphicsView {
 public:
  virtual ~GraphicsView() = default;
  // Graphics were switched on; the screen is clear.
  virtual void opened(const Graphics& graphics) = 0;
  // Pixels changed. Called after every drawing call, so a view may wait
  // before it shows them.
  virtual void changed(const Graphics& graphics) = 0;
  // Show the screen as it is now.
  virtual void present(const Graphics& graphics) = 0;
  // Graphics were switched off: show the text screen again.
  virtual void closed() = 0;
};

class Graphics {
 public:
  Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  void set_view(GraphicsView* view) { view_ = view; }

  // Switches graphics on with a driver and mode (driver_detect: the best
  // there is, whatever `mode` says). The screen is cleared and the defaults
  // set. Read the outcome with result(); on failure graphics stay off.
  void init(int driver, int mode);
  // Back to the text screen; nothing happens when graphics are off. The last
  // picture stays in the frame buffer until graphics are switched on again.
  void close();
  bool is_open() const { return open_; }

  // Sets a mode of the current driver again: clears the screen and
  // restores the defaults (full-screen viewport with clipping, the highest
  // colour, solid normal lines, text aligned left and top).
  void set_mode(int mode);

  int driver() const { return driver_; }
  int mode() const { return mode_; }
  int max_x() const { return width_ - 1; }
  int max_y() const { return height_ - 1; }
  int max_colour() const { return colours_ - 1; }

  // The code of the last failed operation, and ok from then on.
  int result();

  // Sets the viewport in screen coordinates. A rectangle that is inverted
  // or not on the screen is refused: the result becomes graphics_error and
  // the viewport stays as it was. Returns whether it was accepted.
  bool set_viewport(int left, int top, int right, int bottom, bool clip);
  Viewport viewport() const { return viewport_; }
  // Fills the viewport with the background colour (0), clipping or not.
  void clear_viewport();

  void set_colour(int colour);
  int colour() const { return colour_; }
  // Width kNormalWidth or kThickWidth; anything else is refused.
  void set_line_style(LineStyle style, int width);
  void line(int x1, int y1, int x2, int y2);

  void set_text_align(HorizontalAlign horizontal, VerticalAlign vertical);
  // Writes the text with its box placed at (x, y) as the alignment says:
  // left/top puts its top left pixel there, centre puts its middle there
  // (a text of 8 rows centred at y takes rows y-4..y+3), right/bottom puts
  // its box just left of or above the point.
  void write_text(int x, int y, std::string_view text);
  int text_height(std::string_view text) const;
  int text_width(std::string_view text) const;

  // The frame buffer: colour numbers, row after row.
  int width() const { return width_; }
  int height() const { return height_; }
  int pixel(int x, int y) const;  // 0 outside the screen
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The colour as 0xRRGGBB: the 16 standard colours, or black and white in
  // the two-colour modes.
  std::uint32_t colour_rgb(int colour) const;
  // How much taller than wide a pixel shows on a 4:3 screen (1 at 640x480,
  // 2.4 at 640x200).
  double pixel_aspect() const;

  // The drawing since the screen was last cleared. Primitives that a later
  // clear covers entirely are dropped, and so are those clipped away whole.
  const std::vector<Primitive>& primitives() const { return primitives_; }
  // Whether lines go into the drawing; they do unless switched off. A map
  // draws tens of thousands of line pieces that only a drawing file needs,
  // so a run that writes none keeps just the texts (the terminal picture
  // places them) and the clears.
  void set_record_lines(bool on) { record_lines_ = on; }

  // Brings the view up to date now (the view may hold back changes).
  void present();

 private:
  void start(int driver, int mode, int width, int height, int colours);
  void clear_screen();
  ScreenRect clip_rect() const;
  void plot(int x, int y, const ScreenRect& clip);
  void rasterise(const LinePrimitive& line);
  void record(Primitive primitive);
  void changed();

  GraphicsView* view_ = nullptr;
  bool open_ = false;
  int driver_ = driver_detect;
  int mode_ = 0;
  int width_ = 0, height_ = 0, colours_ = 2;
  int result_ = graphics_ok;
  Viewport viewport_;
  int colour_ = 1;
  LineStyle line_style_ = LineStyle::solid;
  int line_width_ = kNormalWidth;
  HorizontalAlign horizontal_ = HorizontalAlign::left;
  VerticalAlign vertical_ = VerticalAlign::top;
  std::vector<std::uint8_t> pixels_;
  std::vector<Primitive> primitives_;
  bool record_lines_ = true;
};

// The extent a primitive paints, clipped: empty when it paints nothing.
ScreenRect painted_extent(const Primitive& primitive);

}  // namespace platform
