// Small text utilities: upper-casing, words of a line, a text cut into
// lines, and the conversion of typed text into a real number.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace console {

// Turns the letters a..z of `text` into A..Z in place; every other byte,
// accented letters of the PC character set included, is left alone.
void upper_case(std::string& text);

// `text` without its leading blanks and tabs.
std::string trim_leading(const std::string& text);
// `text` without its leading and trailing blanks and tabs.
std::string trim(const std::string& text);

// Takes the first word off `rest`. Leading blanks and tabs of `rest` are
// skipped; `first` gets the characters up to the next blank or tab and
// `rest` keeps the remainder from that separator on, so calling again on
// `rest` gives the next word. A line without a word gives two empty texts.
void split_first_word(std::string& first, std::string& rest);

// `text` cut into lines of at most `width` characters at its blanks, the
// blanks where it is cut left out; a word longer than `width` stands whole
// on a line of its own. An empty text gives one empty line.
std::vector<std::string> wrap_words(const std::string& text, size_t width);

// The code point of the UTF-8 sequence at `i` and its length in bytes;
// length 0 where no well-formed sequence of two to four bytes starts (an
// ASCII byte too): overlong forms, surrogates and codes past U+10FFFF are
// none.
std::pair<char32_t, size_t> utf8_sequence(const std::string& text, size_t i);

// `text` as a message quotes it: whole when it has at most `max_characters`
// characters, else its first characters and "..." to `max_characters` in
// all, never cut inside a UTF-8 character; line ends and other control
// characters shown as blanks, so the message stays on its line.
std::string shortened(const std::string& text, size_t max_characters = 40);

// UTF-8 text (a name from a file, a file name) in the PC characters the
// console shows: each character that the PC character set has becomes its
// byte, any other is written "<U+XXXX>"; bytes that are not UTF-8 are
// kept, being taken as PC characters already.
std::string to_pc_characters(const std::string& utf8);

// The number of characters of UTF-8 text, as a terminal lays them out one
// column each.
size_t utf8_length(const std::string& utf8);

// Converts a decimal real number: an optional sign, one or more digits, an
// optional point followed by digits, an optional exponent ("E" or "e", an
// optional sign, one or more digits). Independent of the locale.
//
// Beyond that strict form:
//  - leading blanks and tabs are skipped, since a blank typed before the
//    number is easy to miss in a field;
//  - a point need not be followed by digits ("5." is 5, "5.E3" is 5000);
//  - a sign alone, a point without digits before it (".5"), trailing blanks
//    and anything else after the number do not convert;
//  - a number too large for a double does not convert, except one up to
//    1.79769313486232E+308, the largest double as the data files write it,
//    which becomes the largest double; one too small for a double becomes 0.
// Returns false, leaving `value` unchanged, when `text` does not convert.
bool parse_real(const std::string& text, double& value);

}  // namespace console
