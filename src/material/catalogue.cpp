/*
 * Builds the catalogue of material names from the parameter file's lines and writes it on the
 * frame's screen. materials_on_file gives each line's upper-cased first word once, and
 * catalogue_names cuts those to kCatalogueNameLength and stops at kMaxCatalogueNames.
 * build_catalogue stores the result and sets catalogue_built, which show_material_catalogue checks
 * so that it does not read the file again. The given-name check rereads the file and compares
 * whole words, while material_in_catalogue and add_material_name work on the cut names.
 */
#include "material/catalogue.h"

#include "console/frame.h"

#include <algorithm>

#include "console/text.h"

namespace material {
namespace {

// The width each name is right-aligned in; a name longer than this gets no padding and is written
// whole, which shifts every later field.
constexpr int kNameField = 20;

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Writes the names in the work area from the cursor on (or from its top
// when the cursor lies outside), then gives back the window it found.
void write_names(platform::Console& console, const std::vector<std::string>& names) {
  // The window is saved so it can be put back at the end. The cursor's screen position is read
  // before switching, because gotoxy is then relative to the work area and 1-based: a cursor at
  // screen column kWorkArea.left lands in window column 1.
  const platform::Rect previous = console.window_rect();
  const int x = console.cursor_screen_x();
  const int y = console.cursor_screen_y();
  console.window(kWorkArea.left, kWorkArea.top, kWorkArea.right, kWorkArea.bottom);
  console.gotoxy(x - kWorkArea.left + 1, y - kWorkArea.top + 1);
  // Each name fills one 20-column field, so COPPER gets 14 spaces before its 6 letters. No line
  // breaks are written, so the fields run on and wrap at the window's right edge.
  for (const std::string& name : names)
    console.write(std::string(kNameField - std::min<size_t>(name.size(), kNameField), ' ') + name);
  console.window(previous.left, previous.top, previous.right, previous.bottom);
}

}  // namespace

std::vector<std::string> materials_on_file(const std::vector<FileLine>& lines) {
  std::vector<std::string> names;
  std::string first;
  for (const FileLine& line : lines) {
    std::string rest = line_as_read(line);
    console::split_first_word(first, rest);
    if (first.empty()) continue;
    console::upper_case(first);
    if (!contains(names, first)) names.push_back(first);
  }
  return names;
}

std::vector<std::string> catalogue_names(const std::vector<FileLine>& lines) {
  std::vector<std::string> names;
  for (std::string name : materials_on_file(lines)) {
    // This is checked before each name, so once 150 names are held, every later name is dropped,
    // even a new one.
    if (static_cast<int>(names.size()) >= kMaxCatalogueNames) break;
    // The name is cut before the duplicate check, so ALUMINIUMX and ALUMINIUMY both become
    // ALUMINIUM and give one entry.
    name.resize(std::min(name.size(), kCatalogueNameLength));
    if (!contains(names, name)) names.push_back(name);
  }
  return names;
}

void build_catalogue(const std::optional<std::string>& parameter_bytes, MaterialCatalogue& catalogue) {
  // Only an unreadable file gives DEFAULT; a file that was read but is empty gives an empty
  // catalogue.
  if (parameter_bytes)
    catalogue.names = catalogue_names(split_lines(*parameter_bytes));
  else
    catalogue.names = {"DEFAULT"};
  catalogue.catalogue_built = true;
}

void scan_material_catalogue(platform::Console& console, bool show,
                             const std::string& parameter_file, MaterialCatalogue& catalogue) {
  build_catalogue(read_data_file(parameter_file), catalogue);
  if (show) write_names(console, catalogue.names);
}

void show_material_catalogue(platform::Console& console, const std::string& parameter_file, MaterialCatalogue& catalogue) {
  console::draw_screen_frame(console);
  console.gotoxy(1, 2);
  console.write("           THE  DATA FILE  CURRENTLY  CONTAINS:              ");
  if (catalogue.catalogue_built) {
    console.gotoxy(1, 6);
    write_names(console, catalogue.names);
  } else {
    show_message(console, platform::white, "                 SCANNING  THE   DATA         ");
    console.text_color(platform::yellow);
    console.gotoxy(1, 6);
    scan_material_catalogue(console, true, parameter_file, catalogue);
  }
  show_message(console, platform::white, "");
  console.text_color(platform::yellow);
}

bool material_in_catalogue(const MaterialCatalogue& catalogue, const std::string& name) {
  // Only the probe is cut; the comparison is exact and case-sensitive, so lead does not match
  // LEAD.
  return contains(catalogue.names, name.substr(0, kCatalogueNameLength));
}

bool material_on_file(const std::string& parameter_bytes, const std::string& name) {
  // The names on file are upper-cased but `name` is not, so a lower-case name never matches.
  return contains(materials_on_file(split_lines(parameter_bytes)), name);
}

void confirm_given_material(platform::Console&, const std::string& parameter_file,
                            MaterialCatalogue& catalogue, const std::string& material_name,
                            bool& name_given) {
  confirm_given_material(read_data_file(parameter_file), catalogue, material_name, name_given);
}

void confirm_given_material(const std::optional<std::string>& parameter_bytes, MaterialCatalogue& catalogue,
                            const std::string& material_name, bool& name_given) {
  build_catalogue(parameter_bytes, catalogue);
  // Without the file the catalogue holds the one name DEFAULT.
  const bool held = parameter_bytes ? material_on_file(*parameter_bytes, material_name)
                                    : contains(catalogue.names, material_name);
  if (!held) name_given = false;
}

bool storable_material_name(const std::string& name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    // The cast keeps bytes from 128 up positive where char is signed; without it they would
    // compare below ' ' and be rejected.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 127;
  });
}

void add_material_name(MaterialCatalogue& catalogue, const std::string& name) {
  if (material_in_catalogue(catalogue, name)) return;
  if (static_cast<int>(catalogue.names.size()) >= kMaxCatalogueNames) return;
  catalogue.names.push_back(name.substr(0, kCatalogueNameLength));
}

}  // namespace material
