// The output name proposed from the input name: its directory part, its
// base name in capitals (at most 8 characters) and the extension ".SRT".
#pragma once

#include <string>

namespace linesort {

// File names hold at most this many characters.
constexpr std::size_t kFileNameCapacity = 66;

// `current_directory` stands in for the directory part when the input name
// has none. Both / and \ separate directories; a colon or dot also ends
// the directory part. The directory part keeps its case, since this file
// system tells cases apart.
std::string default_output_name(const std::string& input_name, const std::string& current_directory);

}  // namespace linesort
