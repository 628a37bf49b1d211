// Frame timing arithmetic.
#include "frontend/frame_pacer.h"

#include <algorithm>

namespace frontend {

FramePacer::FramePacer(uint64_t ticksPerSecond, int framesPerSecond)
    : ticksPerSecond_(std::max<uint64_t>(ticksPerSecond, 1)) {
    SetFrameRate(framesPerSecond);
}

void FramePacer::SetFrameRate(int framesPerSecond) {
    period_ = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0;
}

double FramePacer::BeginFrame(uint64_t now) {
    const double seconds = Seconds(now);
    if (!started_) {
        started_ = true;
        frameStart_ = now;
        nextFrame_ = seconds + period_;
        return period_;
    }
    const double delta = Seconds(now - frameStart_);
    frameStart_ = now;
    // Planning from the scheduled time keeps small sleep errors from adding up. With a period of
    // 0.1 and a start due at 1.0, beginning at 1.03 plans 1.1; beginning at 1.25 finds 1.1 already
    // past and plans 1.35.
    nextFrame_ += period_;
    if (nextFrame_ <= seconds) nextFrame_ = seconds + period_;
    return delta;
}

double FramePacer::SecondsToWait(uint64_t now) const {
    return std::max(0.0, nextFrame_ - Seconds(now));
}

}  // namespace frontend
