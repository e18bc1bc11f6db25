#include "material/reference_file.h"

#include <algorithm>

#include "console/text.h"

namespace material {
namespace {

bool begins_with_escape(const std::string& line) { return !line.empty() && line[0] == kEscape; }

// The first word after the escape character, in upper case.
std::string header_name(const std::string& line) {
  std::string first;
  std::string rest = line.substr(1);
  console::split_first_word(first, rest);
  console::upper_case(first);
  return first;
}

}  // namespace

bool is_block_header(const std::string& line) {
  return begins_with_escape(line) && !header_name(line).empty();
}

bool is_header_of(const std::string& line, const std::string& name) {
  return begins_with_escape(line) && header_name(line) == name;
}

ReferenceText read_reference_block(const std::vector<FileLine>& lines, const std::string& name) {
  ReferenceText text;
  auto header = std::find_if(lines.begin(), lines.end(), [&](const FileLine& line) {
    return is_header_of(line_as_read(line), name);
  });
  if (header == lines.end()) return text;

  int row = 0;
  for (auto line = header + 1; line != lines.end() && !begins_with_escape(line->text);
       ++line, ++row) {
    if (row >= ReferenceText::kRows) continue;  // read and ignored
    const size_t length = std::min<size_t>(line->text.size(), ReferenceText::kColumns);
    for (size_t c = 0; c < length; ++c) text.at(row, static_cast<int>(c) + 1) = line->text[c];
    text.last_row = row;
  }
  return text;
}

std::vector<std::string> reference_block_lines(const ReferenceText& text, const std::string& name) {
  std::vector<std::string> lines;
  lines.push_back(std::string(1, kEscape) + name);
  for (int row = 0; row <= text.last_row; ++row)
    lines.emplace_back(&text.cells[row * ReferenceText::kColumns + 1], ReferenceText::kColumns);
  lines.emplace_back(1, kEscape);
  return lines;
}

std::string replace_reference_block(const std::vector<FileLine>& lines, const std::string& name,
                                    const ReferenceText& text) {
  std::string out;
  bool in_old_block = false;
  // Whether the last header copied still has its text lines open: a block
  // without terminator, which the removed block's header used to close.
  bool open_block = false;
  bool close_open_block = false;
  for (const FileLine& line : lines) {
    const std::string read = line_as_read(line);
    if (in_old_block) {
      if (!begins_with_escape(read)) continue;  // a text line of the old block
      in_old_block = false;
      if (!is_block_header(read)) continue;  // its terminator
      // A header: the old block had no terminator. This line starts the
      // next block and is looked at like any other.
    }
    if (is_header_of(read, name)) {
      in_old_block = true;
      close_open_block = close_open_block || open_block;
      open_block = false;
      continue;
    }
    // Lines that followed the removed block stay outside the block before
    // it, where they were.
    if (close_open_block && !begins_with_escape(read)) append_new_line(out, std::string(1, kEscape));
    close_open_block = false;
    if (begins_with_escape(read)) open_block = is_block_header(read);
    append_copy(out, line);
  }
  for (const std::string& new_line : reference_block_lines(text, name))
    append_new_line(out, new_line);
  return out;
}

}  // namespace material
