// Keeping the finished map in the files that --plot=, --data= and
// --figure= ask for.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"

namespace figure {
class FigureMaker;
}

namespace control {

// The file name a --plot= pattern gives for a material: every "{name}"
// replaced by the material's name, in which a "/" or "\" becomes "_" so
// the name stays one file name.
std::string plot_file_name(const std::string& pattern, const std::string& material_name);

// Writes the graphics screen as it stands into the file of every pattern:
// a PNG image or an SVG drawing by the name's ending. A file that cannot be
// written ends the program with exit code 4, after a line naming it and the
// reason; files already written stay.
void save_plot_files(platform::Console& console, const platform::Graphics& graphics,
                     const std::vector<std::string>& patterns, const std::string& material_name);

// Whether any of the patterns names a drawing (.svg), the one kind of plot
// file that needs every line of the map; an image needs only the pixels.
bool plot_files_need_lines(const std::vector<std::string>& patterns);

// Writes `text` (the numbers of the map) into the file of every pattern,
// "{name}" as above, each under a temporary name renamed when complete. A
// file that cannot be written ends the program with exit code 4, after a
// line naming it and the reason.
void save_data_files(platform::Console& console, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name);

// Draws `figure` into the file of every pattern, "{name}" as above, in the
// format of its ending (.pdf, .svg or .png). A file that cannot be written
// ends the program with exit code 4, after a line naming it and the reason.
void save_figure_files(platform::Console& console, const figure::FigureMaker& figure,
                       const std::vector<std::string>& patterns, const std::string& material_name);

}  // namespace control
