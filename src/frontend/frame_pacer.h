// Keeps the loop at the target frame rate on the high-resolution counter and measures the real
// time each frame took (what World::Frame is given).
#pragma once

#include <cstdint>

namespace frontend {

class FramePacer {
public:
    // `ticksPerSecond` of the counter the times below come from; a rate of 0 or less means
    // "as fast as possible".
    FramePacer(uint64_t ticksPerSecond, int framesPerSecond);

    void SetFrameRate(int framesPerSecond);
    double Period() const { return period_; }

    // Seconds since the previous frame began (one period for the first frame). A frame that
    // starts more than a period behind schedule restarts the schedule from now rather than
    // rushing the following frames to catch up.
    double BeginFrame(uint64_t now);
    // How long to sleep after the frame's work so the next frame starts on schedule.
    double SecondsToWait(uint64_t now) const;

private:
    double Seconds(uint64_t ticks) const { return static_cast<double>(ticks) / ticksPerSecond_; }

    uint64_t ticksPerSecond_;
    double period_ = 1.0 / 30;
    uint64_t frameStart_ = 0;
    double nextFrame_ = 0.0;  // seconds on the counter
    bool started_ = false;
};

}  // namespace frontend
