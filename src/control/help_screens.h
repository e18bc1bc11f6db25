// The fixed information screens: the title screen shown at the start, the
// three help pages reached from it, the warranty and copying screens, and
// the two help screens of the material menu. Each is drawn in the standard
// screen frame and waits for a key at the prompt row; control-C at any of
// their prompts ends the program with exit code 0.
#pragma once

#include "control/program.h"
#include "platform/io.h"

namespace control {

// The title screen. H leads to the help pages; C to the copying, warranty
// and help pages; W to the warranty, copying and help pages; any other key
// returns at once.
void show_title_screen(Program& program);

// Help pages 1:1 to 1:3. Page 1:1 rebuilds the material catalogue (without
// showing it) while it says "WAIT...".
void show_help_screens(Program& program);

void show_warranty_screen(platform::Io& io);
void show_copying_screens(platform::Io& io);

// Help screen 2 (material names and the data files) and help screen 3 (the
// command line), called by H and A at the material menu.
void show_help_screen2(platform::Io& io);
void show_help_screen3(platform::Io& io);

}  // namespace control
