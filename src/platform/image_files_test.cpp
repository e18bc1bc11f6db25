/*
 * Tests the image writers and the output-file rules behind them, each in a fresh folder under the
 * system temporary directory. PNG output is decoded with libpng's simplified reader and compared
 * pixel by pixel with the frame buffer. SVG output is parsed with expat into element counts, line
 * attributes and text contents. The WriteFile tests call write_file directly on FIFOs, links,
 * read-only and replaced files and long names, and check both the bytes that arrive and what
 * remains in the folder.
 */
#include "platform/image_files.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  // The name depends only on the process id, so every TempDir in one test process names the same
  // folder; the destructor removes it and everything inside.
  fs::path path = fs::temp_directory_path() / ("image-files-" + std::to_string(getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path)) out.push_back(entry.path().filename().string());
    return out;
  }
};

// Something in every style and, where the mode has them, several colours.
void draw_sample(Graphics& g) {
  // A full-screen diagonal, a thick dashed line in colour 4 (1 in two-colour modes), a line and a
  // text clipped to one viewport, then unclipped text near the bottom.
  g.line(0, 0, g.max_x(), g.max_y());
  g.set_colour(g.max_colour() > 1 ? 4 : 1);
  g.set_line_style(LineStyle::dashed, kThickWidth);
  g.line(20, 100, 600, 110);
  g.set_colour(g.max_colour());
  g.set_line_style(LineStyle::solid, kNormalWidth);
  g.set_viewport(80, 20, 300, 150, true);
  g.line(-50, 5, 400, 5);
  g.write_text(200, 50, "CLIPPED TEXT");
  g.set_viewport(0, 0, g.max_x(), g.max_y(), true);
  g.write_text(10, g.max_y() - 10, "d = 100.0 um");
}

TEST(PngFile, DecodesToTheFrameBufferInEveryMode) {
  TempDir dir;
  for (auto [driver, mode] : {std::pair<int, int>{driver_detect, 0}, std::pair<int, int>{driver_att400, mode_att400_hi},
                              std::pair<int, int>{driver_cga, mode_cga_hi}}) {
    Graphics g;
    g.init(driver, mode);
    draw_sample(g);
    std::string name = dir.file("screen.png"), error;
    // Each pass writes over screen.png, so only that one file should be left at the end.
    ASSERT_TRUE(write_png(g, name, error)) << error;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, name.c_str())) << image.message;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(static_cast<int>(image.height), g.height());
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP) << "a palette image";
    EXPECT_EQ(static_cast<int>(image.colormap_entries), g.max_colour() + 1);
    // Asking for RGB makes libpng expand the palette, so each pixel can be compared with
    // colour_rgb of its buffer value.
    image.format = PNG_FORMAT_RGB;
    // With row stride 0, finish_read packs rows at width times 3 bytes, matching the 640 * 3
    // indexing below.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    int mismatches = 0;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) {
        const png_byte* p = &rgb[3 * (static_cast<size_t>(y) * 640 + static_cast<size_t>(x))];
        std::uint32_t got = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        mismatches += got != g.colour_rgb(g.pixel(x, y));
      }
    // The height tells which mode failed: 480, 400 or 200.
    EXPECT_EQ(mismatches, 0) << "mode " << g.height();
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"screen.png"}) << "no temporary file stays";
}

// What an XML parser finds in an SVG text.
struct SvgContent {
  bool well_formed = false;
  std::map<std::string, int> elements;
  std::vector<std::map<std::string, std::string>> lines;
  std::vector<std::string> texts;
  std::map<std::string, std::string> root;
  // Depth at which the open text element started, or -1 outside text; character data is collected
  // only while it is set.
  int depth_of_text = -1;
  int depth = 0;
};

SvgContent parse_svg(const std::string& svg) {
  SvgContent content;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &content);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* c = static_cast<SvgContent*>(data);
        std::map<std::string, std::string> attrs;
        // Expat passes attributes as a null-terminated list of name, value pairs.
        for (int i = 0; attributes[i]; i += 2) attrs[attributes[i]] = attributes[i + 1];
        std::string element = name;
        ++c->elements[element];
        if (element == "svg") c->root = attrs;
        if (element == "line") c->lines.push_back(attrs);
        if (element == "text") {
          c->texts.emplace_back();
          // Stored before depth rises, so the matching end handler finds the same value after its
          // decrement and ends the text.
          c->depth_of_text = c->depth;
        }
        ++c->depth;
      },
      [](void* data, const XML_Char*) {
        auto* c = static_cast<SvgContent*>(data);
        --c->depth;
        if (c->depth == c->depth_of_text) c->depth_of_text = -1;
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    auto* c = static_cast<SvgContent*>(data);
    if (c->depth_of_text >= 0) c->texts.back().append(s, static_cast<size_t>(len));
  });
  // The final flag 1 hands over the whole document in one call; any parse error leaves it not well
  // formed.
  content.well_formed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return content;
}

TEST(SvgDrawing, WellFormedWithTheRecordedLinesAndTexts) {
  Graphics g;
  g.init(driver_detect, 0);
  draw_sample(g);
  g.write_text(300, 300, "a<b & c>d  ");
  SvgContent svg = parse_svg(svg_drawing(g));
  ASSERT_TRUE(svg.well_formed);
  // The diagonal, the dashed line and the clipped line; the text written last is the third text.
  EXPECT_EQ(svg.elements["line"], 3);
  EXPECT_EQ(svg.elements["text"], 3);
  // The clipped line and the clipped text share one viewport, so a single clipPath serves both;
  // the rest use the full screen and need none.
  EXPECT_EQ(svg.elements["clipPath"], 1);
  // Trailing blanks are trimmed, and the escaped <, & and > come back as the original characters.
  EXPECT_EQ(svg.texts, (std::vector<std::string>{"CLIPPED TEXT", "d = 100.0 um", "a<b & c>d"}));
  ASSERT_EQ(svg.lines.size(), 3u);
  EXPECT_EQ(svg.lines[1]["stroke-width"], "3");
  // Colour 4 of the 16-colour palette is written as #AA0000.
  EXPECT_EQ(svg.lines[1]["stroke"], "#AA0000");
  EXPECT_FALSE(svg.lines[1]["stroke-dasharray"].empty());
  // The diagonal from pixel 0 to 479 runs between pixel centres.
  EXPECT_EQ(svg.lines[0]["x1"], "0.5");
  EXPECT_EQ(svg.lines[0]["y2"], "479.5");
  EXPECT_TRUE(svg.lines[2]["stroke-dasharray"].empty());
}

TEST(SvgDrawing, KeepsTheScreenShapeAndWhatAClearLeaves) {
  Graphics g;
  g.init(driver_cga, mode_cga_hi);
  g.line(0, 50, 639, 50);
  g.line(10, 10, 20, 10);
  g.set_viewport(5, 5, 30, 60, true);
  g.clear_viewport();  // drops the short line, paints over the long one
  SvgContent svg = parse_svg(svg_drawing(g));
  ASSERT_TRUE(svg.well_formed);
  // The viewBox keeps the 640 by 200 pixel grid, while width and height make the picture 4:3.
  EXPECT_EQ(svg.root["viewBox"], "0 0 640 200");
  EXPECT_EQ(svg.root["width"], "640");
  EXPECT_EQ(svg.root["height"], "480");
  EXPECT_EQ(svg.elements["line"], 1);
  // The long line crosses the cleared box and stays; the short one inside it is dropped.
  EXPECT_EQ(svg.elements["rect"], 2);  // background and the cleared box
}

TEST(ImageFiles, FormatByEnding) {
  struct Case {
    const char* name;
    std::optional<ImageFormat> format;
  } cases[] = {
      {"map.png", ImageFormat::png}, {"MAP.PNG", ImageFormat::png}, {"dir/m.svg", ImageFormat::svg},
      {"m.Svg", ImageFormat::svg},   {"map.gif", std::nullopt},     {"map.png.txt", std::nullopt},
      {"png", std::nullopt},         {"", std::nullopt},
  };
  // map.png.txt fails on its last ending; "png" and the empty name are too short to hold one.
  for (const Case& c : cases) EXPECT_EQ(image_format_for(c.name), c.format) << c.name;
}

TEST(ImageFiles, AFailedWriteLeavesNothingUnderEitherName) {
  TempDir dir;
  Graphics g;
  g.init(driver_detect, 0);
  std::string error;
  // The missing folder makes the write fail with the system's no-such-file message.
  EXPECT_FALSE(write_svg(g, dir.file("missing/map.svg"), error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  fs::create_directory(dir.path / "taken.png");  // the name is a folder: the rename fails
  EXPECT_FALSE(write_png(g, dir.file("taken.png"), error));
  EXPECT_FALSE(error.empty());
  // The failed PNG write leaves no temporary file beside the folder.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"taken.png"});
  EXPECT_TRUE(fs::is_directory(dir.path / "taken.png"));

  Graphics closed_never_opened;
  // A Graphics never initialised has no frame buffer and is refused.
  EXPECT_FALSE(write_png(closed_never_opened, dir.file("none.png"), error));
}

TEST(ImageFiles, AWriteReplacesAnOlderFile) {
  TempDir dir;
  std::ofstream(dir.file("map.svg")) << "old";
  Graphics g;
  g.init(driver_detect, 0);
  g.write_text(0, 0, "NEW");
  std::string error;
  ASSERT_TRUE(write_svg(g, dir.file("map.svg"), error)) << error;
  std::stringstream content;
  content << std::ifstream(dir.file("map.svg")).rdbuf();
  // The old content is gone; the file holds exactly the SVG of the current screen.
  EXPECT_EQ(content.str(), svg_drawing(g));
}

std::string read_back(const std::string& file) {
  std::stringstream content;
  content << std::ifstream(file, std::ios::binary).rdbuf();
  return content.str();
}

// What a FIFO's reader got: the reading end is opened before the write and
// emptied after it, which holds as long as the bytes fit in the pipe.
class FifoReader {
 public:
  // A non-blocking open lets the reader open the FIFO before any writer exists; a blocking one
  // would wait for a writer.
  explicit FifoReader(const std::string& fifo) : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~FifoReader() { ::close(fd_); }
  std::string received() {
    std::string bytes;
    char buffer[4096];
    // Reads until read returns 0 or -1; with O_NONBLOCK an empty pipe returns -1 at once instead
    // of blocking.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }

 private:
  int fd_;
};

// A pipe, a device, or a link to one is written where it is: the reader
// gets the bytes, and whatever stood under the name still stands there.
TEST(WriteFile, WritesAPipeOrADeviceWhereItIs) {
  struct Case {
    const char* what;
    const char* name;
  } cases[] = {{"a FIFO", "pipe.csv"}, {"a link to a FIFO", "to-pipe.csv"}, {"a link to /dev/null", "null.csv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.csv").c_str(), 0644), 0);
    fs::create_symlink("pipe.csv", dir.path / "to-pipe.csv");
    fs::create_symlink("/dev/null", dir.path / "null.csv");
    FifoReader reader(dir.file("pipe.csv"));
    std::string error;
    EXPECT_TRUE(write_file(dir.file(c.name), "a,b\n1,2\n", error)) << error;
    const std::string received = reader.received();
    // Bytes sent to /dev/null reach no reader, so only the FIFO cases check what arrived.
    if (std::string(c.name) != "null.csv") {
      EXPECT_EQ(received, "a,b\n1,2\n");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.path / "pipe.csv")));
    EXPECT_TRUE(fs::is_symlink(dir.path / "to-pipe.csv"));
    EXPECT_EQ(fs::read_symlink(dir.path / "null.csv"), "/dev/null");
    // Only the FIFO and the two links: no temporary file was made beside them.
    EXPECT_EQ(dir.names().size(), 3u) << "no file of our own";
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A link to a regular file stays a link: the file it leads to is replaced,
// its new content made beside it.
TEST(WriteFile, ALinkToAFileKeepsTheLinkAndReplacesTheFile) {
  // This TempDir is created and removed at once, keeping only its path; since the name depends
  // only on the process id, that path lies inside the loop's own dir below.
  const fs::path absolute = TempDir().path / "maps" / "absolute.csv";
  for (const std::string& target : std::vector<std::string>{"../maps/map.csv", "here.csv", absolute.string()}) {
    SCOPED_TRACE(target);
    TempDir dir;
    fs::create_directories(dir.path / "maps");
    fs::create_directories(dir.path / "links");
    // For the absolute target, links / target is the absolute path itself, so the old file is
    // written at maps/absolute.csv inside dir.
    std::ofstream(dir.path / "links" / target) << "old";
    ASSERT_EQ(read_back((dir.path / "links" / target).string()), "old");
    // The link holds target as given, relative to links/ or absolute.
    fs::create_symlink(target, dir.path / "links" / "latest.csv");
    std::string error;
    ASSERT_TRUE(write_file(dir.file("links/latest.csv"), "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.path / "links" / "latest.csv"));
    EXPECT_EQ(read_back(dir.file("links/latest.csv")), "new");
  }
  // A link to a file that is not there yet makes that file.
  TempDir dir;
  fs::create_symlink("made.csv", dir.path / "link.csv");
  std::string error;
  ASSERT_TRUE(write_file(dir.file("link.csv"), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.csv"));
  EXPECT_EQ(read_back(dir.file("made.csv")), "new");
}

// A file without any write bit is refused, for root too, and stays as it
// was; a file that is replaced keeps its permissions and, where the
// process may give it, its owner.
TEST(WriteFile, RefusesAReadOnlyFileAndKeepsTheModeAndOwnerOfAReplacedOne) {
  TempDir dir;
  std::ofstream(dir.file("kept.png")) << "old";
  // Mode 0440: no write bit for anyone.
  fs::permissions(dir.path / "kept.png", fs::perms::owner_read | fs::perms::group_read);
  std::string error;
  EXPECT_FALSE(write_file(dir.file("kept.png"), "new", error));
  EXPECT_EQ(error, "it is read-only");
  EXPECT_EQ(read_back(dir.file("kept.png")), "old");
  EXPECT_EQ(fs::status(dir.path / "kept.png").permissions(), fs::perms::owner_read | fs::perms::group_read);

  std::ofstream(dir.file("shared.png")) << "old";
  ASSERT_EQ(::chmod(dir.file("shared.png").c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    // Only root may give the file other ids, so keeping the owner is checked only then.
    ASSERT_EQ(::chown(dir.file("shared.png").c_str(), 1234, 1235), 0);
  }
  ASSERT_TRUE(write_file(dir.file("shared.png"), "new", error)) << error;
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("shared.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 1235u);
  }
  EXPECT_EQ(read_back(dir.file("shared.png")), "new");
}

// Whatever name the folder takes is written: the temporary name then is a
// short one of its own.
TEST(WriteFile, ANameAsLongAsTheFolderTakesIsWritten) {
  TempDir dir;
  for (size_t length : {size_t{240}, size_t{NAME_MAX}}) {
    SCOPED_TRACE(length);
    // length - 4 'm' characters plus ".png" make a name exactly length long, the longest being
    // NAME_MAX.
    const std::string name = std::string(length - 4, 'm') + ".png";
    std::string error;
    ASSERT_TRUE(write_file(dir.file(name), "bytes", error)) << error;
    EXPECT_EQ(read_back(dir.file(name)), "bytes");
  }
  EXPECT_EQ(dir.names().size(), 2u) << "no temporary file left";
  std::string error;
  // One character past NAME_MAX is refused with the system's message, and no file is made.
  EXPECT_FALSE(write_file(dir.file(std::string(NAME_MAX + 1, 'x')), "bytes", error));
  EXPECT_EQ(error, "File name too long");
  EXPECT_EQ(dir.names().size(), 2u);
}

}  // namespace
}  // namespace platform
