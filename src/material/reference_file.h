// The layout of the reference file ("matlrefs.dat"): one block per
// material, made of a header line (the escape character and the name), the
// rows of the reference text, and a terminator line (the escape character
// alone).
#pragma once

#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/file_lines.h"

namespace material {

constexpr char kEscape = 27;

// A line that begins with the escape character and holds a word after it.
bool is_block_header(const std::string& line);

// A header whose first word after the escape character, in upper case,
// equals `name`.
bool is_header_of(const std::string& line, const std::string& name);

// The reference text of the first block of `name`: up to 19 rows of the
// first 61 characters of each line after the header, until a line that
// begins with the escape character or the end of the file. Blank, with
// last-row index 0, when there is no such block or it has no lines.
ReferenceText read_reference_block(const std::vector<FileLine>& lines, const std::string& name);

// The block as the program writes it: header, rows 0..last_row of exactly
// 61 characters, terminator.
std::vector<std::string> reference_block_lines(const ReferenceText& text, const std::string& name);

// The new contents of the reference file: every line copied byte for byte
// except the blocks of `name` (header, text lines, terminator), then the new
// block. An old block without its terminator ends where the next header
// begins; that header and its block are kept. A block of another material
// that had no terminator, and so ended at the removed block's header, is
// given one, so that it does not take in the lines after the removed block.
std::string replace_reference_block(const std::vector<FileLine>& lines, const std::string& name,
                                    const ReferenceText& text);

}  // namespace material
