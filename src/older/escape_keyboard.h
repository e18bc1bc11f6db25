// korv quits with Escape where korvel quits with control-C. The prompts,
// menus and input fields both programs share end the program on
// control-C; korv hands them this keyboard, which delivers Escape as
// control-C (the second code of an extended key passes unchanged).
#pragma once

#include "platform/keyboard.h"

namespace older {

inline constexpr int kEscape = 27;
inline constexpr int kControlC = 3;

class EscapeQuitsKeyboard final : public platform::Keyboard {
 public:
  explicit EscapeQuitsKeyboard(platform::Keyboard& keys) : keys_(keys) {}
  int read_key() override {
    const int key = keys_.read_key();
    if (scan_code_next_) {
      scan_code_next_ = false;
      return key;
    }
    if (key == 0) scan_code_next_ = true;
    return key == kEscape ? kControlC : key;
  }
  bool key_pressed() override { return keys_.key_pressed(); }
  void wait_for_key() override { keys_.wait_for_key(); }

 private:
  platform::Keyboard& keys_;
  bool scan_code_next_ = false;
};

}  // namespace older
