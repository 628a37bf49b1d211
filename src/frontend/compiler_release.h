// When the renderer lets the driver drop its shader compiler: once no program has been built
// for a while. A software driver holds megabytes of compiler state (its built-in function
// library) while the compiler is up, and building a program again brings it back at the cost of
// a few milliseconds, so the release waits until a burst of first uses (the boot, the first
// frames of a new environment) has ended.
#pragma once

namespace frontend {

class CompilerRelease {
public:
    static constexpr int IDLE_FRAMES = 90;  // three seconds at the target frame rate

    // A program was built (or the driver tried to): the compiler is up.
    void Built() {
        up_ = true;
        idleFrames_ = 0;
    }
    // True at the end of the frame that finds the compiler up and unused for IDLE_FRAMES frames;
    // then not again until the next build.
    bool FrameEnded() {
        if (!up_ || ++idleFrames_ < IDLE_FRAMES) return false;
        up_ = false;
        return true;
    }

private:
    bool up_ = false;
    int idleFrames_ = 0;
};

}  // namespace frontend
