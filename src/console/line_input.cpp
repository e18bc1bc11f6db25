/*
 * Implements the one-line field editor and the number entries built on it. read_line_field reads
 * keys one at a time from io.keyboard, builds the text in a local string and repeats each edit on
 * io.console, starting from the cursor position at the call. read_number runs that editor in a
 * loop, erasing a refused entry and trying again until the caller's predicate accepts the parsed
 * value. read_integer and read_real differ only in that predicate.
 */
#include "console/line_input.h"

#include <algorithm>
#include <cmath>

#include "console/text.h"

namespace console {
namespace {

// Both sizes of a field are clamped to this bound, and every number field is kNumberWidth wide and
// holds at most kNumberWidth characters.
constexpr int kMaxLength = 255;
constexpr int kNumberWidth = 10;

// A key of 0 means the next read_key returns the scan code of an extended key.
constexpr int kExtended = 0;
constexpr int kControlC = 3;
constexpr int kBell = 7;
constexpr int kBackspace = 8;
constexpr int kLineFeed = 10;
constexpr int kEnter = 13;

// Reads entries in a number field until `accept` takes one. A refused entry
// is erased before the next try. Returns the accepted value, or 0 with
// `aborted` set on control-C.
template <typename Accept>
double read_number(platform::Io& io, bool& aborted, Accept accept) {
  platform::Console& console = io.console;
  const int x = console.wherex();
  const int y = console.wherey();
  // The first pass blanks the full width; after a refusal only as many cells as the refused entry
  // had are blanked again.
  size_t blanks = kNumberWidth;
  for (;;) {
    console.gotoxy(x, y);
    console.write(std::string(blanks, ' '));
    console.gotoxy(x, y);
    std::string text;
    // Width and capacity are equal, so a number never runs past its field on the screen.
    read_line_field(io, text, kNumberWidth, kNumberWidth, aborted);
    if (aborted) return 0;
    blanks = text.size();
    double value;
    // When parse_real fails, the && skips accept, so `value` is never read uninitialised; either
    // failure loops back to erase and retry.
    if (parse_real(text, value) && accept(value)) return value;
  }
}

}  // namespace

void read_line_field(platform::Io& io, std::string& text, int width, int max_length,
                     bool& aborted) {
  platform::Console& console = io.console;
  // A width of 0 and a max_length of -5 both become 1, so a field always has at least one cell and
  // room for one character.
  width = std::clamp(width, 1, kMaxLength);
  const size_t capacity = std::clamp(max_length, 1, kMaxLength);
  const int x = console.wherex();
  const int y = console.wherey();
  std::string typed;

  // Blanks only `width` cells. With width 4 and max_length 8, typing "abcdef" and then Home leaves
  // "ef" visible after the field.
  auto clear = [&] {
    console.gotoxy(x, y);
    console.write(std::string(width, ' '));
    console.gotoxy(x, y);
    typed.clear();
  };

  clear();
  for (;;) {
    // For an extended key the second read gives the scan code. Left is turned into kBackspace and
    // handled by the switch below.
    int key = io.keyboard.read_key();
    if (key == kExtended) {
      int scan = io.keyboard.read_key();
      if (scan == platform::key_home || scan == platform::key_del) {
        clear();
        continue;
      }
      if (scan != platform::key_left) continue;
      key = kBackspace;
    }
    switch (key) {
      case kControlC:
        aborted = true;
        return;
      case kEnter:
        // `text` is only assigned here, so control-C returns with the caller's text untouched.
        text = typed;
        aborted = false;
        return;
      case kBackspace:
        if (!typed.empty()) {
          typed.pop_back();
          // After pop_back, the size is the offset of the removed character. For "abc" at x = 5
          // this is column 7, where 'c' was drawn; the column is blanked and the cursor is left
          // there for the next key.
          const int column = x + static_cast<int>(typed.size());
          console.gotoxy(column, y);
          console.write(" ");
          console.gotoxy(column, y);
        }
        break;
      default:
        if (typed.size() < capacity) {
          typed += static_cast<char>(key);
          // Bell and line feed are echoed as a blank so the console neither rings nor moves down.
          // The cursor still advances one cell, keeping it at x + typed.size().
          console.write(key == kBell || key == kLineFeed ? " " : typed.substr(typed.size() - 1));
        }
    }
  }
}

int read_integer(platform::Io& io, int low, int high, bool& aborted) {
  // When high is below low the range collapses to low alone, so (5, 1) accepts only 5.
  high = std::max(high, low);
  double value = read_number(io, aborted, [&](double v) {
    // The value is checked as a double before the cast at the return. "2.5" fails the trunc test
    // and "1E10" fails the bounds, so the cast only ever sees a whole number inside both ranges.
    return std::fabs(v) <= 2147483647.0 && v == std::trunc(v) && v >= low && v <= high &&
           v >= -32768 && v <= 32767;
  });
  return static_cast<int>(value);
}

double read_real(platform::Io& io, bool& aborted) {
  // Every parsed value is accepted; only text that does not convert makes the field wait again.
  return read_number(io, aborted, [](double) { return true; });
}

}  // namespace console
