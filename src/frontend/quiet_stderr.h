// Keeps the console free of what system libraries print while probing for hardware (a sound
// card, a display server); the front end reports the outcome itself, in one line.
#pragma once

namespace frontend {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace frontend
