// The three-way merge of a save: what this session changed since it read
// the material (its baseline) is put over the file as another program may
// have left it since, key by key.
#pragma once

#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/parameter_file.h"
#include "material/table_set.h"

namespace material {

// Whose version of one key a save writes: a key this session left as read
// takes the file's (theirs); one changed here takes ours, unless the file
// changed it too, to another value (a conflict).
enum class MergeSide { theirs, ours, conflict };

template <class T>
MergeSide merge_side(const T& base, const T& theirs, const T& ours) {
  if (ours == base) return MergeSide::theirs;
  if (theirs == base || theirs == ours) return MergeSide::ours;
  return MergeSide::conflict;
}

// A key changed both here and by another program.
struct KeyConflict {
  int index = 0;  // parameter 0..23 or variable 1..14
  std::string key;
  double theirs = 0;
  double ours = 0;
};

struct ValuesMerge {
  MaterialDataSet merged;  // ours, with theirs where this session changed nothing
  std::vector<KeyConflict> conflicts;  // each still holding ours in `merged`
};

// Merges the parameters (with the class that parameter 0 gives) or the
// variables of `table`; everything else of `ours` is kept.
ValuesMerge merge_values(const TableSet& tables, KeyTable table, const MaterialDataSet& base,
                         const MaterialDataSet& theirs, const MaterialDataSet& ours);

// A reference text as its block is saved (its rows up to the last one).
bool same_reference(const ReferenceText& a, const ReferenceText& b);

}  // namespace material
