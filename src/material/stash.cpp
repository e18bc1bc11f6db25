/*
 * Collects one material's data lines into the Stash, then fills the data set's parameters and
 * variables from their key-value entries; a later entry for a key overwrites an earlier one, and
 * those not supplied get range defaults from index 1 on.
 */
#include "material/stash.h"

#include <array>

#include "console/text.h"
#include "material/parameter_file.h"
#include "material/ranges.h"
#include "material/tables.h"
#include "platform/process.h"

namespace material {
namespace {

// Exit code of a material that has no data line: the name was wrong.
constexpr int kNoDataLinesExitCode = 7;

// The key and value of an entry, when it has both and the value reads as a
// number as a whole.
struct KeyValue {
  std::string key;
  double value = 0;
};

// Only the first two words count; the key is set only when the value parses.
bool read_entry(const std::string& entry, KeyValue& result) {
  std::vector<std::string> words = first_words(entry, 2);
  if (words.size() < 2) return false;
  if (!console::parse_real(words[1], result.value)) return false;
  result.key = words[0];
  return true;
}

}  // namespace

int collect_stash(const std::vector<FileLine>& lines, const std::string& name, Stash& stash) {
  stash.entries.clear();
  int left_out = 0;
  std::string first;
  for (const FileLine& line : lines) {
    std::string rest = line_as_read(line);
    console::split_first_word(first, rest);
    // Skips blank lines; the match is case-sensitive and whole-word, so "copper" and "COPPERS" are
    // passed over.
    if (first.empty() || first != name) continue;
    // Matches past the limit are still counted: 153 matching lines keep the first 150 and return
    // 3.
    if (static_cast<int>(stash.entries.size()) >= kMaxStashEntries) {
      ++left_out;
      continue;
    }
    stash.entries.push_back(cut_at_word(rest, kMaxStashEntryLength));
  }
  return left_out;
}

void load_parameters(const TableSet& tables, MaterialDataSet& data, const Stash& stash) {
  std::array<bool, kParameterCount> found{};
  // Checked before any write, so a wrong name leaves the data set as it was.
  if (stash.entries.empty()) throw platform::ProgramExit{kNoDataLinesExitCode};

  KeyValue entry;
  for (const std::string& text : stash.entries) {
    if (!read_entry(text, entry)) continue;
    int index = find_parameter_key(tables, entry.key);
    if (index < 0) continue;
    data.parameters[index] = entry.value;
    found[index] = true;
  }
  data.isomechanical_class = class_from_imc(tables, data.parameters[p_imc]);

  // The default of BdyD0 (index 10) is taken from Omega (index 18).
  if (!found[p_omega]) {
    // Settled before the loop, as at i = 10 BdyD0's default would otherwise use the previous
    // material's Omega.
    data.parameters[p_omega] = parameter_range(tables, data, p_omega).default_value;
    found[p_omega] = true;
  }
  // From 1, so parameter 0 is never defaulted; ascending order lets each default use lower-index
  // values.
  for (int i = 1; i < tables.parameter_count; ++i)
    if (!found[i]) data.parameters[i] = parameter_range(tables, data, i).default_value;
}

void load_variables(const TableSet& tables, MaterialDataSet& data, const Stash& stash,
                    bool fast_run) {
  std::array<bool, kVariableCount + 1> found{};
  KeyValue entry;
  for (const std::string& text : stash.entries) {
    if (!read_entry(text, entry)) continue;
    int index = find_variable_key(tables, entry.key);
    if (index < 0) continue;
    data.variables[index] = entry.value;
    found[index] = true;
  }
  for (int i = 1; i <= tables.variable_count; ++i)
    if (!found[i]) data.variables[i] = variable_range(tables, data, i).default_value;
  // A fast run keeps values as read; otherwise they are pulled into the working limits.
  if (!fast_run) limit_variables(tables, data);
}

void load_parameters(MaterialDataSet& data, const Stash& stash) {
  load_parameters(korvel_tables(), data, stash);
}

void load_variables(MaterialDataSet& data, const Stash& stash, bool fast_run) {
  load_variables(korvel_tables(), data, stash, fast_run);
}

}  // namespace material
