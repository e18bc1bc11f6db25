// The catalogue of material names in the parameter file, and the screen
// that lists it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "material/file_lines.h"
#include "material/screen.h"
#include "platform/console.h"

namespace material {

constexpr int kMaxCatalogueNames = 150;
constexpr size_t kCatalogueNameLength = 9;

struct MaterialCatalogue {
  std::vector<std::string> names;  // upper case, at most 9 characters, each once
  bool catalogue_built = false;
};

// Every material of a parameter file's lines, whole: each line's first word
// in upper case, in order of first appearance, each once.
std::vector<std::string> materials_on_file(const std::vector<FileLine>& lines);

// The names of a parameter file's lines: each line's first word in upper
// case, cut to 9 characters, in order of first appearance, at most 150.
// Lines without a word give no name.
std::vector<std::string> catalogue_names(const std::vector<FileLine>& lines);

// Builds the catalogue from `parameter_file`; a file that cannot be read
// gives the single name "DEFAULT". With `show`, the names are written from
// the cursor on, each right-aligned in 20 columns, in the work area of the
// frame.
void scan_material_catalogue(platform::Console& console, bool show,
                             const std::string& parameter_file, MaterialCatalogue& catalogue);

// The screen "THE  DATA FILE  CURRENTLY  CONTAINS:" with the catalogue's
// names, building the catalogue first when it is not built.
void show_material_catalogue(platform::Console& console, const std::string& parameter_file, MaterialCatalogue& catalogue);

// Whether the first 9 characters of `name` equal an entry exactly.
bool material_in_catalogue(const MaterialCatalogue& catalogue, const std::string& name);

// Whether a line of the parameter file (its bytes) has `name` as its first
// word in upper case, the whole word: unlike the catalogue, neither cut to
// 9 characters nor limited to the first 150 names.
bool material_on_file(const std::string& parameter_bytes, const std::string& name);

// Rebuilds the catalogue without showing it and clears `name_given` unless
// the parameter file holds `material_name` (material_on_file).
void confirm_given_material(platform::Console& console, const std::string& parameter_file,
                            MaterialCatalogue& catalogue, const std::string& material_name,
                            bool& name_given);
// The same from the parameter file as read already (read_data_file).
void confirm_given_material(const std::optional<std::string>& parameter_bytes, MaterialCatalogue& catalogue,
                            const std::string& material_name, bool& name_given);

// Whether `name` can be saved as a material's name: the data files take the
// first word of a line as its material, so the name must be one word, not
// empty and without blanks, tabs or other control characters.
bool storable_material_name(const std::string& name);

// Adds a created or duplicated material: when no entry equals its first 9
// characters and there is room, the name cut to 9 characters becomes the
// last entry.
void add_material_name(MaterialCatalogue& catalogue, const std::string& name);

}  // namespace material
