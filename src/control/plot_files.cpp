/*
 * Writes a run's results into files. plot_file_name turns a pattern into a file name, and each
 * save function loops over its patterns. The first write that fails ends the run through
 * end_with_unwritten_file, and files written before it stay. refuse_protected_files checks names
 * before any write, and "-" routes text to the StandardOutput the caller holds.
 */
#include "control/plot_files.h"

#include <algorithm>

#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "figure/figure_files.h"
#include "platform/image_files.h"
#include "platform/io.h"
#include "platform/process.h"

namespace control {
namespace {

constexpr char kPlaceholder[] = "{name}";

// The numbers or the listing into their file, "-" being the standard output.
void save_text(platform::Console& console, const char* kind, const std::string& text, const std::string& name,
               StandardOutput& standard_output) {
  std::string error;
  // "-" goes to standard_output and any other name is written as a file. Either way, a failure
  // leaves its reason in error.
  const bool written = name == kStandardOutputName ? standard_output.write(text, error)
                                                   : platform::write_file(name, text, error);
  if (!written) end_with_unwritten_file(console, kind, name, error);
}

}  // namespace

std::string plot_file_name(const std::string& pattern, const std::string& material_name) {
  const std::string placeholder = kPlaceholder;
  std::string name = material_name;
  // Slashes become underscores, so "A/B\\C" with "{name}.svg" gives "A_B_C.svg" rather than a path
  // into folders.
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  std::string out;
  size_t from = 0;
  // Only the pattern is searched, from just past each match, so a material name that itself
  // contains "{name}" is not expanded again. For "maps/{name}-{name}.svg" and "ICE", the matches
  // are at 5 and 12, giving "maps/ICE-ICE.svg".
  for (size_t at; (at = pattern.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
    out += pattern.substr(from, at - from) + name;
  return out + pattern.substr(from);
}

void save_plot_files(platform::Console& console, const platform::Graphics& graphics,
                     const std::vector<std::string>& patterns, const std::string& material_name) {
  // Every name is checked before any file is written, so a refused name leaves no plot file
  // behind.
  refuse_protected_files(console, patterns, kPlotKind, material_name);
  for (const std::string& pattern : patterns) {
    std::string name = plot_file_name(pattern, material_name);
    // This preset reason is reported when the name's ending gives no image format.
    std::string error = "its name does not end in .png or .svg";
    std::optional<platform::ImageFormat> format = platform::image_format_for(name);
    // The first failure ends the run with code 4, and files already written in earlier passes
    // remain.
    if (format && platform::write_image(graphics, name, *format, error)) continue;
    end_with_unwritten_file(console, kPlotKind, name, error);
  }
}

std::string no_map_drawn_line(const char* kind) {
  return std::string("No map was drawn (/s-), so no ") + kind + " file was written.";
}

bool plot_files_need_lines(const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [](const std::string& pattern) {
    // image_format_for gives an optional, and an empty one also differs from png, so an
    // unrecognised ending counts as needing lines. An empty list gives false.
    return platform::image_format_for(pattern) != platform::ImageFormat::png;
  });
}

void save_data_files(platform::Console& console, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name,
                     StandardOutput& standard_output) {
  save_text_files(console, kDataKind, text, patterns, material_name, standard_output);
}

void save_text_files(platform::Console& console, const char* kind, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name,
                     StandardOutput& standard_output) {
  // Each pattern is written separately, so {"-", "-"} puts the text on standard output twice.
  for (const std::string& pattern : patterns)
    save_text(console, kind, text, plot_file_name(pattern, material_name), standard_output);
}

void save_listing_file(platform::Console& console, const std::string& text, const std::string& name,
                       StandardOutput& standard_output) {
  if (name == kStandardOutputName) return save_text(console, kListingKind, text, name, standard_output);
  write_listing_file(console, text, name);
}

std::string listing_text(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets its own line feed, and an empty list gives an empty text.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void write_listing_file(platform::Console& console, const std::string& text, const std::string& name) {
  // Refused names ended the run at the start; what fails now (a full disk)
  // is a run-time error, as every failed write of the listing is.
  std::string error;
  int err = 0;
  if (platform::write_file(name, text, error, err)) return;
  // A system error number turns into a RuntimeError, which run_korvel returns as the exit code.
  // Otherwise the run ends as for a file that cannot be made.
  if (err != 0) throw platform::RuntimeError{platform::error_number_for_errno(err, true)};
  end_with_unwritten_file(console, kListingKind, name, error);
}

void refuse_protected_files(platform::Console& console, const std::vector<std::string>& patterns,
                            const char* kind, const std::optional<std::string>& material_name) {
  for (const std::string& pattern : patterns) {
    // Without a material, a pattern holding "{name}" cannot be named yet and is left for the check
    // once the material is known.
    if (!material_name && pattern.find(kPlaceholder) != std::string::npos) continue;
    // An empty material name turns "{name}.csv" into ".csv".
    const std::string name = plot_file_name(pattern, material_name.value_or(""));
    if (name == kStandardOutputName) continue;
    refuse_output_file(console, kind, name);
  }
}

void refuse_figure_files(platform::Console& console, const std::vector<std::string>& patterns,
                         const std::string& material_name, const std::string& why) {
  // Only the first pattern is named. patterns must not be empty, because at(0) throws
  // std::out_of_range otherwise.
  end_with_unwritten_file(console, kFigureKind, plot_file_name(patterns.at(0), material_name), why);
}

void save_figure_files(platform::Console& console, const figure::FigureMaker& figure,
                       const std::vector<std::string>& patterns, const std::string& material_name) {
  for (const std::string& pattern : patterns) {
    std::string name = plot_file_name(pattern, material_name);
    std::string error;
    if (figure.write(name, error)) continue;
    end_with_unwritten_file(console, kFigureKind, name, error);
  }
}

}  // namespace control
