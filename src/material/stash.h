// The Stash: the data lines of the material being read, and how the data
// set is loaded from them, with defaults for whatever they do not supply.
#pragma once

#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/file_lines.h"
#include "material/table_set.h"

namespace material {

constexpr int kMaxStashEntries = 150;
constexpr size_t kMaxStashEntryLength = 85;

// Each entry is what follows the material name on one of its data lines,
// from the separator after the name on: its first word is the key, its
// second the value. At most 150 entries of at most 85 characters.
struct Stash {
  std::vector<std::string> entries;
};

// Empties the stash and fills it with the entries of the lines whose first
// word equals `name` exactly. Returns how many such lines were left out
// because the stash was full.
int collect_stash(const std::vector<FileLine>& lines, const std::string& name, Stash& stash);

// Parameters 0..23 and the class from the stash; every parameter 1..23 it
// does not supply (or supplies with a value that does not read as a
// number) gets the default of its expected range, taken in index order so
// that each default sees the values settled before it. Parameter 0 is never
// defaulted. An empty stash ends the program with exit code 7.
//
// The parameter screens that follow in an interactive run are the caller's
// to open.
void load_parameters(MaterialDataSet& data, const Stash& stash);

// Variables 1..14 from the stash, defaults for the rest. Unless `fast_run`,
// the working limits are then applied; the variable screen that follows in
// an interactive run is the caller's to open.
void load_variables(MaterialDataSet& data, const Stash& stash, bool fast_run);

// The same in a program's own tables; the functions above use korvel's.
void load_parameters(const TableSet& tables, MaterialDataSet& data, const Stash& stash);
void load_variables(const TableSet& tables, MaterialDataSet& data, const Stash& stash,
                    bool fast_run);

}  // namespace material
