#pragma once
// Where frame time comes from: a real clock for a person, a fixed-step clock for tests and headless runs.
#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Unscaled seconds since the previous frame (the first call: since the clock was made).
  virtual double nextFrameDelta() = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : last_(std::chrono::steady_clock::now()) {}
  double nextFrameDelta() override {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return d;
  }

 private:
  std::chrono::steady_clock::time_point last_;
};

// Every frame lasts exactly `frameSeconds`, so runs are deterministic.
class FixedStepClock : public Clock {
 public:
  explicit FixedStepClock(double frameSeconds = 0.02) : frame_(frameSeconds) {}
  double nextFrameDelta() override { return frame_; }
  void setFrameSeconds(double s) { frame_ = s; }
  double frameSeconds() const { return frame_; }

 private:
  double frame_;
};

}  // namespace engine
