/*
 * Remembers, for the whole process, what each file looked like when it was read and what was
 * loaded from it. Profiles are kept per file, and values and reference text per file and material,
 * all keyed by the file's absolute path. The profile functions count lines, characters, data
 * lines, materials and keys. worse_than reports the first way a later profile has shrunk from a
 * remembered one, and forget_baselines empties everything.
 */
#include "material/baseline.h"

#include <unistd.h>

#include <cstdlib>
#include <map>

#include "console/text.h"
#include "material/parameter_file.h"
#include "material/reference_file.h"

namespace material {
namespace {

// Values and reference are set and cleared independently, and either may be absent.
struct MaterialRecord {
  std::optional<MaterialDataSet> values;
  std::optional<ReferenceText> reference;
};

struct Records {
  std::map<std::string, FileProfile> profiles;
  std::map<std::pair<std::string, std::string>, MaterialRecord> materials;
};

// Created on first use and shared by every function here.
Records& records() {
  static Records all;
  return all;
}

// A relative name is prefixed with the working directory and a slash; if getcwd fails, the name is
// used as given.
std::string absolute(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  char* here = ::getcwd(nullptr, 0);
  if (!here) return file;
  std::string result = std::string(here) + "/" + file;
  ::free(here);
  return result;
}

// operator[] adds an empty record when none exists, whereas find_record leaves the map unchanged.
MaterialRecord& record_of(const std::string& file, const std::string& name) {
  return records().materials[{absolute(file), name}];
}

const MaterialRecord* find_record(const std::string& file, const std::string& name) {
  const auto found = records().materials.find({absolute(file), name});
  return found == records().materials.end() ? nullptr : &found->second;
}

// What every profile counts: the lines, their characters, the last line end.
FileProfile profile_of_lines(const std::vector<FileLine>& lines) {
  FileProfile profile;
  profile.lines = lines.size();
  for (const FileLine& line : lines) profile.characters += line.text.size();
  // An empty file counts as ending in a line end.
  profile.ends_in_line_end = lines.empty() || !lines.back().ending.empty();
  return profile;
}

// count_of(10, 12, "lines") gives "10 of the 12 lines it had when it was read".
std::string count_of(size_t now, size_t then, const std::string& what) {
  return std::to_string(now) + " of the " + std::to_string(then) + " " + what + " it had when it was read";
}

}  // namespace

FileProfile parameter_file_profile(const std::vector<FileLine>& lines) {
  FileProfile profile = profile_of_lines(lines);
  for (const FileLine& line : lines) {
    const std::vector<std::string> words = first_words(line_as_read(line), 3);
    double value = 0;
    // A data line has at least three words, the third a number; the first two give the material
    // and the key.
    if (words.size() < 3 || !console::parse_real(words[2], value)) continue;
    ++profile.data_lines;
    profile.materials.insert(words[0]);
    profile.keys.insert({words[0], words[1]});
  }
  return profile;
}

FileProfile reference_file_profile(const std::vector<FileLine>& lines) {
  FileProfile profile = profile_of_lines(lines);
  for (const FileLine& line : lines) {
    const std::string read = line_as_read(line);
    if (!is_block_header(read)) continue;
    ++profile.data_lines;
    // The material is the first word after the header's first character.
    profile.materials.insert(first_words(read.substr(1), 1).front());
  }
  return profile;
}

std::optional<std::string> worse_than(const FileProfile& now, const FileProfile& then) {
  // The checks run in this order and only the first loss is reported; a file that only grew passes
  // all of them.
  if (now.lines < then.lines) return "it has " + count_of(now.lines, then.lines, "lines");
  if (now.characters < then.characters)
    return "it has " + count_of(now.characters, then.characters, "characters");
  if (then.ends_in_line_end && !now.ends_in_line_end) return "its last line has lost its line end";
  if (now.data_lines < then.data_lines) return "it has " + count_of(now.data_lines, then.data_lines, "data lines");
  for (const std::string& material : then.materials)
    if (!now.materials.count(material)) return material + " is gone from it";
  for (const auto& [material, key] : then.keys)
    if (!now.keys.count({material, key})) return material + " has lost its line " + key;
  return std::nullopt;
}

void remember_profile(const std::string& file, const FileProfile& profile) {
  records().profiles[absolute(file)] = profile;
}

const FileProfile* remembered_profile(const std::string& file) {
  const auto found = records().profiles.find(absolute(file));
  return found == records().profiles.end() ? nullptr : &found->second;
}

void remember_loaded_values(const TableSet& tables, const std::string& file, const std::string& name,
                            const Stash& stash) {
  // An empty stash clears the remembered values but leaves the reference alone.
  if (stash.entries.empty()) {
    record_of(file, name).values.reset();
    return;
  }
  MaterialDataSet values;
  load_parameters(tables, values, stash);
  load_variables(tables, values, stash, true);
  remember_values(file, name, values);
}

void remember_values(const std::string& file, const std::string& name, const MaterialDataSet& values) {
  record_of(file, name).values = values;
}

const MaterialDataSet* remembered_values(const std::string& file, const std::string& name) {
  const MaterialRecord* record = find_record(file, name);
  return record && record->values ? &*record->values : nullptr;
}

void remember_reference(const std::string& file, const std::string& name, const ReferenceText& text) {
  record_of(file, name).reference = text;
}

const ReferenceText* remembered_reference(const std::string& file, const std::string& name) {
  const MaterialRecord* record = find_record(file, name);
  return record && record->reference ? &*record->reference : nullptr;
}

// Replaces both maps, so every profile, value and reference is forgotten.
void forget_baselines() { records() = Records{}; }

}  // namespace material
