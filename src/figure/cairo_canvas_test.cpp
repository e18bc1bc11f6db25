// PDF pages and PNG images drawn through Cairo, read back as a reader meets
// them: poppler's tools for the PDF (page size, text, where each word sits),
// Cairo's own PNG reader for the pixels. Fonts differ between machines, so
// nothing is compared byte for byte; the checks allow for it.
#include "figure/cairo_canvas.h"

#include <cairo/cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "figure/text_metrics.h"

namespace figure {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// glib hands out small blocks (a Pango layout among them) from slabs of its
// own, which hide a block never given back from LeakSanitizer; through
// malloc each is seen. Set before the libraries are first opened.
const bool kSlicesThroughMalloc = setenv("G_SLICE", "always-malloc", 0) == 0;

std::string figure_bytes(FigureFormat format, const FigureOptions& options,
                         const std::function<void(Canvas&)>& draw) {
  std::string bytes, error;
  EXPECT_TRUE(cairo_figure_bytes(format, options, draw, bytes, error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  return bytes;
}

bool on_path(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// Writes `bytes` to a file of this test's own (tests run side by side) and
// returns what `tool` prints about it (pdftotext to standard output).
std::string tool_output(const std::string& tool, const std::string& bytes) {
  const bool text = tool.starts_with("pdftotext");
  const std::string name = std::string(FIGURE_TEST_OUTPUT_DIR) + "/cairo_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
  std::ofstream(name, std::ios::binary) << bytes;
  std::string output;
  if (FILE* pipe = popen((tool + " '" + name + (text ? "' -" : "'") + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
  }
  std::remove(name.c_str());
  return output;
}

#define SKIP_WITHOUT(tool) \
  if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh)"

// --- PDF --------------------------------------------------------------------

void small_drawing(Canvas& c) {
  c.begin_group("map", {{"data-kind", "stress"}});
  c.fill({{{5, 5}, {35, 5}, {35, 30}, {5, 30}}, {{10, 10}, {10, 25}, {30, 25}, {30, 10}}}, {0.2, 0.4, 0.8});
  c.stroke({{5, 50}, {80, 50}, {80, 55}}, Stroke{kBlack, 0.35, {2, 1}});
  c.text({5, 42}, "COPPER σs/μ 10⁻⁶", TextStyle{10, kBlack, Anchor::start, false});
  c.text({40, 20}, "τ/μ", TextStyle{10, kBlack, Anchor::start, true});
  c.end_group();
}

// The page is the figure's size; its texts can be found and copied, in the
// upright and the oblique DejaVu Sans, both embedded.
TEST(CairoFigure, PdfHasThePageSizeAndTheTextOfTheDrawing) {
  struct Case {
    double width, height;
  } cases[] = {{160, 120}, {85, 60}};
  for (const Case& c : cases) {
    const std::string pdf = figure_bytes(FigureFormat::pdf, FigureOptions{c.width, c.height, 300}, small_drawing);
    ASSERT_EQ(pdf.substr(0, 4), "%PDF");
    SKIP_WITHOUT("pdfinfo");
    const std::string info = tool_output("pdfinfo", pdf);
    double w = 0, h = 0;
    const size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf pts", &w, &h), 2) << info;
    EXPECT_NEAR(w, c.width * kPointsPerMm, 0.01);
    EXPECT_NEAR(h, c.height * kPointsPerMm, 0.01);
    SKIP_WITHOUT("pdftotext");
    EXPECT_NE(tool_output("pdftotext", pdf).find("COPPER σs/μ 10⁻⁶"), std::string::npos);
    SKIP_WITHOUT("pdffonts");
    const std::string fonts = tool_output("pdffonts", pdf);
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans-Oblique "), std::string::npos) << fonts;
  }
}

struct Word {
  std::string text;
  double x_min, y_min, x_max, y_max;  // mm
};

std::string unescaped(std::string text) {
  static const std::pair<std::string, std::string> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), character);
  return text;
}

// The words of a page with their boxes, as pdftotext -bbox finds them: the
// advance widths of the glyphs across, the font's ascent and descent down.
std::vector<Word> words_of(const std::string& pdf) {
  const std::string html = tool_output("pdftotext -bbox", pdf);
  static const std::regex word(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  std::vector<Word> words;
  for (auto m = std::sregex_iterator(html.begin(), html.end(), word); m != std::sregex_iterator(); ++m) {
    auto mm = [&](int i) { return std::stod((*m)[i]) / kPointsPerMm; };
    words.push_back({unescaped((*m)[5]), mm(1), mm(2), mm(3), mm(4)});
  }
  return words;
}

// Each text is set by Pango where its anchor and angle put it, as wide as
// text_width() says (within 3%: Pango kerns, the table does not) and with
// its baseline through `at` (the word's box ends a descent below it).
TEST(CairoFigure, PdfTextsAreAsWideAsTheMetricsSayAndSitOnTheirAnchors) {
  SKIP_WITHOUT("pdftotext");
  struct Case {
    std::string text;
    double size;
    Anchor anchor;
    bool italic;
    double angle;
  } cases[] = {
      {"COPPER", 8, Anchor::start, false, 0},  {"Wwwwwww", 24, Anchor::middle, false, 0},
      {"10⁻⁶", 12, Anchor::end, false, 0},     {"σₛ/μ", 10, Anchor::start, true, 0},
      {"T/Tₘ", 9, Anchor::middle, false, 90},  {"×10⁻³", 14, Anchor::end, false, 90},
      {"(°C)", 11, Anchor::start, false, 0},   {"τ·μ–ε", 7, Anchor::middle, true, 0},
  };
  const Point at{80, 60};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.size) + " pt at " + std::to_string(c.angle) + "°");
    const std::string pdf = figure_bytes(FigureFormat::pdf, FigureOptions{}, [&](Canvas& canvas) {
      canvas.text(at, c.text, TextStyle{c.size, kBlack, c.anchor, c.italic}, c.angle);
    });
    const std::vector<Word> words = words_of(pdf);
    ASSERT_EQ(words.size(), 1u);
    const Word& w = words[0];
    EXPECT_EQ(w.text, c.text);
    const double width = text_width(c.text, c.size), tolerance = 0.03 * width + 0.05;
    const double shift = c.anchor == Anchor::start ? 0 : c.anchor == Anchor::middle ? width / 2 : width;
    if (c.angle == 0) {
      EXPECT_NEAR(w.x_min, at.x - shift, tolerance);
      EXPECT_NEAR(w.x_max, at.x - shift + width, tolerance);
      EXPECT_NEAR(w.y_max, at.y + descent(c.size), 0.05 * c.size);
    } else {  // running up the page, its tops to the left
      EXPECT_NEAR(w.y_max, at.y + shift, tolerance);
      EXPECT_NEAR(w.y_min, at.y + shift - width, tolerance);
      EXPECT_NEAR(w.x_max, at.x + descent(c.size), 0.05 * c.size);
    }
  }
}

// Every character of the width table, each on its own in a large size
// (a row of one would be kerned), is as wide in the PDF as the table says:
// a slip in the table shows here.
TEST(CairoFigure, PdfCharactersAreAsWideAsTheirTableEntries) {
  SKIP_WITHOUT("pdftotext");
  std::vector<std::string> characters;
  for (char c = '!'; c <= '~'; ++c) characters.emplace_back(1, c);
  for (const char* c : {"°", "²", "³", "µ", "·", "¹", "×", "ε", "μ", "σ", "τ", "–", "⁰", "⁴", "⁵", "⁶", "⁷", "⁸",
                        "⁹", "⁻", "₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉", "ₘ", "ₛ", "−"})
    characters.emplace_back(c);
  const double size = 48, column = 40, line = 25;
  const int columns = 5;
  const FigureOptions page{column * columns, line * (characters.size() / columns + 2), 300};
  const std::vector<Word> words = words_of(figure_bytes(FigureFormat::pdf, page, [&](Canvas& canvas) {
    for (size_t i = 0; i < characters.size(); ++i)
      canvas.text({5 + column * (i % columns), line * (i / columns + 1)}, characters[i],
                  TextStyle{size, kBlack, Anchor::start, false});
  }));
  ASSERT_EQ(words.size(), characters.size());
  for (const Word& w : words) {
    const double width = text_width(w.text, size);
    EXPECT_NEAR(w.x_max - w.x_min, width, 0.01 * width) << w.text;
  }
}

// --- PNG --------------------------------------------------------------------

std::uint32_t big_endian(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

TEST(CairoFigure, PngHasThePixelSizeOfItsResolution) {
  struct Case {
    FigureOptions options;
    int width, height;
  } cases[] = {{{160, 120, 300}, 1890, 1417}, {{160, 120, 72}, 454, 340}, {{85, 60, 150}, 502, 354}};
  for (const Case& c : cases) {
    const std::string png = figure_bytes(FigureFormat::png, c.options, small_drawing);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(big_endian(png, 16), static_cast<std::uint32_t>(pixels_for(c.options.width, c.options.dpi)));
    EXPECT_EQ(big_endian(png, 20), static_cast<std::uint32_t>(pixels_for(c.options.height, c.options.dpi)));
    EXPECT_EQ(big_endian(png, 16), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(big_endian(png, 20), static_cast<std::uint32_t>(c.height));
  }
}

// The pixels of a PNG, decoded by the Cairo the canvas has just used.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB

  std::uint32_t at(double x_mm, double y_mm, int dpi) const {
    const int x = static_cast<int>(x_mm / 25.4 * dpi), y = static_cast<int>(y_mm / 25.4 * dpi);
    return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
  }
};

struct PngReading {
  const std::string* bytes;
  size_t offset = 0;
};

cairo_status_t read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReading*>(closure);
  if (r->offset + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->offset, length);
  r->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

Image decode_png(const std::string& png) {
  void* cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!cairo) return {};
  auto symbol = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(cairo, name));
  };
  decltype(&cairo_image_surface_create_from_png_stream) from_png;
  decltype(&cairo_image_surface_get_data) data;
  decltype(&cairo_image_surface_get_stride) stride;
  decltype(&cairo_image_surface_get_width) width;
  decltype(&cairo_image_surface_get_height) height;
  decltype(&cairo_surface_destroy) destroy;
  symbol(from_png, "cairo_image_surface_create_from_png_stream");
  symbol(data, "cairo_image_surface_get_data");
  symbol(stride, "cairo_image_surface_get_stride");
  symbol(width, "cairo_image_surface_get_width");
  symbol(height, "cairo_image_surface_get_height");
  symbol(destroy, "cairo_surface_destroy");
  PngReading reading{&png};
  cairo_surface_t* surface = from_png(read_bytes, &reading);
  Image image{width(surface), height(surface), {}};
  const unsigned char* rows = data(surface);
  for (int y = 0; rows && y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel;
      std::memcpy(&pixel, rows + static_cast<size_t>(y) * stride(surface) + 4 * x, 4);
      image.pixels.push_back(pixel);
    }
  destroy(surface);
  dlclose(cairo);
  return image;
}

struct Box {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;  // mm
};

// Where the dark pixels of the image are.
Box ink(const Image& image, int dpi) {
  Box b;
  const double mm = 25.4 / dpi;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if ((image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFF) < 128) {
        b.left = std::min(b.left, x * mm), b.right = std::max(b.right, (x + 1) * mm);
        b.top = std::min(b.top, y * mm), b.bottom = std::max(b.bottom, (y + 1) * mm);
      }
  return b;
}

constexpr std::uint32_t kWhitePixel = 0xFFFFFF, kBlackPixel = 0, kRedPixel = 0xFF0000;

// Millimetres become pixels at the image's resolution: a ring running the
// other way is a hole and one running the same way is not (non-zero
// winding), a clip keeps a fill inside it until it is popped, a dashed line
// has gaps and butt ends, the page is white elsewhere.
TEST(CairoFigure, PngPaintsInMillimetresOnWhite) {
  for (int dpi : {72, 300}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const std::string png = figure_bytes(FigureFormat::png, FigureOptions{160, 120, dpi}, [](Canvas& c) {
      c.fill({{{10, 10}, {60, 10}, {60, 50}, {10, 50}}, {{20, 20}, {20, 40}, {50, 40}, {50, 20}}}, kBlack);
      c.push_clip({80, 10}, 20, 20);
      c.fill({{{70, 0}, {120, 0}, {120, 50}, {70, 50}}}, {1, 0, 0});
      c.pop_clip();
      c.pop_clip();  // one too many: let pass
      c.fill({{{130, 10}, {150, 10}, {150, 30}, {130, 30}}}, {1, 0, 0});
      c.stroke({{10, 80}, {150, 80}}, Stroke{kBlack, 2, {10, 10}});
      c.fill({{{10, 90}, {40, 90}, {40, 110}, {10, 110}}, {{20, 95}, {30, 95}, {30, 105}, {20, 105}}}, kBlack);
    });
    const Image image = decode_png(png);
    ASSERT_EQ(image.width, pixels_for(160, dpi));
    ASSERT_EQ(image.height, pixels_for(120, dpi));
    struct Probe {
      double x, y;
      std::uint32_t colour;
    } probes[] = {
        {2, 2, kWhitePixel},    {158, 118, kWhitePixel},  // the page
        {15, 30, kBlackPixel},  {35, 15, kBlackPixel},    // the ring
        {35, 30, kWhitePixel},                            // its hole
        {90, 20, kRedPixel},    {75, 20, kWhitePixel},    // inside and outside the clip
        {90, 40, kWhitePixel},  {140, 20, kRedPixel},     // after it
        {15, 80, kBlackPixel},  {25, 80, kWhitePixel},    // a dash and a gap
        {9.4, 80, kWhitePixel}, {20.6, 80, kWhitePixel},  // butt ends
        {15, 82.5, kWhitePixel},                          // past the line's width
        {25, 100, kBlackPixel},                           // a ring within one running the same way
    };
    for (const Probe& p : probes) EXPECT_EQ(image.at(p.x, p.y, dpi), p.colour) << p.x << ", " << p.y;
  }
}

// A text is style.size points tall on the page: the capitals of a line of
// H reach a cap height above the baseline at `at`; turned by 90° it runs up
// the page from `at` with its tops to the left.
TEST(CairoFigure, PngTextHasItsSizeInPointsAndTurnsCounterClockwise) {
  const int dpi = 300;
  const double size = 36, pixel = 25.4 / dpi;
  const Point at{40, 60};
  const double width = text_width("HHH", size), cap = cap_height(size);
  struct Case {
    double angle;
    Anchor anchor;
    Box expected;  // where the ink is, within the glyphs' side bearings
  } cases[] = {
      {0, Anchor::start, {at.x, at.y - cap, at.x + width, at.y}},
      {0, Anchor::end, {at.x - width, at.y - cap, at.x, at.y}},
      {90, Anchor::start, {at.x - cap, at.y - width, at.x, at.y}},
      {90, Anchor::middle, {at.x - cap, at.y - width / 2, at.x, at.y + width / 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle) + "°, anchor " + std::to_string(static_cast<int>(c.anchor)));
    const std::string png = figure_bytes(FigureFormat::png, FigureOptions{100, 100, dpi}, [&](Canvas& canvas) {
      canvas.text(at, "HHH", TextStyle{size, kBlack, c.anchor, false}, c.angle);
    });
    const Box b = ink(decode_png(png), dpi);
    const double bearing = 0.1 * size * 25.4 / 72;  // H's side bearings are under a tenth of an em
    const bool across = c.angle == 0;
    // The cap height exactly (to a pixel), the length to the bearings.
    EXPECT_NEAR(across ? b.top : b.left, across ? c.expected.top : c.expected.left, 2 * pixel);
    EXPECT_NEAR(across ? b.bottom : b.right, across ? c.expected.bottom : c.expected.right, 2 * pixel);
    EXPECT_NEAR(across ? b.left : b.top, across ? c.expected.left : c.expected.top, bearing);
    EXPECT_NEAR(across ? b.right : b.bottom, across ? c.expected.right : c.expected.bottom, bearing);
  }
}

TEST(CairoFigure, ReportsWhatItCannotDraw) {
  struct Case {
    FigureFormat format;
    FigureOptions options;
  } cases[] = {{FigureFormat::svg, {}}, {FigureFormat::pdf, {0, 120, 300}}, {FigureFormat::png, {160, 120, 0}}};
  for (const Case& c : cases) {
    std::string bytes = "old", error;
    EXPECT_FALSE(cairo_figure_bytes(c.format, c.options, small_drawing, bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(bytes.empty());
  }
}

// --- Text metrics -----------------------------------------------------------

// A text measures as the sum of its characters, each decoded from UTF-8
// whatever its length; bytes that are not UTF-8 and characters the table
// lacks count 0.6 em each; widths grow with the size.
TEST(TextMetrics, MeasuresDecodedCharactersAndScalesWithSize) {
  const double em = 10 * 25.4 / 72;  // at 10 pt, mm
  auto w = [](std::string_view s) { return text_width(s, 10); };
  EXPECT_NEAR(w("0"), 0.636 * em, 0.001 * em);
  EXPECT_NEAR(w("H"), 0.752 * em, 0.001 * em);
  EXPECT_NEAR(w("10⁻⁶"), w("1") + w("0") + w("⁻") + w("⁶"), 1e-9);
  EXPECT_DOUBLE_EQ(w("µ"), w("μ"));
  EXPECT_DOUBLE_EQ(w("−"), w("+"));  // the minus sign is as wide as the plus
  struct Case {
    std::string text;
    int fallbacks;  // characters measured at 0.6 em
  } cases[] = {
      {"€", 1},                 // not in the table
      {"\xf0\x9f\x98\x80", 1},  // four bytes, one character
      {"\xff", 1},              // never UTF-8
      {"\xe2\x81", 2},          // cut short
      {"\xc0\xaf", 2},          // "/" in two bytes: overlong
      {"\xe0\x80\xaf", 3},      // and in three
      {"\xed\xa0\x80", 3},      // a surrogate
  };
  for (const Case& c : cases)
    EXPECT_NEAR(w("a" + c.text + "a"), 2 * w("a") + c.fallbacks * 0.6 * em, 1e-9) << c.fallbacks;
  EXPECT_EQ(w(""), 0);
  EXPECT_NEAR(text_width("σs/μ 10⁻⁶", 24), 2.4 * w("σs/μ 10⁻⁶"), 1e-9);
  EXPECT_NEAR(cap_height(10), 0.729 * em, 0.001 * em);
  EXPECT_NEAR(descent(10), 0.236 * em, 0.001 * em);
  EXPECT_NEAR(cap_height(20), 2 * cap_height(10), 1e-9);
}

}  // namespace
}  // namespace figure
