/*
 * Performs a three-way merge of one table of a material data set, parameters or variables, against
 * a common base. merge_side decides each index; an index in conflict is collected with its key and
 * both values while our value stays. same_reference compares two reference texts by their used
 * cells only.
 */
#include "material/merge.h"

#include <algorithm>

#include "material/tables.h"

namespace material {

ValuesMerge merge_values(const TableSet& tables, KeyTable table, const MaterialDataSet& base,
                         const MaterialDataSet& theirs, const MaterialDataSet& ours) {
  // Starting from ours means that both an 'ours' result and a conflict leave our value in place.
  ValuesMerge result{ours, {}};
  const bool parameters = table == KeyTable::parameters;
  const int first = parameters ? 0 : 1;
  const int last = parameters ? tables.parameter_count - 1 : tables.variable_count;
  for (int i = first; i <= last; ++i) {
    const double b = parameters ? base.parameters[i] : base.variables[i];
    const double t = parameters ? theirs.parameters[i] : theirs.variables[i];
    const double o = parameters ? ours.parameters[i] : ours.variables[i];
    double& merged = parameters ? result.merged.parameters[i] : result.merged.variables[i];
    switch (merge_side(b, t, o)) {
      case MergeSide::theirs: merged = t; break;
      case MergeSide::ours: break;
      case MergeSide::conflict:
        result.conflicts.push_back(
            {i, std::string(parameters ? parameter_info(tables, i).key : variable_info(tables, i).key), t, o});
        break;
    }
  }
  // The class follows the merged IMC number, which may have come from theirs.
  if (parameters) result.merged.isomechanical_class = class_from_imc(tables, result.merged.parameters[p_imc]);
  return result;
}

bool same_reference(const ReferenceText& a, const ReferenceText& b) {
  if (a.last_row != b.last_row) return false;
  // Cells from 1 up to the end of the last used row; cells beyond it may differ without making the
  // texts unequal.
  const int used = (a.last_row + 1) * ReferenceText::kColumns + 1;
  return std::equal(a.cells.begin() + 1, a.cells.begin() + used, b.cells.begin() + 1);
}

}  // namespace material
