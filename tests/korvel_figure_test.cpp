// The map as a figure for papers and talks (--figure=, --dpi=,
// --figure-size=), run as a user's script runs it.
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "figure/figure_options.h"
#include "run_program.h"

namespace {

using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

using e2e::DataFolder;

const char kPngMagic[] = "\x89PNG\r\n\x1a\n";

bool is_pdf(const std::string& bytes) { return bytes.rfind("%PDF", 0) == 0; }

// The width and height an image's header gives (the IHDR chunk comes first),
// or nothing when the bytes are no PNG.
struct PixelSize {
  long width = -1, height = -1;
  bool operator==(const PixelSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PixelSize& size) {
  return out << size.width << "x" << size.height;
}

long big_endian(const std::string& bytes, size_t at) {
  long value = 0;
  for (size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
  return value;
}

PixelSize png_size(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(0, 8, kPngMagic) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
  return {big_endian(bytes, 16), big_endian(bytes, 20)};
}

// The root element of an XML text and its attributes; `parsed` when the
// whole text is well-formed.
struct XmlRoot {
  bool parsed = false;
  std::string name;
  std::map<std::string, std::string> attributes;
};

XmlRoot xml_root(const std::string& text) {
  XmlRoot root;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &root);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlRoot& r = *static_cast<XmlRoot*>(data);
    if (!r.name.empty()) return;
    r.name = name;
    for (const XML_Char** a = attributes; *a; a += 2) r.attributes[a[0]] = a[1];
  });
  root.parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return root;
}

// A length such as "100mm" in millimetres; -1 for any other text.
double millimetres(const std::string& length) {
  char* end = nullptr;
  const double mm = std::strtod(length.c_str(), &end);
  return end != length.c_str() && std::string(end) == "mm" ? mm : -1;
}

// A program on the PATH, or "" when there is none of that name.
std::string on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string file = folder + "/" + program;
    if (!folder.empty() && access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

TEST(KorvelFigure, AFastRunWritesEveryFormatAtTheSizeAskedFor) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN,
                            {"COPPER", "/f", "--figure=cu.pdf", "--figure=cu.svg", "--figure={name}.png",
                             "--dpi=72", "--figure-size=100x80"},
                            "", folder.path());
  ASSERT_EQ(r.exit_code, 0) << r.out;

  EXPECT_TRUE(is_pdf(folder.read("cu.pdf")));
  XmlRoot svg = xml_root(folder.read("cu.svg"));
  EXPECT_TRUE(svg.parsed);
  EXPECT_EQ(svg.name, "svg");
  EXPECT_NEAR(millimetres(svg.attributes["width"]), 100, 0.01) << svg.attributes["width"];
  EXPECT_NEAR(millimetres(svg.attributes["height"]), 80, 0.01) << svg.attributes["height"];
  EXPECT_EQ(png_size(folder.read("COPPER.png")),
            (PixelSize{figure::pixels_for(100, 72), figure::pixels_for(80, 72)}));

  // Each written under a temporary name and renamed: nothing else is left.
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"COPPER.png", "cu.pdf", "cu.svg", "matlpars.dat", "matlrefs.dat"}));
}

TEST(KorvelFigure, ThePdfPageIsTheFigureSize) {
  const std::string pdfinfo = on_path("pdfinfo");
  if (pdfinfo.empty()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  struct Case {
    std::vector<std::string> size_option;
    double width_pt, height_pt;
  } cases[] = {
      {{"--figure-size=100x80"}, 283.46, 226.77},
      {{"--figure-size=88.5X60"}, 250.87, 170.08},
      {{}, 453.54, 340.16},  // the default, 160x120
  };
  for (const Case& c : cases) {
    DataFolder folder;
    std::vector<std::string> args{"COPPER", "/f", "--figure=page.pdf"};
    args.insert(args.end(), c.size_option.begin(), c.size_option.end());
    ASSERT_EQ(run_program(KORVEL_BIN, args, "", folder.path()).exit_code, 0);
    RunResult info = run_program(pdfinfo, {"page.pdf"}, "", folder.path());
    ASSERT_EQ(info.exit_code, 0) << info.err;
    double width = 0, height = 0;
    for (const std::string& line : e2e::lines_of(info.out))
      if (line.rfind("Page size:", 0) == 0) std::sscanf(line.c_str(), "Page size: %lf x %lf", &width, &height);
    EXPECT_NEAR(width, c.width_pt, 0.01) << info.out;
    EXPECT_NEAR(height, c.height_pt, 0.01) << info.out;
  }
}

// Both maps in both builds: the figure is the map the run draws, and it is
// computed on its own, whichever way the build finds its contours.
TEST(KorvelFigure, EachMapKindInBothBuilds) {
  struct Map {
    const char* kind;
    std::vector<std::string> options;
    std::string svg[2];  // of korvel and korvel-diag
  } maps[] = {{"stress", {}, {}}, {"rate", {"--rate-map"}, {}}};
  const char* const programs[] = {KORVEL_BIN, KORVEL_DIAG_BIN};
  for (Map& map : maps) {
    for (int p = 0; p < 2; ++p) {
      DataFolder folder;
      std::vector<std::string> args{"COPPER", "/f", "--figure=map.svg", "--figure=map.pdf"};
      args.insert(args.end(), map.options.begin(), map.options.end());
      RunResult r = run_program(programs[p], args, "", folder.path());
      ASSERT_EQ(r.exit_code, 0) << programs[p] << " " << map.kind << r.out;
      map.svg[p] = folder.read("map.svg");
      EXPECT_EQ(xml_root(map.svg[p]).name, "svg") << programs[p] << " " << map.kind;
      EXPECT_TRUE(is_pdf(folder.read("map.pdf"))) << programs[p] << " " << map.kind;
    }
    EXPECT_EQ(map.svg[0], map.svg[1]) << map.kind << ": the same figure from both builds";
  }
  EXPECT_NE(maps[0].svg[0], maps[1].svg[0]) << "the rate map's figure is not the stress map's";
}

TEST(KorvelFigure, TheDefaultsAreA160By120PageAt300Dpi) {
  DataFolder folder;
  ASSERT_EQ(run_program(KORVEL_BIN, {"COPPER", "/f", "--figure=map.png"}, "", folder.path()).exit_code, 0);
  EXPECT_EQ(png_size(folder.read("map.png")), (PixelSize{figure::pixels_for(160, 300), figure::pixels_for(120, 300)}));
}

// The title screen, R and COPPER, the edit pages left alone, no listing, no
// re-edit, a key after the map, then Q. The endings in any case.
TEST(KorvelFigure, AnInteractivePassWritesItsFigure) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"--figure={name}-pass.SVG", "--figure={name}-pass.Pdf", "--rate-map"},
                            " RCOPPER\nNNNNN Q", folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(xml_root(folder.read("COPPER-pass.SVG")).name, "svg");
  EXPECT_TRUE(is_pdf(folder.read("COPPER-pass.Pdf")));
}

TEST(KorvelFigure, AFigureFileThatCannotBeWrittenEndsTheRunWithCodeFour) {
  for (const char* ending : {"pdf", "svg", "png", "html"}) {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat"), refs = folder.read("matlrefs.dat");
    RunResult r = run_program(KORVEL_BIN,
                              {"COPPER", "/f", "--plot=map.png", "--figure=nowhere/{name}." + std::string(ending)},
                              "", folder.path());
    EXPECT_EQ(r.exit_code, 4) << ending;
    const std::string line = "Cannot write the figure file \"nowhere/COPPER." + std::string(ending) + "\": ";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    // The plot file came first and stays; the data files are untouched.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"map.png", "matlpars.dat", "matlrefs.dat"})) << ending;
    EXPECT_EQ(folder.read("matlpars.dat"), pars);
    EXPECT_EQ(folder.read("matlrefs.dat"), refs);
  }
}

// The page: the figure's own SVG inline, the numbers, the template filled
// whole, and what it was made from, by either build. Its working is tested
// in a browser (page_browser_test.py).
TEST(KorvelFigure, APageHoldsItsFigureItsNumbersAndWhatItWasMadeFrom) {
  const char* const programs[] = {KORVEL_BIN, KORVEL_DIAG_BIN};
  const char* const names[] = {"korvel (korvel suite)", "korvel-diag (korvel suite)"};
  for (int p = 0; p < 2; ++p) {
    DataFolder folder;
    RunResult r = run_program(programs[p], {"COPPER", "/f", "--figure={name}.html", "--figure=map.svg", "--rate-map"},
                              "", folder.path());
    ASSERT_EQ(r.exit_code, 0) << r.out;
    const std::string page = folder.read("COPPER.html"), svg = folder.read("map.svg");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find(svg.substr(svg.find("<svg"))), std::string::npos) << "the figure's SVG, inline";
    EXPECT_NE(page.find("<script type=\"application/json\" id=\"map-numbers\">{\"kind\":\"rate\""), std::string::npos);
    EXPECT_EQ(page.find("{{"), std::string::npos) << "a placeholder of the template left";
    EXPECT_NE(page.find(names[p]), std::string::npos) << programs[p];
    EXPECT_NE(page.find("<td>ShrMod</td>"), std::string::npos) << "the data set's values";
    EXPECT_LT(page.size(), 1000000u) << "a page to send by mail";
  }
}

TEST(KorvelFigure, NoMapMeansNoFigureAndSaysSo) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "/s-", "--figure=cu.pdf"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\nNo map was drawn (/s-), so no figure file was written.\n"), std::string::npos) << r.out;
  EXPECT_FALSE(folder.exists("cu.pdf"));
}

// Refused before anything is read or written, korv refusing every figure
// option: its data sets and simpler physics have no figure.
TEST(KorvelFigure, RefusedOnTheCommandLineWithCodeSeven) {
  struct Case {
    const char* program;
    const char* arg;
    const char* line;  // its start
  } cases[] = {
      {KORVEL_BIN, "--figure=cu.eps", "--figure=cu.eps: the figure file must end in .pdf, .svg, .png or .html"},
      {KORVEL_BIN, "--dpi=2401", "--dpi=2401: the dots per inch must be a whole number from 30 to 2400"},
      {KORVEL_BIN, "--figure-size=160", "--figure-size=160: the size must be WxH in mm (80x60 to 1000x1000)"},
      {KORV_BIN, "--figure=cu.pdf", "--figure=cu.pdf: this program draws the screen's map alone"},
      {KORV_BIN, "--dpi=300", "--dpi=300: this program draws the screen's map alone"},
      {KORV_BIN, "--figure-size=160x120", "--figure-size=160x120: this program draws the screen's map alone"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    RunResult r = run_program(c.program, {"COPPER", "/f", c.arg}, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.program << " " << c.arg;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"matlpars.dat", "matlrefs.dat"})) << c.arg;
  }
}

}  // namespace

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The screen's text with its lines joined by blanks: a long line as it
// was before the screen's width cut it at blanks.
std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// A data folder whose COPPER is named `name`, in both data files.
void rename_copper(const DataFolder& folder, const std::string& name) {
  for (const char* file : {"matlpars.dat", "matlrefs.dat"}) {
    std::string text;
    for (const std::string& line : e2e::lines_of(folder.read(file))) {
      const bool copper = line.rfind("COPPER ", 0) == 0 || line == "COPPER";
      text += (copper ? name + (line == "COPPER" ? "" : " ") + line.substr(line == "COPPER" ? 6 : 10) : line) + "\n";
    }
    folder.write(file, text);
  }
}

// The text of the page's numbers, between its script element's tags.
std::string page_numbers(const std::string& page) {
  const std::string start = "id=\"map-numbers\">";
  const size_t from = page.find(start);
  if (from == std::string::npos) return "";
  return page.substr(from + start.size(), page.find("</script>", from) - from - start.size());
}

// A name or label of any bytes: every format written, the SVG well-formed,
// and SVG and page show the same text (each stray byte as U+FFFD); the
// page's numbers hold no "<" that would end their element or open a comment.
TEST(KorvelFigure, TextsOfAnyBytesInEveryFormatAlike) {
  const struct {
    const char* what;
    std::string material, label;  // as in the files
    std::string shown_material, shown_label;
  } cases[] = {
      {"a comment opened in the name", "<!--<SCRIPT>", "<!--", "&lt;!--&lt;SCRIPT&gt;", "&lt;!--"},
      {"Latin-1 in a label", "COPPER", "caf\xE9", "COPPER", "caf" + kReplacement},
      {"Latin-1 in the name, a control in a label", "CAF\xC9", "a\x01z", "CAF" + kReplacement,
       "a" + kReplacement + "z"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    if (c.material != "COPPER") rename_copper(folder, c.material);
    folder.write("p.csv", "temperature_k,stress_mpa,strain_rate,label\n800,30,1e-6," + c.label + "\n");
    RunResult r = run_program(KORVEL_BIN,
                              {c.material, "/f", "--points=p.csv", "--points-label=label", "--figure=map.svg",
                               "--figure=map.pdf", "--figure=map.png", "--figure=map.html", "--dpi=72"},
                              "", folder.path());
    ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.out;
    const std::string svg = folder.read("map.svg"), page = folder.read("map.html");
    EXPECT_TRUE(xml_root(svg).parsed) << c.what;
    EXPECT_NE(svg.find(">" + c.shown_label + "</text>"), std::string::npos) << c.what;
    EXPECT_NE(svg.find(c.shown_material + ", d = "), std::string::npos) << c.what;
    EXPECT_NE(page.find(">" + c.shown_label + "</text>"), std::string::npos) << c.what;
    EXPECT_NE(page.find("<title>" + c.shown_material + ": "), std::string::npos) << c.what;
    const std::string numbers = page_numbers(page);
    EXPECT_NE(numbers.find("\"kind\":"), std::string::npos) << c.what;
    EXPECT_EQ(numbers.find('<'), std::string::npos) << c.what;
    EXPECT_TRUE(is_pdf(folder.read("map.pdf"))) << c.what;
    EXPECT_EQ(png_size(folder.read("map.png")).width, figure::pixels_for(160, 72)) << c.what;
  }
}

// A data set whose modulus at 300 K or melting point is no positive number
// has no figure: one line and exit code 4, as for a figure not written.
TEST(KorvelFigure, NoFigureOfANonPhysicalDataSet) {
  const struct {
    const char* set;
    const char* why;
  } cases[] = {
      {"ShrMod=-1", "the shear modulus at 300 K is -0.986 GPa, not positive"},
      {"ShrMod=0", "the shear modulus at 300 K is 0 GPa, not positive"},
      {"T-dep=-10", "the shear modulus at 300 K is -"},
      {"T-melt=0", "the melting point is 0 K, not positive"},
      {"T-melt=-100", "the melting point is -100 K, not positive"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--set", c.set, "--figure=map.png", "--figure=map.svg"},
                              "", folder.path());
    EXPECT_EQ(r.exit_code, 4) << c.set << "\n" << r.out;
    EXPECT_NE(r.err.find("Cannot write the figure file \"map.png\": " + std::string(c.why)), std::string::npos)
        << c.set << "\n" << r.err;
    EXPECT_FALSE(folder.exists("map.png") || folder.exists("map.svg")) << c.set;
  }
}

// An axis no map can mean is refused before the map is drawn, at once, with
// exit code 7: a value given with --set, and one read from the data file.
TEST(KorvelFigure, AxesNoMapCanMeanRefusedBeforeTheMap) {
  const struct {
    std::vector<std::string> options;
    const char* file_line;  // replaces COPPER's line of its key, if any
    int exit_code;
    const char* line;
  } cases[] = {
      {{"--set", "KorT+=1e5"}, nullptr, 7, "KorT+ = 100000 (--set): the T/Tm axis lies within 0 to 10"},
      {{"--set", "KorT+=1e20"}, nullptr, 7, "KorT+ = 1e+20 (--set): the T/Tm axis lies within 0 to 10"},
      {{"--set", "KorT-=-5"}, nullptr, 7, "KorT- = -5 (--set): the T/Tm axis lies within 0 to 10"},
      {{"--set", "KorSy-=1e-300"}, nullptr, 7, "KorSy- = 1e-300 (--set): the S/SY axis lies within 1e-40 to 10"},
      {{"--rate-map", "--set", "KorR-=1e-300", "--set", "KorR+=1e300"}, nullptr, 7,
       "KorR- = 1e-300 (--set): the strain-rate axis lies within 1e-40 to 1e40 1/s"},
      {{}, "COPPER    KorT+   1.00000000000000E+0005", 7, "KorT+ = 100000: the T/Tm axis lies within 0 to 10"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    if (c.file_line) folder.write("matlpars.dat", folder.read("matlpars.dat") + c.file_line + "\n");
    std::vector<std::string> args{"COPPER", "/f", "--figure=map.svg", "--plot=map.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto start = std::chrono::steady_clock::now();
    RunResult r = run_program(KORVEL_BIN, args, "", folder.path());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.exit_code, c.exit_code) << c.line << "\n" << r.out;
    EXPECT_NE(one_line(r.out).find(std::string(c.line) + "; no map is drawn"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(std::string(c.line) + "; no map is drawn\n"), std::string::npos) << r.err;
    EXPECT_FALSE(folder.exists("map.svg") || folder.exists("map.png")) << c.line;
    EXPECT_LT(seconds, 20) << c.line;
  }
}

// A PNG figure larger than a figure may take is refused at the start.
TEST(KorvelFigure, APngTooLargeForMemoryRefusedAtTheStart) {
  const struct {
    std::vector<std::string> options;
    const char* line;
  } cases[] = {
      {{"--figure=map.png", "--dpi=2400", "--figure-size=346x346"},
       "--dpi=2400 --figure-size=346x346: a PNG figure of 32693 x 32693 pixels needs 4077 MB; the most is 1024 MB"},
      {{"--figure-size=1000x1000", "--dpi=2400", "--figure=map.svg", "--figure=map.png"},
       "--dpi=2400 --figure-size=1000x1000: a PNG figure of 94488 x 94488 pixels needs 34058 MB"},
      {{"--figure=map.png", "--dpi=1200", "--figure-size=1000x60"},
       "a PNG figure of 47244 x 2835 pixels needs 511 MB; the most is 1024 MB and 32767 pixels a side"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    std::vector<std::string> args{"COPPER", "/f"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = run_program(KORVEL_BIN, args, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.line;
    EXPECT_NE(one_line(r.out).find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"matlpars.dat", "matlrefs.dat"})) << c.line;
  }
}

}  // namespace
