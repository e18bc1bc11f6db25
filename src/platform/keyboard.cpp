#include "platform/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process.h"
#include "platform/terminal.h"

namespace platform {
namespace {

// How long a terminal gets to send the rest of an escape sequence.
const int kSequenceWaitMs = 30;
// Control-C reads at the end of redirected input before the program ends.
const int kReadsAtEnd = 100;

// Scan codes of Alt with the letters a..z.
const int kAltScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Scan codes of the ESC [ n ~ sequences by n.
int tilde_scan(int n) {
  switch (n) {
    case 1: case 7: return key_home;
    case 2: return key_ins;
    case 3: return key_del;
    case 4: case 8: return key_end;
    case 5: return key_page_up;
    case 6: return key_page_down;
    case 11: case 12: case 13: case 14: case 15: return key_f1 + n - 11;
    case 17: case 18: case 19: case 20: case 21: return key_f1 + n - 12;
    default: return -1;
  }
}

int final_scan(char final) {
  switch (final) {
    case 'A': return key_up;
    case 'B': return key_down;
    case 'C': return key_right;
    case 'D': return key_left;
    case 'H': return key_home;
    case 'F': return key_end;
    case 'Z': return key_shift_tab;
    case 'P': case 'Q': case 'R': case 'S': return key_f1 + (final - 'P');
    default: return -1;
  }
}

// The PC's own codes of the cursor and editing keys with Ctrl or Alt held.
struct ModifiedKey {
  int plain;
  int ctrl;
  int alt;
};

constexpr ModifiedKey kModifiedKeys[] = {
    {key_home, 119, 151},
    {key_up, 141, 152},
    {key_page_up, key_ctrl_page_up, 153},
    {key_left, 115, 155},
    {key_right, 116, 157},
    {key_end, 117, 159},
    {key_down, 145, 160},
    {key_page_down, key_ctrl_page_down, 161},
    {key_ins, 146, 162},
    {key_del, 147, 163},
};

// The code of the cursor or editing key `scan` with the modifier parameter
// of its sequence (0 or 1: none).
int modified_scan(int scan, int modifier) {
  // xterm sends 1 + a bit mask: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. Shift alone
  // changes nothing, as on the PC; with Ctrl and Alt both held Alt counts.
  const int mask = modifier > 1 ? modifier - 1 : 0;
  const bool alt = (mask & 10) != 0;
  const bool ctrl = (mask & 4) != 0;
  if (!alt && !ctrl) return scan;
  for (const ModifiedKey& key : kModifiedKeys)
    if (key.plain == scan) return alt ? key.alt : key.ctrl;
  return scan;
}

}  // namespace

int DecodingKeyboard::next(int wait_ms) {
  if (pushed_back_ >= 0) {
    int b = pushed_back_;
    pushed_back_ = -1;
    return b;
  }
  return source_.next_byte(wait_ms);
}

int DecodingKeyboard::read_key() {
  while (pending_.empty()) {
    int b = next(-1);
    if (b < 0) {
      if (++reads_at_end_ > kReadsAtEnd) throw ProgramExit{0};
      return 3;
    }
    if (!terminal_) {
      bool after_cr = last_was_cr_;
      last_was_cr_ = b == '\r';
      if (b == '\n') {
        if (after_cr) continue;  // CR LF is one Enter
        b = '\r';
      }
    } else if (b == 127) {
      b = 8;  // terminals send DEL for the backspace key
    }
    if (b == 27) {
      decode_escape();
    } else {
      pending_.push_back(b);
    }
  }
  int key = pending_.front();
  pending_.pop_front();
  return key;
}

void DecodingKeyboard::wait_for_key() {
  // An extended key leaves its scan code in front; its 0 goes back before it.
  pending_.push_front(read_key());
}

void DecodingKeyboard::decode_escape() {
  int c = next(terminal_ ? kSequenceWaitMs : -1);
  if (c == '[' || c == 'O') {
    decode_csi(static_cast<char>(c));
  } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    push_extended(kAltScan[(c | 0x20) - 'a']);
  } else {
    pending_.push_back(27);
    if (c >= 0) pushed_back_ = c;
  }
}

void DecodingKeyboard::decode_csi(char introducer) {
  int wait = terminal_ ? kSequenceWaitMs : -1;
  int params[2] = {0, 0};
  int count = 0;
  int c = next(wait);
  if (introducer == '[') {
    while (c >= 0x30 && c <= 0x3F) {
      if (c >= '0' && c <= '9') {
        if (count == 0) count = 1;
        if (count <= 2 && params[count - 1] < 1000) params[count - 1] = params[count - 1] * 10 + (c - '0');
      } else if (c == ';') {
        ++count;
        if (count == 1) count = 2;  // an empty first parameter
      }
      c = next(wait);
    }
  }
  if (c < 0) return;  // cut short: drop what came
  int scan = c == '~' ? tilde_scan(params[0]) : final_scan(static_cast<char>(c));
  if (scan >= 0) push_extended(modified_scan(scan, params[1]));
}

bool DecodingKeyboard::key_pressed() {
  if (!terminal_) return false;
  return !pending_.empty() || pushed_back_ >= 0 || source_.byte_ready();
}

void FdByteSource::handle_resize() {
  if (on_resize_ && take_resize()) on_resize_->resized();
}

int FdByteSource::next_byte(int wait_ms) {
  if (ended_) return -1;
  // The wait is made in poll(), which a resize interrupts even where other
  // calls are restarted.
  struct pollfd p = {fd_, POLLIN, 0};
  int r;
  do {
    handle_resize();
    r = poll(&p, 1, wait_ms);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return -1;
  unsigned char byte;
  for (;;) {
    ssize_t n = ::read(fd_, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
    return -1;
  }
}

bool FdByteSource::byte_ready() {
  if (ended_) return false;
  handle_resize();
  struct pollfd p = {fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

}  // namespace platform
