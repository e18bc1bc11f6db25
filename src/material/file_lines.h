// The lines of a data file, kept two ways: whole, with their own line ends,
// so that a rewrite copies every line it keeps byte for byte; and as the
// program reads them, at most 255 characters, for every decision about a
// line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace material {

struct FileLine {
  std::string text;    // without its line end, however long it is
  std::string ending;  // "\n", "\r\n", "\r", or "" for a last line without one
};

// Splits file contents at LF, CRLF and CR, the line ends the reader
// accepts. Every byte of `bytes` is in exactly one line.
std::vector<FileLine> split_lines(std::string_view bytes);

// The whole file in `bytes`; false when it cannot be opened for reading.
// A read error after opening is run-time error 100.
bool read_file(const std::string& name, std::string& bytes);
// The same as one value: nothing when the file cannot be opened. What one
// step of a program does with a data file it reads from one such read.
std::optional<std::string> read_data_file(const std::string& name);

// `text` cut to `limit` characters. When the cut falls inside a word, that
// word is left out too: half a number must not pass for a number.
std::string cut_at_word(std::string_view text, size_t limit);

// A line as the program reads it: cut to 255 characters (see cut_at_word).
std::string line_as_read(const FileLine& line);

// Building a rewritten file: a kept line goes out exactly as it came in
// (except that an empty line ending in LF right after a line ending in CR
// ends in CR LF, so that the two stay two lines); a new line ends with LF,
// and a copied last line that had no line end gets one first, so that the
// two do not run together.
void append_copy(std::string& out, const FileLine& line);
void append_new_line(std::string& out, std::string_view text);

}  // namespace material
