// The system clock and the program's fixed pauses.
#pragma once

namespace platform {

struct DateTime {
  int year = 0;
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int day_of_week = 0;  // 0 is Sunday
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time.
  virtual DateTime now() = 0;
  virtual void pause(int milliseconds) = 0;
};

// The machine's clock. Pauses are real only when `real_pauses` is set (on a
// terminal); a redirected run does not wait.
class SystemClock : public Clock {
 public:
  explicit SystemClock(bool real_pauses) : real_pauses_(real_pauses) {}
  DateTime now() override;
  void pause(int milliseconds) override;

 private:
  bool real_pauses_;
};

// A clock that always says the same time and never waits: for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime time = {}) : time_(time) {}
  DateTime now() override { return time_; }
  void pause(int milliseconds) override { paused_ms += milliseconds; }
  long paused_ms = 0;

 private:
  DateTime time_;
};

}  // namespace platform
