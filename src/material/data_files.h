// Reading one material from the two data files, and saving it back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "material/data_set.h"
#include "material/stash.h"
#include "material/table_set.h"
#include "platform/files.h"
#include "platform/io.h"

namespace material {

// The names of the two data files: normally "matlpars.dat" and
// "matlrefs.dat" in the current directory.
struct DataFiles {
  std::string parameters;
  std::string references;
};

// "READING THE DATA" for `name`: the stash from the parameter file, the
// reference text from the reference file. A data file that cannot be read
// is named in red on the message row and a key is awaited, in a fast run
// too; the key is returned as the last key read. Returns nothing when no
// key was awaited.
std::optional<int> read_material(platform::Io& io, const DataFiles& files, const std::string& name,
                                 Stash& stash, ReferenceText& reference);
// The same with the parameter file as read already in this step
// (read_data_file).
std::optional<int> read_material(platform::Io& io, const DataFiles& files, const std::string& name,
                                 Stash& stash, ReferenceText& reference,
                                 const std::optional<std::string>& parameter_bytes);

// What a save does with a key (or reference text) that this session and
// another program both changed since this session read it: asked with
// what is changed ("COPPER T-melt"), the other program's value and this
// session's, it returns true to keep this session's. Without a question
// (a stream run) such a save is refused: exit code 4, one line per key
// naming the material, the key and the other program's value, nothing
// changed.
using ConflictQuestion =
    std::function<bool(const std::string& what, const std::string& theirs, const std::string& ours)>;
void set_conflict_question(ConflictQuestion question);

// Keeps what this session read of `name` in the parameter file `bytes` (its
// values from `stash`, in `tables`, and how whole the file was) for the
// merge of its later saves. read_material does it for korvel.
void remember_read(const TableSet& tables, const std::string& file, const std::string& name,
                   const std::string& bytes, const Stash& stash);

// Write the material's parameters, its variables (those that differ from
// their defaults) or its reference block back into the data file, through
// the ".TMP" and ".BAK" files, one program at a time (save_data_file in
// rewrite.h). The material's old lines or block, as the file holds them at
// the save, are replaced and its new ones go to the end of the file; every
// other line is kept byte for byte. What this session did not change since
// it read the material (or last saved it) is written as the file holds it
// now, so that another program's change in between stays; a key changed on
// both sides is a conflict (set_conflict_question). A file that holds less
// than when this session read it (shorter, a material or key gone: another
// program still writing it) is waited for and then refused (exit code 4).
void save_parameters(platform::Console& console, const std::string& parameter_file,
                     MaterialDataSet& data, const std::string& name);
void save_variables(platform::Console& console, const std::string& parameter_file,
                    MaterialDataSet& data, const std::string& name);
// The same in a program's own tables (korv's keys): the lines of the other
// program's keys stay. After the save `data` holds the values saved (of
// the parameters or the variables): another program's where this session
// changed nothing, and the side chosen of a key changed on both.
void save_parameters(const TableSet& tables, platform::Console& console,
                     const std::string& parameter_file, MaterialDataSet& data,
                     const std::string& name);
void save_variables(const TableSet& tables, platform::Console& console,
                    const std::string& parameter_file, MaterialDataSet& data,
                    const std::string& name);
// In the diagnostic build (`diagnostic_file` not null) the block is first
// written into the diagnostic file.
void save_references(platform::Console& console, const std::string& reference_file,
                     const ReferenceText& reference, const std::string& name,
                     platform::TextWriter* diagnostic_file);

}  // namespace material
