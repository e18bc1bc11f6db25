/*
 * Turns a Graphics screen into image files: a palette PNG built from the frame buffer or an SVG
 * built from the recorded primitives, plus an in-memory RGB PNG from 32-bit pixels. For PNG,
 * write_png packs the pixels into 1- or 4-bit rows, fills a plain PngJob with rows, palette and
 * pixel shape, and runs encode_png inside write_output_file's callback; libpng errors return
 * through on_png_error's longjmp to the caller's setjmp, with the message left in the job. For
 * SVG, svg_drawing walks the primitives in order, grouping consecutive ones with the same clip and
 * defining each distinct clip once.
 */
#include "platform/image_files.h"

#include <png.h>
#include <zlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/font8x8.h"
#include "platform/output_files.h"

namespace platform {
namespace {

bool ends_with_ignoring_case(const std::string& name, const char* ending) {
  size_t n = std::strlen(ending);
  // A name no longer than the ending is refused, so ".png" alone or "png" matches nothing.
  if (name.size() <= n) return false;
  return strncasecmp(name.c_str() + name.size() - n, ending, n) == 0;
}

// What the PNG encoder needs, in plain data: the encoder returns through
// longjmp on errors, so no object with a destructor may live in its frame.
struct PngJob {
  const std::uint8_t* rows;  // packed: bit_depth bits a pixel, rows start on a byte
  size_t row_bytes;
  int width, height;
  int bit_depth;
  png_color palette[16];
  int palette_size;
  png_uint_32 x_per_unit, y_per_unit;  // pixel shape; 0 for square pixels
  // Filled by on_png_error before the jump back; value-initialisation zeroes it, so an empty
  // string means libpng left no message.
  char error[200];
};

void on_png_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  // The message is copied into the job because the jump leaves libpng's frame; snprintf truncates
  // it to the 200 bytes.
  std::snprintf(job->error, sizeof job->error, "%s", message);
  // Returns to the setjmp of whichever function created this png struct; libpng requires an error
  // callback not to return normally.
  png_longjmp(png, 1);
}

// Warnings are ignored, so nothing is printed and writing goes on.
void on_png_warning(png_structp, png_const_charp) {}

bool encode_png(PngJob* job, std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, on_png_error, on_png_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // setjmp returns nonzero when on_png_error jumps back; both structs are freed there and the
  // caller reads job->error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height),
               job->bit_depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job->palette, job->palette_size);
  // pHYs is written only for non-square pixels; pixel_shape leaves both numbers 0 for a 4:3 grid
  // such as 640 by 480.
  if (job->x_per_unit != 0)
    png_set_pHYs(png, info, job->x_per_unit, job->y_per_unit, PNG_RESOLUTION_UNKNOWN);
  // Run-length matching only: a map is flat colour and thin lines, which
  // it packs in a third of the default search's time, for a file about a
  // third larger (some 10 KB).
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // Each row starts row_bytes after the previous one in the buffer packed_rows made.
  for (int y = 0; y < job->height; ++y) png_write_row(png, job->rows + static_cast<size_t>(y) * job->row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Output callback for rgb_png_bytes: the io pointer is the caller's std::string, and each chunk
// libpng produces is appended to it.
void append_png_bytes(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Memory output needs no flushing, but png_set_write_fn takes a flush callback.
void flush_nothing(png_structp) {}

// The frame buffer's rows packed as the PNG stores them, `bits` (1, 2 or 4)
// bits a pixel, the leftmost pixel in the high bits. Done here in one pass
// rather than by the encoder row by row; `per_byte` is a constant in each
// instance, so the loop is a few shifts a byte.
template <int bits>
void pack_rows(const std::uint8_t* pixels, size_t width, size_t height, size_t row_bytes, std::uint8_t* rows) {
  constexpr size_t per_byte = 8 / bits;
  for (size_t y = 0; y < height; ++y) {
    const std::uint8_t* in = pixels + y * width;
    std::uint8_t* out = rows + y * row_bytes;
    size_t x = 0;
    // Whole bytes first, each holding per_byte pixels with the first shifted furthest left: at 4
    // bits, pixels 3 and 10 give 0x3A.
    for (; x + per_byte <= width; x += per_byte) {
      unsigned byte = 0;
      for (size_t k = 0; k < per_byte; ++k) byte = byte << bits | in[x + k];
      *out++ = static_cast<std::uint8_t>(byte);
    }
    // With 4 bits and width 5 the row has 3 bytes, and this last one holds pixel 4 in its high
    // nibble and 0 below.
    if (x < width) {  // a last byte, filled up with pixels of colour 0
      unsigned byte = 0;
      for (size_t k = 0; k < per_byte; ++k) byte = byte << bits | (x + k < width ? in[x + k] : 0u);
      *out = static_cast<std::uint8_t>(byte);
    }
  }
}

std::vector<std::uint8_t> packed_rows(const std::vector<std::uint8_t>& pixels, int width, int height,
                                      int bits, size_t& row_bytes) {
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // Bytes per row, rounded up: 640 pixels take 320 bytes at 4 bits and 80 at 1 bit.
  row_bytes = (w * static_cast<size_t>(bits) + 7) / 8;
  std::vector<std::uint8_t> rows(row_bytes * h, 0);
  // Any depth other than 1 or 2 is packed at 4 bits; write_png asks only for 1 or 4.
  if (bits == 1) pack_rows<1>(pixels.data(), w, h, row_bytes, rows.data());
  else if (bits == 2) pack_rows<2>(pixels.data(), w, h, row_bytes, rows.data());
  else pack_rows<4>(pixels.data(), w, h, row_bytes, rows.data());
  return rows;
}

// The pixel shape as pixels per unit across and down: 640x200 pixels on a
// 4:3 screen are 2.4 times as tall as wide, 12 across for 5 down.
void pixel_shape(int width, int height, png_uint_32& across, png_uint_32& down) {
  across = down = 0;
  // 4:3 means square pixels: 640 by 480 gives 1920 on both sides and no pHYs chunk.
  if (4 * height == 3 * width) return;
  // Pixel width to height is 3*width to 4*height, reduced by their greatest common divisor from
  // Euclid's loop: for 640 by 200, 1920 and 800 share 160, giving 12 and 5; for 640 by 400, 1920
  // and 1600 share 320, giving 6 and 5.
  unsigned a = 3u * static_cast<unsigned>(width), b = 4u * static_cast<unsigned>(height);
  unsigned x = a, y = b;
  while (y != 0) {
    unsigned r = x % y;
    x = y;
    y = r;
  }
  across = a / x;
  down = b / x;
}

std::string hex_colour(std::uint32_t rgb) {
  char text[8];
  // Only the low 24 bits are used, so the text is always 7 characters and fits the 8-byte buffer
  // with its terminator.
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

// A pixel's centre.
std::string centre(int v) {
  char text[16];
  // In SVG coordinates pixel v's centre is v + 0.5, so pixel 0 becomes "0.5" and pixel 479
  // "479.5".
  std::snprintf(text, sizeof text, "%.1f", v + 0.5);
  return text;
}

std::string rect_attributes(const ScreenRect& r) {
  // ScreenRect bounds are inclusive, hence the + 1: {5, 5, 30, 30} is 26 by 26.
  return "x=\"" + std::to_string(r.left) + "\" y=\"" + std::to_string(r.top) + "\" width=\"" +
         std::to_string(r.right - r.left + 1) + "\" height=\"" + std::to_string(r.bottom - r.top + 1) +
         "\"";
}

// Text content as the screen shows it: characters the font lacks are '?'.
std::string xml_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // Only &, < and > are escaped; quotes need no escape in element content.
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (u < 32 || u > 126) out += '?';
    else out += c;
  }
  return out;
}

std::string svg_line(const LinePrimitive& l, const Graphics& g) {
  std::string s = "<line x1=\"" + centre(l.x1) + "\" y1=\"" + centre(l.y1) + "\" x2=\"" + centre(l.x2) +
                  "\" y2=\"" + centre(l.y2) + "\" stroke=\"" + hex_colour(g.colour_rgb(l.colour)) +
                  "\" stroke-width=\"" + std::to_string(l.width) + "\"";
  // Dashes use butt caps so the gaps keep their full kDashOff length; solid lines get square caps,
  // which extend each end by half the stroke and so cover the end pixels as the screen does.
  if (l.style == LineStyle::dashed)
    s += " stroke-linecap=\"butt\" stroke-dasharray=\"" + std::to_string(kDashOn) + " " +
         std::to_string(kDashOff) + "\"";
  else
    s += " stroke-linecap=\"square\"";
  return s + "/>\n";
}

std::string svg_text(const TextPrimitive& t, const Graphics& g) {
  // Leading and trailing blanks are trimmed: for "  ab " first is 2 and last 3, so the text starts
  // two cells (16 pixels) right of the left edge and shows "ab".
  size_t first = t.text.find_first_not_of(' ');
  size_t last = t.text.find_last_not_of(' ');
  std::string_view shown = std::string_view(t.text).substr(first, last - first + 1);
  int x = t.left + static_cast<int>(first) * kFontCellWidth;
  int y = t.top + kFontCellHeight - 1;  // the baseline: descenders use the cell's last row
  // textLength with spacingAndGlyphs stretches the monospace font so each shown character fills
  // exactly one cell width, whatever the font's own width.
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" fill=\"" +
         hex_colour(g.colour_rgb(t.colour)) + "\" textLength=\"" +
         std::to_string(static_cast<int>(shown.size()) * kFontCellWidth) +
         "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + xml_text(shown) + "</text>\n";
}

}  // namespace

std::optional<ImageFormat> image_format_for(const std::string& name) {
  if (ends_with_ignoring_case(name, ".png")) return ImageFormat::png;
  if (ends_with_ignoring_case(name, ".svg")) return ImageFormat::svg;
  return std::nullopt;
}

std::string svg_drawing(const Graphics& g) {
  const int w = g.width(), h = g.height();
  const ScreenRect screen{0, 0, w - 1, h - 1};
  std::vector<ScreenRect> clips;  // clipPath n is clips[n - 1]
  std::string defs, body;
  auto clip_of = [](const Primitive& p) {
    if (const auto* l = std::get_if<LinePrimitive>(&p)) return l->clip;
    if (const auto* t = std::get_if<TextPrimitive>(&p)) return t->clip;
    return ScreenRect{};
  };
  ScreenRect open_clip = screen;  // the clip of the group being written
  for (const Primitive& p : g.primitives()) {
    // Clears carry no clip of their own and are written at screen level, outside any group.
    ScreenRect clip = std::holds_alternative<ClearPrimitive>(p) ? screen : clip_of(p);
    // A group opens only when the clip changes, so consecutive primitives with one clip share a
    // <g>, and the whole-screen clip needs no group at all.
    if (!(clip == open_clip)) {
      if (!(open_clip == screen)) body += "</g>\n";
      if (!(clip == screen)) {
        // Each distinct rectangle is defined once; the id comes from its position in clips before
        // any push, so a later primitive returning to that clip reuses the same id.
        auto found = std::find(clips.begin(), clips.end(), clip);
        std::string id = "clip" + std::to_string(found - clips.begin() + 1);
        if (found == clips.end()) {
          clips.push_back(clip);
          defs += "<clipPath id=\"" + id + "\"><rect " + rect_attributes(clip) + "/></clipPath>\n";
        }
        body += "<g clip-path=\"url(#" + id + ")\">\n";
      }
      open_clip = clip;
    }
    if (const auto* l = std::get_if<LinePrimitive>(&p)) body += svg_line(*l, g);
    else if (const auto* t = std::get_if<TextPrimitive>(&p)) body += svg_text(*t, g);
    else
      body += "<rect " + rect_attributes(std::get<ClearPrimitive>(p).area) + " fill=\"" +
              hex_colour(g.colour_rgb(0)) + "\"/>\n";
  }
  // Closes the group the loop may have left open.
  if (!(open_clip == screen)) body += "</g>\n";

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The height is three quarters of the width, and preserveAspectRatio none stretches the viewBox
  // into it, so a 640 by 200 mode still fills a 640 by 480 picture.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(w) +
         "\" height=\"" + std::to_string(w * 3 / 4) + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\" preserveAspectRatio=\"none\">\n";
  if (!defs.empty()) out += "<defs>\n" + defs + "</defs>\n";
  // Colour 0 fills the whole screen behind the primitives.
  out += "<rect " + rect_attributes(screen) + " fill=\"" + hex_colour(g.colour_rgb(0)) + "\"/>\n";
  out += "<g font-family=\"monospace\" font-size=\"10\">\n" + body + "</g>\n</svg>\n";
  return out;
}

bool write_png(const Graphics& g, const std::string& name, std::string& error) {
  // An empty frame buffer, as for a Graphics never initialised, is refused before any file is
  // touched.
  if (g.pixels().empty()) {
    error = "there is no graphics screen";
    return false;
  }
  PngJob job{};
  job.width = g.width();
  job.height = g.height();
  job.palette_size = g.max_colour() + 1;
  // Two colours fit in 1 bit a pixel; up to 16 need 4.
  job.bit_depth = job.palette_size <= 2 ? 1 : 4;
  // rows owns the packed data that job.rows points into; it stays alive until write_output_file
  // returns.
  const std::vector<std::uint8_t> rows = packed_rows(g.pixels(), job.width, job.height, job.bit_depth, job.row_bytes);
  job.rows = rows.data();
  for (int c = 0; c < job.palette_size; ++c) {
    std::uint32_t rgb = g.colour_rgb(c);
    // colour_rgb gives 0xRRGGBB; each cast keeps the low byte of its shift.
    job.palette[c] = png_color{static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                               static_cast<png_byte>(rgb)};
  }
  pixel_shape(job.width, job.height, job.x_per_unit, job.y_per_unit);
  // encode_png runs inside write_output_file's callback with the file it opened, and the lambda
  // reports failure through message.
  return write_output_file(name, error, [&](std::FILE* file, std::string& message) {
    if (encode_png(&job, file)) return true;
    message = job.error[0] ? job.error : "the image could not be encoded";
    // A stream error on the file overrides libpng's message with the system's reason.
    if (std::ferror(file)) message = std::strerror(errno);
    return false;
  });
}

bool write_svg(const Graphics& g, const std::string& name, std::string& error) {
  if (g.pixels().empty()) {
    error = "there is no graphics screen";
    return false;
  }
  return write_file(name, svg_drawing(g), error);
}

bool write_image(const Graphics& g, const std::string& name, ImageFormat format, std::string& error) {
  // Any format other than png is written as SVG.
  return format == ImageFormat::png ? write_png(g, name, error) : write_svg(g, name, error);
}

bool rgb_png_bytes(const unsigned char* pixels, int width, int height, int stride, int dpi, std::string& bytes,
                   std::string& error) {
  PngJob job{};
  // Here job carries only the error text; its other fields stay unused.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  std::vector<std::uint8_t> row(static_cast<size_t>(width) * 3);
  // On a libpng error control returns here, with the message in job.error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = job.error;
    return false;
  }
  // Output goes to bytes through append_png_bytes, not to a FILE; anything already in bytes stays
  // in front.
  png_set_write_fn(png, &bytes, append_png_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Dots per inch become dots per metre, rounded: 96 dpi gives 96 / 0.0254 = 3779.5, stored as
  // 3780.
  const auto per_metre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  // A figure is flat colour with smooth edges: the difference to the pixel
  // on the left and zlib's fastest level pack it in under half the time of
  // the adaptive filters with the default level, a tenth larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Each row is read as 32-bit words starting stride bytes apart; the shifts take red, green and
    // blue by value, so byte order does not matter, and the top byte is dropped.
    const auto* in = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
    std::uint8_t* out = row.data();
    for (int x = 0; x < width; ++x, out += 3) {
      const std::uint32_t p = in[x];
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace platform
