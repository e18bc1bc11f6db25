// The graphics screen kept in a file: a PNG image of the frame buffer, or an
// SVG drawing of the recorded primitives. Files are written as
// output_files.h says: a new or regular file under a temporary name beside
// it, renamed when complete, so a failed write never leaves a half-written
// file under the name asked for; a pipe or device where it stands; a
// read-only file or a folder not at all.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics.h"
#include "platform/output_files.h"

namespace platform {

enum class ImageFormat { png, svg };

// The format a file name asks for by its ending (".png" or ".svg", in any
// case); nothing for any other name.
std::optional<ImageFormat> image_format_for(const std::string& name);

// The SVG text of the screen: black background, lines as lines (thick ones
// 3 wide, dashed ones dashed), texts as monospaced text filling their 8-pixel
// cells, each clipped as on the screen. The picture is 4:3 like the screen,
// whatever the mode's pixel shape.
std::string svg_drawing(const Graphics& graphics);

// Writes the screen into a file of the given format. On failure returns
// false with the reason in `error` ("it is read-only" for a file without
// write bits; the file is then not there, or still as it was).
bool write_png(const Graphics& graphics, const std::string& name, std::string& error);
bool write_svg(const Graphics& graphics, const std::string& name, std::string& error);
bool write_image(const Graphics& graphics, const std::string& name, ImageFormat format,
                 std::string& error);

// The PNG bytes of an image of 32-bit pixels as Cairo keeps them (the word
// 0xXXRRGGBB in the machine's order), `stride` bytes a row, marked with its
// resolution in dots per inch. On failure returns false with the reason in
// `error`.
bool rgb_png_bytes(const unsigned char* pixels, int width, int height, int stride, int dpi, std::string& bytes,
                   std::string& error);

}  // namespace platform
