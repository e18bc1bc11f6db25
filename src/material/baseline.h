// What a session knows of the data files it read: per material, its values
// and reference text as this session read or last saved them (the
// baseline a save merges against), and per file, how whole the file was
// then (its profile). One program run is one session, so the records live
// as long as the process; a material this session never read has none, and
// its save writes the session's values as they are.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "material/data_set.h"
#include "material/file_lines.h"
#include "material/stash.h"
#include "material/table_set.h"

namespace material {

// How much of a data file there was: what a save compares the file it is
// about to rewrite with, to tell a file that another program is still
// writing (cut short, a material or key gone) from a whole one.
struct FileProfile {
  size_t characters = 0;  // of the lines, without their line ends (LF or CR LF alike)
  size_t lines = 0;
  bool ends_in_line_end = true;  // the last line has its line end
  size_t data_lines = 0;  // lines that read as data: name, key, number (or block headers)
  std::set<std::string> materials;
  std::set<std::pair<std::string, std::string>> keys;  // (material, key) of the data lines
};

FileProfile parameter_file_profile(const std::vector<FileLine>& lines);
FileProfile reference_file_profile(const std::vector<FileLine>& lines);

// Why `now` is worse than `then` (fewer lines or characters, a last line
// cut before its line end, fewer data lines, a material or one of its keys
// gone), in words for a message; nothing when it is not.
std::optional<std::string> worse_than(const FileProfile& now, const FileProfile& then);

// The records, keyed by the data file's name (made absolute, so that a
// program that changes its folder keeps them apart) and the material.
void remember_profile(const std::string& file, const FileProfile& profile);
const FileProfile* remembered_profile(const std::string& file);

// The values as loaded from the stash (parameters and variables with their
// defaults, no working limits); nothing is kept for an empty stash.
void remember_loaded_values(const TableSet& tables, const std::string& file, const std::string& name,
                            const Stash& stash);
void remember_values(const std::string& file, const std::string& name, const MaterialDataSet& values);
const MaterialDataSet* remembered_values(const std::string& file, const std::string& name);

void remember_reference(const std::string& file, const std::string& name, const ReferenceText& text);
const ReferenceText* remembered_reference(const std::string& file, const std::string& name);

// Forgets everything (for tests that play several sessions in one process).
void forget_baselines();

}  // namespace material
