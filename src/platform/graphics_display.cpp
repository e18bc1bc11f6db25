/*
 * Turns the graphics screen into terminal output and decides when it is sent. terminal_picture
 * asks the chafa library which image protocol and colour depth the terminal takes. It then either
 * hands the whole frame buffer to a canvas as RGBA in the matching pixel mode, or reduces it to
 * braille dots, and wraps the printed canvas in cursor positioning centred across the terminal. In
 * character art the screen's texts are kept out of the dots and written back as terminal
 * characters, on the cells picture_texts chooses. TerminalGraphicsView calls it from paint:
 * throttled by changed(), forced by present() when a change is pending, and on a cleared terminal
 * after opened(), repaint() or a change of size, while closed() hands the terminal back to the
 * text display.
 */
#include "platform/graphics_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "platform/chafa_library.h"
#include "platform/files.h"
#include "platform/font8x8.h"

namespace platform {
namespace {

// Between two pictures while drawing goes on: images travel whole, so they
// are sent less often than character art.
constexpr auto kSymbolRepaintInterval = std::chrono::milliseconds(200);
constexpr auto kImageRepaintInterval = std::chrono::milliseconds(1000);
// Cell size assumed when the terminal does not report its pixels.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;
// Deletes every kitty image on the screen.
const char kKittyDeleteAll[] = "\x1b_Ga=d\x1b\\";

// Tested in this order, so a terminal with kitty sequences gets kitty images even if it also takes
// sixels; character art when none of the three image sequences is known.
PictureKind kind_of(const ChafaLibrary& chafa, ChafaTermInfo* info) {
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return PictureKind::kitty;
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureKind::iterm2;
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureKind::sixels;
  return PictureKind::symbols;
}

// The deepest colour the terminal takes: direct colour, then the 240-colour palette, then 16
// colours, else only the default foreground and background.
ChafaCanvasMode canvas_mode_of(const ChafaLibrary& chafa, ChafaTermInfo* info) {
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return CHAFA_CANVAS_MODE_INDEXED_240;
  if (chafa.term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) return CHAFA_CANVAS_MODE_INDEXED_16;
  return CHAFA_CANVAS_MODE_FGBG;
}

ChafaPixelMode pixel_mode_of(PictureKind kind) {
  switch (kind) {
    case PictureKind::sixels: return CHAFA_PIXEL_MODE_SIXELS;
    case PictureKind::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PictureKind::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    default: return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

// Writes pixel `index` as four bytes R, G, B and opaque alpha, so `image` must hold at least 4 *
// (index + 1) bytes; 0x00AA00 becomes 0, 0xAA, 0, 0xFF.
void put_rgba(std::vector<std::uint8_t>& image, size_t index, std::uint32_t rgb) {
  image[4 * index] = static_cast<std::uint8_t>(rgb >> 16);
  image[4 * index + 1] = static_cast<std::uint8_t>(rgb >> 8);
  image[4 * index + 2] = static_cast<std::uint8_t>(rgb);
  image[4 * index + 3] = 0xFF;
}

// The pixels of the screen's texts, each text's cells within its clip.
std::vector<bool> text_pixels(const Graphics& g) {
  std::vector<bool> mask(static_cast<size_t>(g.width()) * static_cast<size_t>(g.height()), false);
  for (const Primitive& p : g.primitives()) {
    const auto* t = std::get_if<TextPrimitive>(&p);
    if (!t) continue;
    // Right and bottom are the smallest of the cell box, the clip and the screen edge, left and
    // top the largest, so a text partly off the screen marks only pixels on it and an empty
    // intersection marks none.
    const int right = std::min({t->left + kFontCellWidth * static_cast<int>(t->text.size()) - 1, t->clip.right, g.width() - 1});
    const int bottom = std::min({t->top + kFontCellHeight - 1, t->clip.bottom, g.height() - 1});
    for (int y = std::max({t->top, t->clip.top, 0}); y <= bottom; ++y)
      for (int x = std::max({t->left, t->clip.left, 0}); x <= right; ++x)
        mask[static_cast<size_t>(y) * static_cast<size_t>(g.width()) + static_cast<size_t>(x)] = true;
  }
  return mask;
}

// The frame buffer reduced to a grid of width x height dots, each dot with
// the highest colour of the pixels under it, as RGBA with every dot drawn
// as a block of `scale_x` x `scale_y` pixels. Pixels in `left_out` count
// as dark.
std::vector<std::uint8_t> dots_rgba(const Graphics& g, int width, int height, int scale_x, int scale_y,
                                    const std::vector<bool>& left_out) {
  // Colour number per dot, 0 meaning dark.
  std::vector<int> colour(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < g.height(); ++y) {
    // Integer scaling puts each screen pixel in one dot row, with the product taken in long: with
    // 480 screen rows and 120 dot rows, pixel row 240 falls in dot row 60.
    int ty = static_cast<int>(static_cast<long>(y) * height / g.height());
    for (int x = 0; x < g.width(); ++x) {
      int c = g.pixel(x, y);
      // Background and text pixels add nothing, so the texts written over the picture leave no
      // smudge of dots under them.
      if (c == 0 || left_out[static_cast<size_t>(y) * static_cast<size_t>(g.width()) + static_cast<size_t>(x)])
        continue;
      int tx = static_cast<int>(static_cast<long>(x) * width / g.width());
      int& target = colour[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
      // The highest colour number wins, not the brightest colour, and one lit pixel is enough to
      // light the dot.
      target = std::max(target, c);
    }
  }
  // Each dot becomes a scale_x by scale_y block, so the image is width * scale_x by height *
  // scale_y pixels.
  const size_t image_width = static_cast<size_t>(width) * static_cast<size_t>(scale_x);
  std::vector<std::uint8_t> image(colour.size() * static_cast<size_t>(scale_x * scale_y) * 4);
  for (size_t y = 0; y < static_cast<size_t>(height) * static_cast<size_t>(scale_y); ++y)
    for (size_t x = 0; x < image_width; ++x)
      put_rgba(image, y * image_width + x,
               g.colour_rgb(colour[y / static_cast<size_t>(scale_y) * static_cast<size_t>(width) +
                                   x / static_cast<size_t>(scale_x)]));
  return image;
}

// One RGBA pixel per frame-buffer pixel in the same order, handed over at the frame buffer's own
// size for the image kinds.
std::vector<std::uint8_t> full_rgba(const Graphics& g) {
  std::vector<std::uint8_t> image(g.pixels().size() * 4);
  for (size_t i = 0; i < g.pixels().size(); ++i) put_rgba(image, i, g.colour_rgb(g.pixels()[i]));
  return image;
}

// Cursor positioning; row and column count from 1.
std::string cursor_to(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The colour sequence of a text, as the canvas mode allows.
std::string text_colour(std::uint32_t rgb, ChafaCanvasMode mode) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF), b = static_cast<int>(rgb & 0xFF);
  switch (mode) {
    case CHAFA_CANVAS_MODE_TRUECOLOR:
      return "\x1b[0;38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
    case CHAFA_CANVAS_MODE_INDEXED_240:
      // Each component is scaled to 0..5 by integer division and indexed into the 6x6x6 cube that
      // starts at 16: 0xFFFF55 gives 5, 5, 1 and index 16 + 180 + 30 + 1 = 227.
      return "\x1b[0;38;5;" + std::to_string(16 + 36 * (r * 5 / 255) + 6 * (g * 5 / 255) + b * 5 / 255) + "m";
    // 16-colour and two-colour terminals get only a reset, so texts show in the terminal's default
    // colour.
    default:
      return "\x1b[0m";
  }
}

}  // namespace

std::vector<PictureText> picture_texts(const Graphics& g, int width, int height) {
  std::vector<PictureText> placed;
  // An empty picture or a screen without pixels places nothing, which also keeps the divisions
  // below off zero.
  if (width <= 0 || height <= 0 || g.width() <= 0 || g.height() <= 0) return placed;
  // Cells already holding a word; words of earlier primitives win.
  std::vector<bool> taken(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  auto cell = [&](int row, int column) { return static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column); };
  for (const Primitive& p : g.primitives()) {
    const auto* t = std::get_if<TextPrimitive>(&p);
    if (!t) continue;
    // A text is placed by the pixel row through its middle and is dropped whole when that row is
    // clipped away or off the screen.
    const int middle_y = t->top + kFontCellHeight / 2;
    if (middle_y < t->clip.top || middle_y > t->clip.bottom || middle_y < 0 || middle_y >= g.height()) continue;
    // With a 640x480 screen on 80x60 cells and a text top of 200: the middle is 204, and the row
    // is 204 * 60 / 480 = 25.
    const int row = static_cast<int>(static_cast<long>(middle_y) * height / g.height());
    const int length = static_cast<int>(t->text.size());
    // The text's cells centred on where its pixels lie.
    const int middle_x = t->left + kFontCellWidth * length / 2;
    // The picture column of the text's middle, less half its length, rounded: ELASTIC (7
    // characters) at left 100 with 8-pixel cells has its middle at 128, which is column 16, so
    // first = floor(16 - 3.5 + 0.5) = 13.
    const int first = static_cast<int>(std::floor(static_cast<double>(middle_x) * width / g.width() - length / 2.0 + 0.5));
    for (int i = 0; i < length;) {
      // Blanks write nothing, so they only separate words and take no cell.
      if (t->text[static_cast<size_t>(i)] == ' ') {
        ++i;
        continue;
      }
      int end = i;
      while (end < length && t->text[static_cast<size_t>(end)] != ' ') ++end;
      // The word, without characters off the picture or outside the clip.
      PictureText word{row, 0, "", t->colour};
      bool free = true;
      for (int k = i; k < end; ++k) {
        const int column = first + k;
        const int pixel_x = t->left + kFontCellWidth * k + kFontCellWidth / 2;
        // LEFTMOST at left -20 has first column -2, so L and E fall off the picture, while F lands
        // on column 0 with its middle at pixel 0, inside the clip.
        if (column < 0 || column >= width || pixel_x < t->clip.left || pixel_x > t->clip.right) continue;
        if (word.text.empty()) word.column = column;
        word.text += t->text[static_cast<size_t>(k)];
        // One taken cell among the kept ones drops the whole word rather than cutting it.
        free = free && !taken[cell(row, column)];
      }
      // A word with no kept characters is dropped as well.
      if (!word.text.empty() && free) {
        for (size_t k = 0; k < word.text.size(); ++k) taken[cell(row, word.column + static_cast<int>(k))] = true;
        placed.push_back(word);
      }
      i = end;
    }
  }
  return placed;
}

PictureKind picture_kind(char** environment) { return picture_kind(chafa_library(), environment); }

PictureKind picture_kind(const ChafaLibrary& chafa, char** environment) {
  // Without the library no terminal information can be read, so character art is assumed.
  if (!chafa.loaded()) return PictureKind::symbols;
  ChafaTermInfo* info = chafa.term_db_detect(chafa.term_db_get_default(), environment);
  PictureKind kind = kind_of(chafa, info);
  chafa.term_info_unref(info);
  return kind;
}

std::string terminal_picture(const Graphics& g, const TerminalSize& size, char** environment) {
  return terminal_picture(chafa_library(), g, size, environment);
}

std::string terminal_picture(const ChafaLibrary& chafa, const Graphics& g, const TerminalSize& size,
                             char** environment) {
  // An empty frame buffer, as before graphics were ever switched on, gives no output at all.
  if (g.pixels().empty()) return {};
  if (!chafa.loaded())
    return cursor_to(1, 1) + "\x1b[0mThe graphics screen cannot be shown on this terminal: " + chafa.error;
  ChafaTermInfo* info = chafa.term_db_detect(chafa.term_db_get_default(), environment);
  PictureKind kind = kind_of(chafa, info);
  // A terminal that reports no pixel sizes gets a 10x20 cell, which also sets the font ratio
  // passed below.
  int cell_width = size.cell_width > 0 ? size.cell_width : kDefaultCellWidth;
  int cell_height = size.cell_height > 0 ? size.cell_height : kDefaultCellHeight;
  int columns = std::max(1, size.columns);
  // The bounds in cells are every column and every row but the last, at least 1x1; the call below
  // updates them in place to the canvas size.
  gint width = columns, height = std::max(1, size.rows - 1);
  // The picture keeps the 4:3 shape of the screen, whatever the mode's pixels.
  chafa.calc_canvas_geometry(g.width(), g.width() * 3 / 4, &width, &height,
                             static_cast<gfloat>(cell_width) / static_cast<gfloat>(cell_height), TRUE, FALSE);

  ChafaCanvasConfig* config = chafa.canvas_config_new();
  chafa.canvas_config_set_geometry(config, width, height);
  const ChafaCanvasMode canvas_mode = canvas_mode_of(chafa, info);
  chafa.canvas_config_set_canvas_mode(config, canvas_mode);
  chafa.canvas_config_set_pixel_mode(config, pixel_mode_of(kind));
  chafa.canvas_config_set_cell_geometry(config, cell_width, cell_height);
  chafa.canvas_config_set_fg_color(config, 0xFFFFFF);
  chafa.canvas_config_set_bg_color(config, 0x000000);
  chafa.canvas_config_set_preprocessing_enabled(config, FALSE);
  std::vector<std::uint8_t> image;
  int image_width = g.width(), image_height = g.height();
  if (kind == PictureKind::symbols) {
    // Braille gives a 2 by 4 grid of dots per cell; each dot stands for the
    // pixels under it. The dots are handed over at the 8x8 pixels a cell
    // has inside the library, so it matches them without resampling.
    ChafaSymbolMap* symbols = chafa.symbol_map_new();
    chafa.symbol_map_add_by_tags(symbols, CHAFA_SYMBOL_TAG_BRAILLE);
    chafa.canvas_config_set_symbol_map(config, symbols);
    chafa.symbol_map_unref(symbols);
    // Eight image pixels per cell: 64 columns by 24 rows take 512x192 pixels, from 128x96 dots
    // each drawn as 4x2 pixels.
    image_width = 8 * width;
    image_height = 8 * height;
    // Text pixels are kept out of the dots; the texts come back as characters below.
    image = dots_rgba(g, 2 * width, 4 * height, 4, 2, text_pixels(g));
  } else {
    image = full_rgba(g);
  }
  ChafaCanvas* canvas = chafa.canvas_new(config);
  chafa.canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, image.data(), image_width,
                               image_height, image_width * 4);
  GString* printed = chafa.canvas_print(canvas, info);
  // The printed output is copied before the GString is freed; the canvas, the config and the term
  // info are then released, and the symbol map was released right after the config was given it.
  std::string text(printed->str, printed->len);
  chafa.string_free(printed, TRUE);
  chafa.canvas_unref(canvas);
  chafa.canvas_config_unref(config);
  chafa.term_info_unref(info);

  // The 1-based left column that centres the picture: 80 columns and a picture 64 wide give column
  // 9.
  int left = (columns - width) / 2 + 1;
  std::string out;
  if (kind == PictureKind::symbols) {
    // Each row placed on its own, so nothing depends on how line ends scroll.
    size_t start = 0;
    for (int row = 1; start <= text.size(); ++row) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      out += cursor_to(row, left) + text.substr(start, end - start);
      start = end + 1;
    }
    // Rows and columns from picture_texts count from 0, hence row + 1 and left + column; texts go
    // out after the art so they cover it.
    for (const PictureText& word : picture_texts(g, width, height))
      out += cursor_to(word.row + 1, left + word.column) + text_colour(g.colour_rgb(word.colour), canvas_mode) +
             word.text;
  } else {
    // Kitty images already on the screen are deleted before the new one is placed.
    if (kind == PictureKind::kitty) out += kKittyDeleteAll;
    out += cursor_to(1, left) + text;
  }
  // Attributes are reset, so no text colour carries over into what the terminal shows next.
  return out + "\x1b[0m";
}

TerminalGraphicsView::TerminalGraphicsView(int fd, const Console& console, TerminalDisplay& display)
    : fd_(fd), console_(console), display_(display) {}

// As for the text screen, a terminal that is gone is let go.
void TerminalGraphicsView::send(const std::string& text) { write_all(fd_, text); }

// Keeps the TerminalSize defaults (80x24, cell size unknown) when the ioctl fails or reports no
// cells; the cell's pixels come from dividing the window's pixel size and are 0 when the terminal
// reports none.
TerminalSize TerminalGraphicsView::size() const {
  TerminalSize size;
  struct winsize ws {};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.cell_width = ws.ws_xpixel / ws.ws_col;
    size.cell_height = ws.ws_ypixel / ws.ws_row;
  }
  return size;
}

void TerminalGraphicsView::opened(const Graphics& graphics) {
  // The picture lives on the alternate screen, like the text screen.
  if (!display_.shows_screen()) display_.window_cleared(console_);
  showing_ = true;
  shown_ = &graphics;
  // Judged at the first picture, so that a run that shows none never loads
  // the picture library.
  kind_ = picture_kind(environ);
  // Zero never matches a real terminal, so the first paint clears it.
  painted_columns_ = painted_rows_ = 0;
  paint(graphics);
}

bool TerminalGraphicsView::repaint() {
  if (!showing_ || !shown_) return false;
  painted_columns_ = painted_rows_ = 0;  // clears the terminal first
  paint(*shown_);
  return true;
}

void TerminalGraphicsView::changed(const Graphics& graphics) {
  dirty_ = true;
  // A change inside the interval (200 ms for character art, a second for images) is only marked
  // dirty and waits for present() or a later change.
  auto interval = kind_ == PictureKind::symbols ? kSymbolRepaintInterval : kImageRepaintInterval;
  if (std::chrono::steady_clock::now() - last_paint_ >= interval) paint(graphics);
}

void TerminalGraphicsView::present(const Graphics& graphics) {
  // Nothing pending means the terminal already shows the frame buffer.
  if (dirty_) paint(graphics);
}

void TerminalGraphicsView::paint(const Graphics& graphics) {
  if (!showing_) return;
  TerminalSize now = size();
  std::string out = "\x1b[?25l";  // no cursor over the picture
  // A new size, or the zeros set by opened or repaint, clears the terminal first, so nothing of a
  // larger earlier picture remains.
  if (now.columns != painted_columns_ || now.rows != painted_rows_) {
    out += "\x1b[0m\x1b[2J";
    painted_columns_ = now.columns;
    painted_rows_ = now.rows;
  }
  out += terminal_picture(graphics, now, environ);
  send(out);
  dirty_ = false;
  last_paint_ = std::chrono::steady_clock::now();
}

void TerminalGraphicsView::closed() {
  if (!showing_) return;
  showing_ = false;
  shown_ = nullptr;
  // Kitty images are deleted along with the clear, the cursor that paint hid is shown again, and
  // the display then redraws the text screen.
  std::string out = kind_ == PictureKind::kitty ? kKittyDeleteAll : "";
  send(out + "\x1b[0m\x1b[2J\x1b[?25h");
  display_.repaint(console_);
}

}  // namespace platform
