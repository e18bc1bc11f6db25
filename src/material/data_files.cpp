#include "material/data_files.h"

#include "material/screen.h"
#include "material/parameter_file.h"
#include "material/reference_file.h"
#include "material/rewrite.h"

namespace material {
namespace {

// One key press; the second code of an extended key belongs to it.
int wait_for_key(platform::Io& io) {
  int key = io.keyboard.read_key();
  if (key == 0) io.keyboard.read_key();
  return key;
}

int report_missing_file(platform::Io& io, const std::string& name) {
  show_message(io.console, platform::red, "      NO DATA FILE FOUND !! (" + name + ")    ");
  io.console.text_color(platform::yellow);
  return wait_for_key(io);
}

}  // namespace

std::optional<int> read_material(platform::Io& io, const DataFiles& files, const std::string& name,
                                 Stash& stash, ReferenceText& reference) {
  return read_material(io, files, name, stash, reference, read_data_file(files.parameters));
}

std::optional<int> read_material(platform::Io& io, const DataFiles& files, const std::string& name,
                                 Stash& stash, ReferenceText& reference,
                                 const std::optional<std::string>& parameter_bytes) {
  platform::Console& console = io.console;
  show_message(console, platform::white, "                   READING  THE  DATA         ");
  console.text_color(platform::yellow);

  std::optional<int> last_key;
  stash.entries.clear();
  if (!parameter_bytes) {
    last_key = report_missing_file(io, files.parameters);
  } else if (collect_stash(split_lines(*parameter_bytes), name, stash) > 0) {
    console.gotoxy(1, kMessageRow);
    console.write("Stash full at " + std::to_string(kMaxStashEntries) +
                  ". Too many data items for this material.");
  }

  std::string bytes;
  if (read_file(files.references, bytes)) {
    reference = read_reference_block(split_lines(bytes), name);
  } else {
    reference = ReferenceText{};
    last_key = report_missing_file(io, files.references);
  }
  return last_key;
}

void save_parameters(platform::Console& console, const std::string& parameter_file,
                     const MaterialDataSet& data, const std::string& name) {
  save_parameters(korvel_tables(), console, parameter_file, data, name);
}

void save_variables(platform::Console& console, const std::string& parameter_file,
                    const MaterialDataSet& data, const std::string& name) {
  save_variables(korvel_tables(), console, parameter_file, data, name);
}

void save_parameters(const TableSet& tables, platform::Console& console,
                     const std::string& parameter_file, const MaterialDataSet& data,
                     const std::string& name) {
  save_data_file(console, parameter_file, [&](const std::vector<FileLine>& lines) {
    return replace_material_lines(tables, lines, name, KeyTable::parameters,
                                  parameter_lines(tables, data, name));
  });
}

void save_variables(const TableSet& tables, platform::Console& console,
                    const std::string& parameter_file, const MaterialDataSet& data,
                    const std::string& name) {
  save_data_file(console, parameter_file, [&](const std::vector<FileLine>& lines) {
    return replace_material_lines(tables, lines, name, KeyTable::variables,
                                  variable_lines_to_save(tables, lines, data, name));
  });
}

void save_references(platform::Console& console, const std::string& reference_file,
                     const ReferenceText& reference, const std::string& name,
                     platform::TextWriter* diagnostic_file) {
  if (diagnostic_file)
    for (const std::string& line : reference_block_lines(reference, name))
      diagnostic_file->write_line(line);
  save_data_file(console, reference_file, [&](const std::vector<FileLine>& lines) {
    return replace_reference_block(lines, name, reference);
  });
}

}  // namespace material
