#include "control/plot_files.h"

#include <algorithm>

#include "control/exit_codes.h"
#include "figure/figure_files.h"
#include "platform/image_files.h"

namespace control {

std::string plot_file_name(const std::string& pattern, const std::string& material_name) {
  const std::string placeholder = "{name}";
  std::string name = material_name;
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  std::string out;
  size_t from = 0;
  for (size_t at; (at = pattern.find(placeholder, from)) != std::string::npos; from = at + placeholder.size())
    out += pattern.substr(from, at - from) + name;
  return out + pattern.substr(from);
}

void save_plot_files(platform::Console& console, const platform::Graphics& graphics,
                     const std::vector<std::string>& patterns, const std::string& material_name) {
  for (const std::string& pattern : patterns) {
    std::string name = plot_file_name(pattern, material_name);
    std::string error = "its name does not end in .png or .svg";
    std::optional<platform::ImageFormat> format = platform::image_format_for(name);
    if (format && platform::write_image(graphics, name, *format, error)) continue;
    console.writeln("Cannot write the plot file \"" + name + "\": " + error);
    exit_with_code(exit_output_failed);
  }
}

bool plot_files_need_lines(const std::vector<std::string>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [](const std::string& pattern) {
    return platform::image_format_for(pattern) != platform::ImageFormat::png;
  });
}

void save_data_files(platform::Console& console, const std::string& text,
                     const std::vector<std::string>& patterns, const std::string& material_name) {
  for (const std::string& pattern : patterns) {
    std::string name = plot_file_name(pattern, material_name);
    std::string error;
    if (platform::write_file(name, text, error)) continue;
    console.writeln("Cannot write the data file \"" + name + "\": " + error);
    exit_with_code(exit_output_failed);
  }
}

void save_figure_files(platform::Console& console, const figure::FigureMaker& figure,
                       const std::vector<std::string>& patterns, const std::string& material_name) {
  for (const std::string& pattern : patterns) {
    std::string name = plot_file_name(pattern, material_name);
    std::string error;
    if (figure.write(name, error)) continue;
    console.writeln("Cannot write the figure file \"" + name + "\": " + error);
    exit_with_code(exit_output_failed);
  }
}

}  // namespace control
