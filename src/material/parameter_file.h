// The line layout of the parameter file ("matlpars.dat"): one value per
// line, as material name, key and value, and the rewrite that replaces one
// material's parameter or variable lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "material/data_set.h"
#include "material/file_lines.h"
#include "material/table_set.h"

namespace material {

constexpr size_t kNameFieldWidth = 9;
constexpr size_t kValueFieldWidth = 23;

// The value as the program writes it: sign position, one digit, ".", 14
// digits, "E", exponent sign and four exponent digits, the 15 significant
// digits correctly rounded. " 1.80000000000000E-0029" for 1.8e-29.
std::string value_field(double value);

// "COPPER    T-melt  1.35600000000000E+0003": the name filled to 9
// characters (a longer one written in full), a blank, the key filled to 6,
// a blank and the value field.
std::string parameter_file_line(const std::string& name, std::string_view key, double value);

// The first `count` words of a line (fewer when it has fewer).
std::vector<std::string> first_words(const std::string& line, int count);

// The lines save_parameters appends: parameters 0..23 in index order.
std::vector<std::string> parameter_lines(const MaterialDataSet& data, const std::string& name);

// The lines save_variables appends: variables 1..14 in index order, each
// only when it differs from the default of its expected range.
std::vector<std::string> variable_lines(const MaterialDataSet& data, const std::string& name);

// The lines save_variables appends to the parameter file `lines`: those of
// variable_lines(); and when that gives none while the save removes lines
// of the material and leaves none that the reader takes for it (first word
// equal to `name`), the line of variable 1 all the same, so that a save
// never makes a material vanish from the file.
std::vector<std::string> variable_lines_to_save(const std::vector<FileLine>& lines,
                                                const MaterialDataSet& data, const std::string& name);

enum class KeyTable { parameters, variables };

// The new contents of the parameter file: every line copied byte for byte,
// except the lines of `name` (first word in upper case equal to it) whose
// second word is a key of `table`; then `new_lines`.
std::string replace_material_lines(const std::vector<FileLine>& lines, const std::string& name,
                                   KeyTable table, const std::vector<std::string>& new_lines);

// The same in a program's own tables: only the keys of `tables` are
// written and replaced, so the lines of another program's keys stay. The
// functions above use korvel's.
std::vector<std::string> parameter_lines(const TableSet& tables, const MaterialDataSet& data,
                                         const std::string& name);
std::vector<std::string> variable_lines_to_save(const TableSet& tables, const std::vector<FileLine>& lines,
                                                const MaterialDataSet& data, const std::string& name);
std::vector<std::string> variable_lines(const TableSet& tables, const MaterialDataSet& data,
                                        const std::string& name);
std::string replace_material_lines(const TableSet& tables, const std::vector<FileLine>& lines,
                                   const std::string& name, KeyTable table,
                                   const std::vector<std::string>& new_lines);

}  // namespace material
