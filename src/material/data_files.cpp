#include "material/data_files.h"

#include <sstream>

#include "material/baseline.h"
#include "material/merge.h"
#include "material/parameter_file.h"
#include "material/reference_file.h"
#include "material/rewrite.h"
#include "material/screen.h"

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

// The file as read at the save must be as whole as it was when this
// session read it (or last saved it).
void check_whole(const std::string& file, const FileProfile& now) {
  const FileProfile* then = remembered_profile(file);
  if (!then) return;
  if (std::optional<std::string> why = worse_than(now, *then)) throw FileIncomplete{*why};
}

std::string number_text(double value) {
  std::ostringstream text;
  text.precision(15);
  text << value;
  return text.str();
}

std::string conflict_line(const std::string& file, const std::string& name, const std::string& what) {
  return file + ": " + name + " " + what + " since it was read; nothing was saved";
}

ConflictQuestion& conflict_question() {
  static ConflictQuestion question;
  return question;
}

// Keys changed here and by another program: the user chooses, or (with no
// one to ask) the save is refused.
void settle_conflicts(platform::Console& console, const std::string& file, const std::string& name,
                      KeyTable table, ValuesMerge& merge) {
  if (merge.conflicts.empty()) return;
  if (!conflict_question()) {
    std::vector<std::string> lines;
    for (const KeyConflict& conflict : merge.conflicts)
      lines.push_back(conflict_line(file, name, conflict.key + " was changed by another program (" +
                                                    number_text(conflict.theirs) + ")"));
    refuse_save(console, lines);
  }
  for (const KeyConflict& conflict : merge.conflicts) {
    if (conflict_question()(name + " " + conflict.key, number_text(conflict.theirs), number_text(conflict.ours)))
      continue;
    if (table == KeyTable::parameters) merge.merged.parameters[conflict.index] = conflict.theirs;
    else merge.merged.variables[conflict.index] = conflict.theirs;
  }
}

// The first row of a reference text, without its trailing blanks.
std::string first_row(const ReferenceText& text) {
  std::string row(&text.cells[1], ReferenceText::kColumns);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The reference block a save writes, merged as a whole as the values are.
ReferenceText merged_reference(platform::Console& console, const std::string& file,
                               const std::vector<FileLine>& lines, const ReferenceText& ours,
                               const std::string& name) {
  const ReferenceText* base = remembered_reference(file, name);
  if (!base) return ours;
  const ReferenceText theirs = read_reference_block(lines, name);
  if (same_reference(ours, *base)) return theirs;
  if (same_reference(theirs, *base) || same_reference(theirs, ours)) return ours;
  if (!conflict_question())
    refuse_save(console, {conflict_line(file, name, "reference text was changed by another program (\"" +
                                                        first_row(theirs) + "\")")});
  return conflict_question()(name + " reference text", first_row(theirs), first_row(ours)) ? ours : theirs;
}

// The values a save of `table` writes: this session's, over the file's
// where this session changed nothing (see merge.h). A material this
// session never read, or that the file no longer holds, is saved as it is.
MaterialDataSet merged_values(platform::Console& console, const TableSet& tables, const std::string& file,
                              const std::vector<FileLine>& lines, const MaterialDataSet& data,
                              const std::string& name, KeyTable table) {
  const MaterialDataSet* base = remembered_values(file, name);
  Stash stash;
  collect_stash(lines, name, stash);
  if (!base || stash.entries.empty()) return data;
  // Variables whose lines the file lacks take the defaults the parameters
  // as read give, so that a parameter changed elsewhere moves no variable.
  MaterialDataSet theirs = *base;
  if (table == KeyTable::parameters) load_parameters(tables, theirs, stash);
  load_variables(tables, theirs, stash, true);
  ValuesMerge merge = merge_values(tables, table, *base, theirs, data);
  settle_conflicts(console, file, name, table, merge);
  return merge.merged;
}

// After a save this session's values of `table` are what the file holds
// for it, as far as this session knows.
void remember_saved_values(const std::string& file, const std::string& name, KeyTable table,
                           const MaterialDataSet& data) {
  const MaterialDataSet* base = remembered_values(file, name);
  MaterialDataSet values = base ? *base : data;
  if (table == KeyTable::parameters) {
    values.parameters = data.parameters;
    values.isomechanical_class = data.isomechanical_class;
  } else {
    values.variables = data.variables;
  }
  remember_values(file, name, values);
}

// A save of the parameter file: checked, merged and made by `make`, with
// the records of this session brought up to date when it is done.
void save_parameter_file(const TableSet& tables, platform::Console& console, const std::string& file,
                         MaterialDataSet& data, const std::string& name, KeyTable table) {
  std::string written;
  MaterialDataSet saved;
  save_data_file(console, file, [&](const std::vector<FileLine>& lines) {
    check_whole(file, parameter_file_profile(lines));
    saved = merged_values(console, tables, file, lines, data, name, table);
    const MaterialDataSet& merged = saved;
    const std::vector<std::string> new_lines = table == KeyTable::parameters
                                                   ? parameter_lines(tables, merged, name)
                                                   : variable_lines_to_save(tables, lines, merged, name);
    written = replace_material_lines(tables, lines, name, table, new_lines);
    return written;
  });
  remember_profile(file, parameter_file_profile(split_lines(written)));
  // The session goes on with what it saved: another program's values where
  // it changed nothing, and the side chosen of a key changed on both.
  if (table == KeyTable::parameters) {
    data.parameters = saved.parameters;
    data.isomechanical_class = saved.isomechanical_class;
  } else {
    data.variables = saved.variables;
  }
  remember_saved_values(file, name, table, data);
}

}  // namespace

void set_conflict_question(ConflictQuestion question) { conflict_question() = std::move(question); }

void remember_read(const TableSet& tables, const std::string& file, const std::string& name,
                   const std::string& bytes, const Stash& stash) {
  remember_profile(file, parameter_file_profile(split_lines(bytes)));
  remember_loaded_values(tables, file, name, stash);
}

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
  } else {
    if (collect_stash(split_lines(*parameter_bytes), name, stash) > 0) {
      console.gotoxy(1, kMessageRow);
      console.write("Stash full at " + std::to_string(kMaxStashEntries) +
                    ". Too many data items for this material.");
    }
    remember_read(korvel_tables(), files.parameters, name, *parameter_bytes, stash);
  }

  std::string bytes;
  if (read_file(files.references, bytes)) {
    const std::vector<FileLine> lines = split_lines(bytes);
    reference = read_reference_block(lines, name);
    remember_profile(files.references, reference_file_profile(lines));
    remember_reference(files.references, name, reference);
  } else {
    reference = ReferenceText{};
    last_key = report_missing_file(io, files.references);
  }
  return last_key;
}

void save_parameters(platform::Console& console, const std::string& parameter_file,
                     MaterialDataSet& data, const std::string& name) {
  save_parameters(korvel_tables(), console, parameter_file, data, name);
}

void save_variables(platform::Console& console, const std::string& parameter_file,
                    MaterialDataSet& data, const std::string& name) {
  save_variables(korvel_tables(), console, parameter_file, data, name);
}

void save_parameters(const TableSet& tables, platform::Console& console,
                     const std::string& parameter_file, MaterialDataSet& data,
                     const std::string& name) {
  save_parameter_file(tables, console, parameter_file, data, name, KeyTable::parameters);
}

void save_variables(const TableSet& tables, platform::Console& console,
                    const std::string& parameter_file, MaterialDataSet& data,
                    const std::string& name) {
  save_parameter_file(tables, console, parameter_file, data, name, KeyTable::variables);
}

void save_references(platform::Console& console, const std::string& reference_file,
                     const ReferenceText& reference, const std::string& name,
                     platform::TextWriter* diagnostic_file) {
  if (diagnostic_file)
    for (const std::string& line : reference_block_lines(reference, name))
      diagnostic_file->write_line(line);
  std::string written;
  save_data_file(console, reference_file, [&](const std::vector<FileLine>& lines) {
    check_whole(reference_file, reference_file_profile(lines));
    written = replace_reference_block(lines, name, merged_reference(console, reference_file, lines, reference, name));
    return written;
  });
  remember_profile(reference_file, reference_file_profile(split_lines(written)));
  remember_reference(reference_file, name, reference);
}

}  // namespace material
