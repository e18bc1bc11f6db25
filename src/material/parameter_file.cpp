/*
 * Writes and rewrites the lines of the parameter file. value_field and parameter_file_line lay a
 * value and a line out in fixed columns. parameter_lines and variable_lines turn a data set into
 * one material's lines. replace_material_lines keeps, as read, every line that replaced_by_save
 * does not pick for that material and table, then appends the new lines. variable_lines_to_save
 * scans the file lines to choose between variable_lines and a single fallback line. Each overload
 * without a TableSet forwards to korvel_tables().
 */
#include "material/parameter_file.h"

#include "console/pascal_format.h"
#include "console/text.h"
#include "material/ranges.h"
#include "material/tables.h"

namespace material {
namespace {

// Text longer than `width` is kept whole and never cut, so "STAINLESS-STEEL" (15 characters)
// pushes the key and the value to the right.
std::string filled(std::string_view text, size_t width) {
  std::string result(text);
  if (result.size() < width) result.append(width - result.size(), ' ');
  return result;
}

bool is_key_of(const TableSet& tables, KeyTable table, const std::string& word) {
  return table == KeyTable::parameters ? find_parameter_key(tables, word) >= 0
                                       : find_variable_key(tables, word) >= 0;
}

// Whether a save of `table` for `name` leaves the line out: its first word,
// in upper case, is the name and its second word a key of the table.
bool replaced_by_save(const TableSet& tables, const std::string& line, const std::string& name, KeyTable table) {
  // A line with fewer than two words, such as "COPPER" alone, is never left out by a save.
  std::vector<std::string> words = first_words(line, 2);
  if (words.size() != 2) return false;
  // Only the name is put in upper case, so "copper IMC 11" is replaced on a save of COPPER; the
  // key goes to the table lookup as written.
  console::upper_case(words[0]);
  return words[0] == name && is_key_of(tables, table, words[1]);
}

}  // namespace

std::string value_field(double value) { return console::format_exponent(value, kValueFieldWidth); }

std::string parameter_file_line(const std::string& name, std::string_view key, double value) {
  return filled(name, kNameFieldWidth) + " " + filled(key, kKeyWidth) + " " + value_field(value);
}

std::vector<std::string> first_words(const std::string& line, int count) {
  std::vector<std::string> words;
  std::string rest = line;
  std::string word;
  while (static_cast<int>(words.size()) < count) {
    // An empty word means the rest holds no more words, so the loop ends before `count` is
    // reached.
    console::split_first_word(word, rest);
    if (word.empty()) break;
    words.push_back(word);
  }
  return words;
}

std::vector<std::string> parameter_lines(const TableSet& tables, const MaterialDataSet& data,
                                         const std::string& name) {
  std::vector<std::string> lines;
  // Every parameter is written whatever its value, so this always gives parameter_count lines in
  // index order.
  for (int i = 0; i < tables.parameter_count; ++i)
    lines.push_back(parameter_file_line(name, parameter_info(tables, i).key, data.parameters[i]));
  return lines;
}

std::vector<std::string> variable_lines(const TableSet& tables, const MaterialDataSet& data,
                                        const std::string& name) {
  std::vector<std::string> lines;
  // Variables are numbered from 1, so slot 0 is never written.
  for (int i = 1; i <= tables.variable_count; ++i) {
    // The default is computed from `data`, so a default that follows T-melt (KorTn1's) is compared
    // against this material's own melting point.
    if (data.variables[i] != variable_range(tables, data, i).default_value)
      lines.push_back(parameter_file_line(name, variable_info(tables, i).key, data.variables[i]));
  }
  return lines;
}

std::vector<std::string> parameter_lines(const MaterialDataSet& data, const std::string& name) {
  return parameter_lines(korvel_tables(), data, name);
}

std::vector<std::string> variable_lines(const MaterialDataSet& data, const std::string& name) {
  return variable_lines(korvel_tables(), data, name);
}

std::vector<std::string> variable_lines_to_save(const std::vector<FileLine>& lines,
                                                const MaterialDataSet& data, const std::string& name) {
  return variable_lines_to_save(korvel_tables(), lines, data, name);
}

std::vector<std::string> variable_lines_to_save(const TableSet& tables, const std::vector<FileLine>& lines,
                                                const MaterialDataSet& data, const std::string& name) {
  std::vector<std::string> new_lines = variable_lines(tables, data, name);
  // Once any variable is off its default, those lines alone are the answer and the file is not
  // scanned.
  if (!new_lines.empty()) return new_lines;
  bool removes_lines = false;
  for (const FileLine& line : lines) {
    const std::string read = line_as_read(line);
    if (replaced_by_save(tables, read, name, KeyTable::variables)) {
      removes_lines = true;
      continue;
    }
    const std::vector<std::string> words = first_words(read, 1);
    // This comparison is exact and not upper-cased, so "copper KorStN 60" is removed by the save
    // yet does not count as a line that keeps COPPER in the file.
    if (!words.empty() && words[0] == name) return new_lines;  // a line that stays
  }
  if (!removes_lines) return new_lines;  // nothing to lose
  const int first = 1;
  // Variable 1 is written with its current value, even though that value equals its default.
  new_lines.push_back(parameter_file_line(name, variable_info(tables, first).key, data.variables[first]));
  return new_lines;
}

std::string replace_material_lines(const std::vector<FileLine>& lines, const std::string& name,
                                   KeyTable table, const std::vector<std::string>& new_lines) {
  return replace_material_lines(korvel_tables(), lines, name, table, new_lines);
}

std::string replace_material_lines(const TableSet& tables, const std::vector<FileLine>& lines,
                                   const std::string& name, KeyTable table,
                                   const std::vector<std::string>& new_lines) {
  std::string out;
  // Kept lines come first in file order and the new lines last, so a saved material's lines move
  // to the end of the file, and saving the same data again gives the same bytes.
  for (const FileLine& line : lines)
    if (!replaced_by_save(tables, line_as_read(line), name, table)) append_copy(out, line);
  for (const std::string& text : new_lines) append_new_line(out, text);
  return out;
}

}  // namespace material
