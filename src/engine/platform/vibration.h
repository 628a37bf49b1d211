// Haptic feedback: the backend interface, the on/off switch in front of it, and a recorder.
#pragma once

#include <memory>
#include <vector>

namespace engine {

// What a device does when asked to rumble. Backends receive only positive durations.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

// Keeps every request; the default backend, so headless runs and tests can see what was asked.
class RecordingVibration final : public Vibration {
public:
    // Room for many races of requests up front, so a request seldom grows the record.
    RecordingVibration() { calls_.reserve(256); }
    void Vibrate(int milliseconds) override { calls_.push_back(milliseconds); }
    const std::vector<int>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<int> calls_;
};

// What the game talks to: honours the player's setting and drops meaningless requests so
// backends never see them.
class VibrationService {
public:
    VibrationService();
    explicit VibrationService(std::unique_ptr<Vibration> backend);

    // A null backend puts a fresh RecordingVibration in place.
    void SetBackend(std::unique_ptr<Vibration> backend);
    Vibration& Backend() { return *backend_; }

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // Forwards when enabled and milliseconds > 0; otherwise does nothing.
    void Vibrate(int milliseconds);

private:
    std::unique_ptr<Vibration> backend_;
    bool enabled_ = true;
};

}  // namespace engine
