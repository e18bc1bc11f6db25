// The questions asked before a sort: the two file names, the case rule and
// the sort columns.
#pragma once

#include <string>
#include <vector>

#include "linesort/line_reader.h"
#include "linesort/output_file.h"
#include "linesort/sort_record.h"
#include "platform/io.h"

namespace linesort {

struct RunSettings {
  std::string input_name;
  std::string output_name;
  KeyRule key;
};

// Clears the screen and asks what the command line (`files`: input name,
// output name) does not tell. Opens `input` and creates `output` on the
// way. Escape, Control-C and an output file that cannot be created end
// the program with a message.
RunSettings run_dialogue(platform::Io& io, const std::vector<std::string>& files, LineReader& input,
                         OutputFile& output);

// Whether two names lead to the same existing file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace linesort
