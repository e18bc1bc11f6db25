// The terminal's own state: raw keys while the program runs, and the state
// it had put back on every way out (normal end, run-time error, signal).
#pragma once

namespace platform {

// Keys without echo, one at a time; control-C arrives as a key, not as a
// signal. Saves the terminal's state first and arranges its restoration at
// exit and on the signals that end a process.
void enter_raw_keys(int fd);

// Tells the restoration code whether the alternate screen is shown.
void note_alternate_screen(bool shown);

// Puts the terminal back as it was; safe to call more than once.
void restore_terminal();

// Notes every change of the terminal's size (SIGWINCH) from now on. System
// calls that the signal interrupts are restarted, except waits in poll().
void watch_resizes();

// Whether the terminal's size changed since the last call.
bool take_resize();

}  // namespace platform
