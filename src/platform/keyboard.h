// The keyboard: one key at a time without echo, in the PC's codes. An
// extended key (arrows, Home, Alt-letters, ...) arrives as 0 followed by its
// scan code.
#pragma once

#include <deque>
#include <string>

namespace platform {

// PC scan codes of the extended keys the programs use.
enum ScanCode {
  key_shift_tab = 15, key_alt_q = 16, key_alt_w = 17, key_alt_d = 32,
  key_f1 = 59, key_home = 71, key_up = 72, key_page_up = 73, key_left = 75,
  key_right = 77, key_end = 79, key_down = 80, key_page_down = 81, key_ins = 82,
  key_del = 83, key_ctrl_page_down = 118, key_ctrl_page_up = 132,
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key code 0..255, waiting for it.
  virtual int read_key() = 0;
  // Whether a key is waiting to be read.
  virtual bool key_pressed() = 0;
  // Waits until a key is there and leaves it to be read.
  virtual void wait_for_key() = 0;
};

// Where a keyboard gets its bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte, waiting up to `wait_ms` milliseconds (-1: as long as it
  // takes); -1 when none came in time or the input has ended.
  virtual int next_byte(int wait_ms) = 0;
  virtual bool at_end() const = 0;
  // Whether a byte can be read at once.
  virtual bool byte_ready() = 0;
};

// Decodes bytes into PC keys: the xterm sequences of the cursor and editing
// keys (with Ctrl or Alt held, the PC's codes of those: Ctrl-Home 119,
// Alt-Up 152, ...), ESC followed by a letter as Alt with that letter, ESC
// alone as 27.
// In stream mode (`terminal` false) the waiting test is always false, a line
// feed is Enter, and at the end of the input every read gives control-C;
// after 100 of those the program ends with exit code 0.
class DecodingKeyboard : public Keyboard {
 public:
  DecodingKeyboard(ByteSource& source, bool terminal) : source_(source), terminal_(terminal) {}
  int read_key() override;
  bool key_pressed() override;
  void wait_for_key() override;

 private:
  int next(int wait_ms);
  void decode_escape();
  void decode_csi(char introducer);
  void push_extended(int scan) {
    pending_.push_back(0);
    pending_.push_back(scan);
  }

  ByteSource& source_;
  bool terminal_;
  std::deque<int> pending_;
  int pushed_back_ = -1;
  bool last_was_cr_ = false;
  int reads_at_end_ = 0;
};

// Bytes held in a string: what a test types.
class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int next_byte(int) override {
    return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : -1;
  }
  bool at_end() const override { return pos_ >= bytes_.size(); }
  bool byte_ready() override { return !at_end(); }

 private:
  std::string bytes_;
  size_t pos_ = 0;
};

// Told that the terminal has changed its size.
class ResizeHandler {
 public:
  virtual ~ResizeHandler() = default;
  virtual void resized() = 0;
};

// Bytes read from a file descriptor (standard input). With a resize
// handler, a change of the terminal's size noted while a key is awaited or
// tested for is handed to it there (see watch_resizes()).
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd, ResizeHandler* on_resize = nullptr) : fd_(fd), on_resize_(on_resize) {}
  int next_byte(int wait_ms) override;
  bool at_end() const override { return ended_; }
  bool byte_ready() override;

 private:
  void handle_resize();
  int fd_;
  ResizeHandler* on_resize_;
  bool ended_ = false;
};

// A keyboard that types the keys of a string, in stream mode: for tests.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string keys) : source_(std::move(keys)), keyboard_(source_, false) {}
  int read_key() override { return keyboard_.read_key(); }
  bool key_pressed() override { return keyboard_.key_pressed(); }
  void wait_for_key() override { keyboard_.wait_for_key(); }

 private:
  StringByteSource source_;
  DecodingKeyboard keyboard_;
};

}  // namespace platform
