// Pieces of layout shared by the menus and information screens, all in the
// standard text window of the screen frame (61 columns; row 2 is the title
// row, row 24 the prompt row).
#pragma once

#include <string_view>

#include "platform/console.h"

namespace control {

inline constexpr int kTitleRow = 2;
inline constexpr int kPromptRow = 24;
inline constexpr int kWindowWidth = 61;

// The heading centred on the title row (any odd blank goes behind it).
void write_title_row(platform::Console& console, std::string_view heading);

// n double-horizontal characters at the cursor.
void write_double_rule(platform::Console& console, int n);

// `before` blanks, a double rule of n characters and `after` blanks, as a
// line of its own.
void write_rule_line(platform::Console& console, int before, int n, int after);

// `text` as one row. A text as wide as the window has already moved the
// cursor to the next row by itself, so it gets no line end of its own:
// otherwise a blank row would follow it.
void write_row(platform::Console& console, std::string_view text);

// A menu line: "      Press  ", the key letter in white and its text in
// yellow; the line is not ended.
void write_menu_choice(platform::Console& console, char key, std::string_view text);

// `count` blanks on a row of the window from its first column, on the given
// background; the background stays in force.
void blank_row(platform::Console& console, int row, int background, int count = kWindowWidth);

}  // namespace control
