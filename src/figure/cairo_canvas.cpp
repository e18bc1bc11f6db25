#include "figure/cairo_canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <glib-object.h>
#include <pango/pangocairo.h>

#include <numbers>

#include "figure/utf8_text.h"
#include "platform/image_files.h"

namespace figure {
namespace {

// The functions the canvas calls, library by library. Each becomes a
// pointer of the same name in CairoLibrary, typed from the library's own
// header.
#define KORVEL_CAIRO_FUNCTIONS(X)                                                                  \
  X(cairo_clip) X(cairo_close_path) X(cairo_create) X(cairo_destroy) X(cairo_fill)                 \
  X(cairo_font_options_create) X(cairo_font_options_destroy) X(cairo_font_options_set_hint_metrics) \
  X(cairo_font_options_set_hint_style) X(cairo_image_surface_create) X(cairo_image_surface_get_data)            \
  X(cairo_image_surface_get_stride) X(cairo_surface_flush) X(cairo_line_to)              \
  X(cairo_move_to) X(cairo_new_path) X(cairo_paint) X(cairo_pdf_surface_create_for_stream)         \
  X(cairo_pdf_surface_set_metadata) X(cairo_rectangle) X(cairo_restore) X(cairo_rotate)            \
  X(cairo_save) X(cairo_scale) X(cairo_set_dash) X(cairo_set_fill_rule) X(cairo_set_line_cap)      \
  X(cairo_set_line_join) X(cairo_set_line_width) X(cairo_set_source_rgb) X(cairo_status)           \
  X(cairo_status_to_string) X(cairo_stroke) X(cairo_surface_destroy) X(cairo_surface_finish)       \
  X(cairo_surface_status) X(cairo_translate)
#define KORVEL_PANGO_FUNCTIONS(X)                                                                  \
  X(pango_context_set_round_glyph_positions) X(pango_font_description_free)                        \
  X(pango_font_description_from_string) X(pango_font_description_set_absolute_size)                \
  X(pango_font_description_set_style) X(pango_layout_get_baseline) X(pango_layout_get_context)     \
  X(pango_layout_get_extents) X(pango_layout_set_font_description) X(pango_layout_set_text)
#define KORVEL_PANGOCAIRO_FUNCTIONS(X)                                                             \
  X(pango_cairo_context_set_font_options) X(pango_cairo_create_layout) X(pango_cairo_show_layout)  \
  X(pango_cairo_update_layout)
#define KORVEL_GOBJECT_FUNCTIONS(X) X(g_object_unref)

struct CairoLibrary {
  std::string error;  // why the libraries cannot be used; empty when they can
#define KORVEL_POINTER(name) decltype(&::name) name = nullptr;
  KORVEL_CAIRO_FUNCTIONS(KORVEL_POINTER)
  KORVEL_PANGO_FUNCTIONS(KORVEL_POINTER)
  KORVEL_PANGOCAIRO_FUNCTIONS(KORVEL_POINTER)
  KORVEL_GOBJECT_FUNCTIONS(KORVEL_POINTER)
#undef KORVEL_POINTER

  bool loaded() const { return error.empty(); }
};

// The handle of `file`, or null with the reason in `error` (unless an
// earlier step already failed).
void* open_library(const char* file, std::string& error) {
  if (!error.empty()) return nullptr;
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot open ") + file + ": " + (why ? why : "not found");
  }
  return handle;
}

template <typename Function>
void resolve(void* handle, const char* file, const char* symbol, Function& function, std::string& error) {
  if (!error.empty()) return;
  function = reinterpret_cast<Function>(dlsym(handle, symbol));
  if (!function) error = std::string("no ") + symbol + " in " + file;
}

// The libraries are never closed: Pango and fontconfig keep caches for the
// rest of the run, and a second figure reuses them.
CairoLibrary open_cairo_library() {
  CairoLibrary l;
  const char* const cairo_file = "libcairo.so.2";
  const char* const pango_file = "libpango-1.0.so.0";
  const char* const pangocairo_file = "libpangocairo-1.0.so.0";
  const char* const gobject_file = "libgobject-2.0.so.0";
  void* cairo = open_library(cairo_file, l.error);
  void* pango = open_library(pango_file, l.error);
  void* pangocairo = open_library(pangocairo_file, l.error);
  void* gobject = open_library(gobject_file, l.error);
#define KORVEL_RESOLVE(name) resolve(library, file, #name, l.name, l.error);
  {
    void* library = cairo;
    const char* file = cairo_file;
    KORVEL_CAIRO_FUNCTIONS(KORVEL_RESOLVE)
    library = pango;
    file = pango_file;
    KORVEL_PANGO_FUNCTIONS(KORVEL_RESOLVE)
    library = pangocairo;
    file = pangocairo_file;
    KORVEL_PANGOCAIRO_FUNCTIONS(KORVEL_RESOLVE)
    library = gobject;
    file = gobject_file;
    KORVEL_GOBJECT_FUNCTIONS(KORVEL_RESOLVE)
  }
#undef KORVEL_RESOLVE
  return l;
}

const CairoLibrary& cairo_library() {
  static const CairoLibrary library = open_cairo_library();
  return library;
}

constexpr double kMmPerPoint = 25.4 / 72;
constexpr const char* kFontFamily = "DejaVu Sans";

// Draws in millimetres on a context whose user units have been scaled to
// them.
class CairoCanvas final : public Canvas {
 public:
  CairoCanvas(const CairoLibrary& library, cairo_t* cr) : l_(library), cr_(cr) {
    l_.cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    l_.cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    l_.cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    make_layout();
  }
  ~CairoCanvas() override {
    while (clips_ > 0) pop_clip();
    if (font_) l_.pango_font_description_free(font_);
    if (layout_) l_.g_object_unref(layout_);
  }
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void begin_group(const std::string&, const Attributes&) override {}
  void end_group() override {}

  void fill(const std::vector<Ring>& rings, Colour colour, const Attributes&) override {
    l_.cairo_new_path(cr_);
    for (const Ring& ring : rings) add_path(ring, true);
    set_colour(colour);
    l_.cairo_fill(cr_);
  }

  void stroke(const Polyline& line, const Stroke& stroke, bool closed, const Attributes&) override {
    if (line.size() < 2 || !(stroke.width > 0)) return;
    l_.cairo_new_path(cr_);
    add_path(line, closed);
    set_colour(stroke.colour);
    l_.cairo_set_line_width(cr_, stroke.width);
    set_dashes(stroke.dashes);
    l_.cairo_stroke(cr_);
  }

  void text(Point at, const std::string& utf8, const TextStyle& style, double angle, const Attributes&) override;

  void push_clip(Point top_left, double width, double height) override {
    l_.cairo_save(cr_);
    l_.cairo_new_path(cr_);
    l_.cairo_rectangle(cr_, top_left.x, top_left.y, width, height);
    l_.cairo_clip(cr_);
    ++clips_;
  }

  // A pop_clip without its push_clip is let pass: restoring a state that
  // was never saved would put Cairo in error and lose the whole figure.
  void pop_clip() override {
    if (clips_ == 0) return;
    l_.cairo_restore(cr_);
    --clips_;
  }

 private:
  void make_layout();
  void add_path(const std::vector<Point>& points, bool closed);
  void set_colour(Colour c) { l_.cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  void set_dashes(const std::vector<double>& dashes);

  const CairoLibrary& l_;
  cairo_t* cr_;
  PangoLayout* layout_ = nullptr;
  PangoFontDescription* font_ = nullptr;
  int clips_ = 0;
};

// One layout for every text of the figure. Its metrics are left unhinted
// and its glyphs unrounded, so that texts are as wide as text_width()
// says: Pango would otherwise round each glyph's position to whole user
// units, which here are millimetres.
void CairoCanvas::make_layout() {
  layout_ = l_.pango_cairo_create_layout(cr_);
  PangoContext* context = l_.pango_layout_get_context(layout_);
  l_.pango_context_set_round_glyph_positions(context, FALSE);
  cairo_font_options_t* options = l_.cairo_font_options_create();
  l_.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  l_.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  l_.pango_cairo_context_set_font_options(context, options);
  l_.cairo_font_options_destroy(options);
  font_ = l_.pango_font_description_from_string(kFontFamily);
}

void CairoCanvas::add_path(const std::vector<Point>& points, bool closed) {
  if (points.empty()) return;
  l_.cairo_move_to(cr_, points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) l_.cairo_line_to(cr_, points[i].x, points[i].y);
  if (closed) l_.cairo_close_path(cr_);
}

// Cairo puts itself in error for a negative dash or one whose lengths add
// up to nothing; such a pattern is drawn solid.
void CairoCanvas::set_dashes(const std::vector<double>& dashes) {
  double total = 0;
  bool valid = true;
  for (double d : dashes) {
    valid = valid && d >= 0;
    total += d;
  }
  if (!valid || !(total > 0)) {
    l_.cairo_set_dash(cr_, nullptr, 0, 0);
    return;
  }
  l_.cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
}

// The font is given its absolute size in user units (mm), so that a text of
// style.size points is that tall on the page whatever the surface's scale.
void CairoCanvas::text(Point at, const std::string& utf8, const TextStyle& style, double angle,
                       const Attributes&) {
  if (utf8.empty() || !(style.size > 0)) return;
  l_.pango_font_description_set_absolute_size(font_, style.size * kMmPerPoint * PANGO_SCALE);
  l_.pango_font_description_set_style(font_, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  l_.pango_layout_set_font_description(layout_, font_);
  // Pango takes valid UTF-8 alone.
  const std::string text = figure_text(utf8);
  l_.pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));

  l_.cairo_save(cr_);
  l_.cairo_translate(cr_, at.x, at.y);
  // Counter-clockwise on the page, whose y runs downwards.
  l_.cairo_rotate(cr_, -angle * std::numbers::pi / 180);
  l_.pango_cairo_update_layout(cr_, layout_);
  PangoRectangle logical{};
  l_.pango_layout_get_extents(layout_, nullptr, &logical);
  const double width = static_cast<double>(logical.width) / PANGO_SCALE;
  const double baseline = static_cast<double>(l_.pango_layout_get_baseline(layout_)) / PANGO_SCALE;
  const double x = style.anchor == Anchor::start ? 0 : style.anchor == Anchor::middle ? -width / 2 : -width;
  l_.cairo_new_path(cr_);
  l_.cairo_move_to(cr_, x, -baseline);
  set_colour(style.colour);
  l_.pango_cairo_show_layout(cr_, layout_);
  l_.cairo_restore(cr_);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Runs `draw` on a canvas over `surface`, scaled by `units_per_mm`; false
// with Cairo's reason when drawing failed.
bool draw_on(const CairoLibrary& l, cairo_surface_t* surface, double units_per_mm, bool white,
             const std::function<void(Canvas&)>& draw, std::string& error) {
  cairo_t* cr = l.cairo_create(surface);
  if (white) {
    l.cairo_set_source_rgb(cr, 1, 1, 1);
    l.cairo_paint(cr);
  }
  l.cairo_scale(cr, units_per_mm, units_per_mm);
  {
    CairoCanvas canvas(l, cr);
    draw(canvas);
  }
  const cairo_status_t status = l.cairo_status(cr);
  l.cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS)
    error = std::string("cannot draw the figure: ") + l.cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

// Cairo's reason when `surface` is in error, after `what`.
bool surface_ok(const CairoLibrary& l, cairo_surface_t* surface, const char* what, std::string& error) {
  const cairo_status_t status = l.cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) error = std::string(what) + ": " + l.cairo_status_to_string(status);
  return status == CAIRO_STATUS_SUCCESS;
}

bool pdf_bytes(const CairoLibrary& l, const FigureOptions& options, const std::function<void(Canvas&)>& draw,
               std::string& bytes, std::string& error) {
  const double points_per_mm = 1 / kMmPerPoint;
  cairo_surface_t* surface = l.cairo_pdf_surface_create_for_stream(
      append_bytes, &bytes, options.width * points_per_mm, options.height * points_per_mm);
  bool ok = surface_ok(l, surface, "cannot make the PDF", error);
  if (ok) {
    l.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "korvel");
    ok = draw_on(l, surface, points_per_mm, false, draw, error);
    l.cairo_surface_finish(surface);
    ok = ok && surface_ok(l, surface, "cannot write the PDF", error);
  }
  l.cairo_surface_destroy(surface);
  return ok;
}

bool png_bytes(const CairoLibrary& l, const FigureOptions& options, const std::function<void(Canvas&)>& draw,
               std::string& bytes, std::string& error) {
  cairo_surface_t* surface = l.cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels_for(options.width, options.dpi),
                                                          pixels_for(options.height, options.dpi));
  bool ok = surface_ok(l, surface, "cannot make the image", error) &&
            draw_on(l, surface, options.dpi / 25.4, true, draw, error);
  if (ok) {
    // Packed by our own encoder: Cairo's tries every filter with zlib's
    // default search, three quarters of a 300 dpi figure's time.
    l.cairo_surface_flush(surface);
    ok = platform::rgb_png_bytes(l.cairo_image_surface_get_data(surface), pixels_for(options.width, options.dpi),
                                 pixels_for(options.height, options.dpi), l.cairo_image_surface_get_stride(surface),
                                 options.dpi, bytes, error);
    if (!ok) error = "cannot write the PNG: " + error;
  }
  l.cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

bool cairo_figure_bytes(FigureFormat format, const FigureOptions& options,
                        const std::function<void(Canvas&)>& draw, std::string& bytes,
                        std::string& error) {
  bytes.clear();
  if (format == FigureFormat::svg || format == FigureFormat::html) {
    error = "an SVG figure or page is not drawn through Cairo";
    return false;
  }
  if (!(options.width > 0 && options.height > 0) || (format == FigureFormat::png && options.dpi <= 0)) {
    error = "the figure has no size";
    return false;
  }
  const CairoLibrary& library = cairo_library();
  if (!library.loaded()) {
    error = library.error;
    return false;
  }
  const bool ok = format == FigureFormat::pdf ? pdf_bytes(library, options, draw, bytes, error)
                                              : png_bytes(library, options, draw, bytes, error);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace figure

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_LEAK_CHECKED 1
#endif
#endif
#ifdef KORVEL_LEAK_CHECKED
// Under the sanitizers: fontconfig, which Pango asks for the font, keeps
// its font patterns for the whole run and links them by offsets instead of
// pointers, so LeakSanitizer takes them for leaks at exit. Only allocations
// made inside fontconfig are let pass, without a word at exit (a program's
// error output is checked by its tests); ours are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
