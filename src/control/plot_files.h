// Keeping the finished map in the files that --plot=, --data= and
// --figure= ask for, and the input-data listing in the file of /w:. Each is
// written as platform/output_files.h says (a new or regular file under a
// temporary name, renamed when complete; a pipe or device where it stands);
// "-" is the standard output for the numbers and the listing
// (standard_output.h). The program's data files and read-only files are
// never written: the line that refuses one ends the program with exit
// code 4.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/file_tests.h"
#include "control/standard_output.h"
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
// a PNG image or an SVG drawing by the name's ending. A file that must not
// be written (refuse_protected_files) is refused before any is written; a
// file that cannot be written ends the program with exit code 4, after a
// line naming it and the reason; files already written stay.
void save_plot_files(platform::Console& console, const platform::Graphics& graphics,
                     const std::vector<std::string>& patterns, const std::string& material_name);

// Whether any of the patterns names a drawing (.svg), the one kind of plot
// file that needs every line of the map; an image needs only the pixels.
bool plot_files_need_lines(const std::vector<std::string>& patterns);

// Writes `text` (the numbers of the map) into the file of every pattern,
// "{name}" as above; "-" is the standard output. A file that cannot be
// written ends the program with exit code 4, after a line naming it and
// the reason.
void save_data_files(platform::Console& console, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name,
                     StandardOutput& standard_output);

// The same for any text: `kind` names the file in the line about it.
void save_text_files(platform::Console& console, const char* kind, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name,
                     StandardOutput& standard_output);

// The listing's lines as the text of its file, each ended by a line feed.
std::string listing_text(const std::vector<std::string>& lines);

// Writes the listing's text into the file `name`, as the other result files
// are: a failed write (a full disk) is a run-time error, as every failed
// write of the listing is; a file that cannot be made ends the program as
// above.
void write_listing_file(platform::Console& console, const std::string& text, const std::string& name);

// Writes the listing's text into its file (/w:), "-" being the standard
// output; a file that cannot be written ends the program as above.
void save_listing_file(platform::Console& console, const std::string& text, const std::string& name,
                       StandardOutput& standard_output);

// The kinds of output file, as the lines about them name them.
inline constexpr char kPlotKind[] = "plot";
inline constexpr char kDataKind[] = "data";
inline constexpr char kFigureKind[] = "figure";
inline constexpr char kListingKind[] = "listing";
inline constexpr char kReportKind[] = "points report";
inline constexpr char kDiagnosticKind[] = "diagnostic";

// The line that says why no file of `kind` was written although one was
// asked for: /s- drew no map to keep.
std::string no_map_drawn_line(const char* kind);

// Refuses the file of any pattern ("{name}" standing for `material_name`)
// that must not be written (output_refusal in file_tests.h): a line naming
// it and saying why, and the end of the program with exit code 4. Called
// before any file of a map is written; without a material, at the start,
// for the patterns without "{name}".
void refuse_protected_files(platform::Console& console, const std::vector<std::string>& patterns,
                            const char* kind, const std::optional<std::string>& material_name);

// A figure that cannot be drawn at all (`why`): ends the program with exit
// code 4 after a line naming the first file and the reason, writing none.
[[noreturn]] void refuse_figure_files(platform::Console& console, const std::vector<std::string>& patterns,
                                      const std::string& material_name, const std::string& why);

// Draws `figure` into the file of every pattern, "{name}" as above, in the
// format of its ending (.pdf, .svg, .png or .html). A file that cannot be written
// ends the program with exit code 4, after a line naming it and the reason.
void save_figure_files(platform::Console& console, const figure::FigureMaker& figure,
                       const std::vector<std::string>& patterns, const std::string& material_name);

}  // namespace control
