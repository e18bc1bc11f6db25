// The graphics screen shown in a terminal: as an image where the terminal
// takes one (sixel, kitty or iTerm2 images), else as Unicode character art,
// fitted to the terminal's size. A redirected run shows nothing (no view).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"

namespace platform {

struct ChafaLibrary;

enum class PictureKind { symbols, sixels, kitty, iterm2 };

// A terminal's size in cells, and a cell's size in pixels (0 when the
// terminal does not tell).
struct TerminalSize {
  int columns = 80;
  int rows = 24;
  int cell_width = 0;
  int cell_height = 0;
};

// The kind of picture a terminal takes, judged from its environment
// variables (TERM and those some terminals set), as `environ` holds them.
// Character art when the picture library cannot be opened.
PictureKind picture_kind(char** environment);
PictureKind picture_kind(const ChafaLibrary& chafa, char** environment);

// A text of the graphics screen as it goes on a character picture `width`
// by `height` cells: its row and first column (from 0) and the characters,
// one word of the text at a time.
struct PictureText {
  int row = 0, column = 0;
  std::string text;
  int colour = 0;
};

// The words of the screen's texts placed on the cells of a character
// picture: each word centred on where the screen shows it, cut to the
// picture and to the text's clipping rectangle, and left out where it
// would cover a word placed before it.
std::vector<PictureText> picture_texts(const Graphics& graphics, int width, int height);

// What draws the screen as a picture at the top of a terminal of this size,
// centred across it, leaving the last row free; cursor positioning
// included. Character art marks a dot wherever any pixel under it is lit, so
// thin lines survive the reduction; the texts are written over it as
// characters of the terminal, since no text survives the reduction.
// Drawn with the library of chafa_library(); when that cannot be opened,
// a line that says why takes the picture's place.
std::string terminal_picture(const Graphics& graphics, const TerminalSize& size, char** environment);
std::string terminal_picture(const ChafaLibrary& chafa, const Graphics& graphics, const TerminalSize& size,
                             char** environment);

// Shows the graphics screen on the terminal that `display` draws the text
// screen on: the picture replaces the text screen while graphics are on, at
// most five times a second while drawing goes on and at once on present();
// the text screen comes back when graphics are closed.
class TerminalGraphicsView : public GraphicsView {
 public:
  TerminalGraphicsView(int fd, const Console& console, TerminalDisplay& display);
  void opened(const Graphics& graphics) override;
  void changed(const Graphics& graphics) override;
  void present(const Graphics& graphics) override;
  void closed() override;
  // Paints the picture afresh on a cleared terminal when one is shown
  // (after a resize); false when none is.
  bool repaint();

 private:
  void paint(const Graphics& graphics);
  void send(const std::string& text);
  TerminalSize size() const;

  int fd_;
  const Console& console_;
  TerminalDisplay& display_;
  PictureKind kind_ = PictureKind::symbols;  // from the first picture on
  const Graphics* shown_ = nullptr;  // while showing_
  bool showing_ = false;
  bool dirty_ = false;
  int painted_columns_ = 0, painted_rows_ = 0;
  std::chrono::steady_clock::time_point last_paint_{};
};

}  // namespace platform
