// The game's request to leave: set anywhere, read by the frame loop once per frame.
#pragma once

namespace engine {

class QuitRequest {
public:
    void Request();
    bool IsRequested() const;
    // Clears a request, e.g. when a "really quit?" dialog is cancelled or a test starts over.
    void Reset();

private:
    bool requested_ = false;
};

}  // namespace engine
