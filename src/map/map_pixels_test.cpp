// The pixels of whole maps of the shipped COPPER data, as their PNG files
// decode, and the bytes of their SVG drawings, held against checksums. A
// change meant to speed the drawing or the image files up leaves both as
// they are; a change meant to alter the map must update the sums (the
// failure message prints the new ones).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "map/map_run.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "material/file_lines.h"
#include "platform/image_files.h"
#include "platform/keyboard.h"

namespace map {
namespace {

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The image's pixels as RGB bytes, row after row; empty when unreadable.
std::string decoded_rgb(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return "";
  image.format = PNG_FORMAT_RGB;
  std::string rgb(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return "";
  return rgb;
}

TEST(MapPixels, TheShippedCopperMapKeepsItsPixelsAndDrawing) {
  struct Case {
    ContourMethod method;
    std::uint64_t pixels, drawing;
  } cases[] = {
      {ContourMethod::track, 0x55be772763f87ecaull, 0xc36fa239c879ed22ull},
      {ContourMethod::scan, 0x6b57050b25abb690ull, 0xdf9bfae47b9091f9ull},
  };
  const material::MaterialDataSet data = testing::shipped("COPPER");
  const std::string base = (std::filesystem::temp_directory_path() / ("map-pixels-" + std::to_string(getpid()))).string();
  for (const Case& c : cases) {
    testing::PlotScreen screen;
    platform::FixedClock clock{platform::DateTime{1991, 12, 5, 4, 12, 0, 0}};
    platform::ScriptedKeyboard keyboard("");
    physics::MapConstants physics = physics::prepare_material(data);
    run_map(data, physics, {true, c.method, "COPPER"}, {screen.plot, keyboard, clock, nullptr});
    std::string error;
    ASSERT_TRUE(platform::write_png(screen.graphics, base + ".png", error)) << error;
    ASSERT_TRUE(platform::write_svg(screen.graphics, base + ".svg", error)) << error;
    const std::string rgb = decoded_rgb(base + ".png");
    ASSERT_EQ(rgb.size(), 640u * 480u * 3u);
    EXPECT_EQ(fnv1a(rgb), c.pixels) << std::hex << "pixels of the map, method " << static_cast<int>(c.method);
    std::string svg;
    ASSERT_TRUE(material::read_file(base + ".svg", svg));
    EXPECT_EQ(fnv1a(svg), c.drawing) << std::hex << "drawing, method " << static_cast<int>(c.method);
  }
  std::filesystem::remove(base + ".png");
  std::filesystem::remove(base + ".svg");
}

}  // namespace
}  // namespace map
