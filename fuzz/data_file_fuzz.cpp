// The data-file reader and the save round trips, on file contents in
// memory. The input is the parameter file, a 0xFF byte, the reference file
// (bytes after a second 0xFF are the new reference text). For one material
// of the catalogue (chosen by the input's length):
// - its parameters, then its variables, saved and read back give the same
//   written lines, and it stays in the catalogue;
// - every line of every other material is kept byte for byte, in order;
// - its reference text saved reads back equal, and every other material's
//   reference text reads as before.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/text.h"
#include "material/catalogue.h"
#include "material/parameter_file.h"
#include "material/ranges.h"
#include "material/reference_file.h"
#include "material/stash.h"
#include "check.h"

using namespace material;

namespace {

MaterialDataSet load(const std::vector<FileLine>& lines, const std::string& name) {
  Stash stash;
  collect_stash(lines, name, stash);
  MaterialDataSet data;
  load_parameters(data, stash);
  load_variables(data, stash, true);
  return data;
}

// The first word of a line as the program reads it, in upper case.
std::string owner(const FileLine& line) {
  std::string first, rest = line_as_read(line);
  console::split_first_word(first, rest);
  console::upper_case(first);
  return first;
}

// Every line that does not belong to `name`, byte for byte.
std::string lines_of_others(const std::vector<FileLine>& lines, const std::string& name) {
  std::string out;
  for (const FileLine& line : lines)
    if (owner(line) != name) out += line.text + "\n";
  return out;
}

bool has_material(const std::vector<FileLine>& lines, const std::string& name) {
  Stash stash;
  collect_stash(lines, name, stash);
  return !stash.entries.empty();
}

// The names of the reference file's blocks.
std::vector<std::string> block_names(const std::vector<FileLine>& lines) {
  std::vector<std::string> names;
  for (const FileLine& line : lines) {
    const std::string read = line_as_read(line);
    if (!is_block_header(read)) continue;
    std::string first, rest = read.substr(1);
    console::split_first_word(first, rest);
    console::upper_case(first);
    names.push_back(first);
  }
  return names;
}

bool same_text(const ReferenceText& a, const ReferenceText& b) {
  return a.cells == b.cells && a.last_row == b.last_row;
}

void check_parameter_file(const std::vector<FileLine>& lines, const std::string& name) {
  if (!has_material(lines, name)) return;  // loading would end the program
  const MaterialDataSet data = load(lines, name);

  const std::vector<FileLine> after_parameters = split_lines(
      replace_material_lines(lines, name, KeyTable::parameters, parameter_lines(data, name)));
  MaterialDataSet back = load(after_parameters, name);
  check(parameter_lines(back, name) == parameter_lines(data, name), "parameters read back");
  check(lines_of_others(after_parameters, name) == lines_of_others(lines, name),
        "other materials' lines kept by a parameter save");

  const std::vector<FileLine> after_variables =
      split_lines(replace_material_lines(after_parameters, name, KeyTable::variables,
                                         variable_lines_to_save(after_parameters, back, name)));
  const MaterialDataSet again = load(after_variables, name);
  check(parameter_lines(again, name) == parameter_lines(back, name), "parameters kept by a variable save");
  check(variable_lines(again, name) == variable_lines(back, name), "variables read back");
  check(lines_of_others(after_variables, name) == lines_of_others(lines, name),
        "other materials' lines kept by a variable save");

  // Without its parameter lines, and with every variable set back to its
  // default, the material still survives a variable save.
  const std::vector<FileLine> no_parameters =
      split_lines(replace_material_lines(lines, name, KeyTable::parameters, {}));
  if (has_material(no_parameters, name)) {
    MaterialDataSet defaults = load(no_parameters, name);
    for (int i = 1; i <= kVariableCount; ++i) defaults.variables[i] = variable_range(defaults, i).default_value;
    const std::vector<FileLine> saved = split_lines(replace_material_lines(
        no_parameters, name, KeyTable::variables, variable_lines_to_save(no_parameters, defaults, name)));
    check(has_material(saved, name), "a variable save keeps the material");
  }
}

void check_reference_file(const std::vector<FileLine>& lines, const std::string& name,
                          std::string_view new_text) {
  ReferenceText text = read_reference_block(lines, name);
  // New rows from the input, as the editor would leave them.
  for (size_t i = 0; i < new_text.size() && i < text.cells.size() - 1; ++i) {
    const int row = static_cast<int>(i / ReferenceText::kColumns);
    const int column = static_cast<int>(i % ReferenceText::kColumns) + 1;
    if (row >= ReferenceText::kRows) break;
    // The editor takes no control characters.
    const unsigned char c = static_cast<unsigned char>(new_text[i]);
    text.at(row, column) = c < ' ' ? ' ' : static_cast<char>(c);
    text.last_row = std::max(text.last_row, row);
  }
  const std::vector<FileLine> saved = split_lines(replace_reference_block(lines, name, text));
  check(same_text(read_reference_block(saved, name), text), "reference text reads back");
  for (const std::string& other : block_names(lines))
    if (other != name)
      check(same_text(read_reference_block(saved, other), read_reference_block(lines, other)),
            "other materials' reference texts kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t first_mark = input.find('\xff');
  const std::string_view parameters = input.substr(0, first_mark);
  std::string_view references, new_text;
  if (first_mark != std::string_view::npos) {
    references = input.substr(first_mark + 1);
    const size_t second_mark = references.find('\xff');
    if (second_mark != std::string_view::npos) {
      new_text = references.substr(second_mark + 1);
      references = references.substr(0, second_mark);
    }
  }
  const std::vector<FileLine> parameter_lines_in = split_lines(parameters);
  const std::vector<std::string> names = catalogue_names(parameter_lines_in);
  const std::string name = names.empty() ? "COPPER" : names[size % names.size()];
  check_parameter_file(parameter_lines_in, name);
  check_reference_file(split_lines(references), name, new_text);
  return 0;
}
