// Plays a trailer video from a URL into the trailer panel: the interface, and the recorder that
// headless runs and tests use to see what would play (it decodes nothing, so shows no picture).
#pragma once

#include <string>
#include <vector>

#include "engine/render/dynamic_texture.h"

namespace game {

class TrailerPlayer {
public:
    virtual ~TrailerPlayer() = default;
    // Starts from the beginning, replacing whatever played. URLs are http or https (checked
    // before); the player starts its decoder only here, never before a trailer plays.
    virtual void Play(const std::string& url, bool muted) = 0;
    // Stops and frees the decoder; nothing of the trailer stays in memory.
    virtual void Stop() = 0;
    virtual void SetMuted(bool muted) = 0;
    // On the main loop, each frame while a trailer plays: puts the newest decoded picture into
    // `screen` (leaving it as it is when none came since), and loops the trailer at its end.
    // A failure stops the trailer with one log line and empties `screen`.
    virtual void Present(engine::DynamicTexture& screen) { (void)screen; }
};

class RecordingTrailerPlayer final : public TrailerPlayer {
public:
    struct Call {
        std::string what;  // "play", "stop" or "mute"
        std::string url;   // for "play"
        bool muted = false;
    };
    void Play(const std::string& url, bool muted) override {
        calls_.push_back({"play", url, muted});
        playing_ = url;
    }
    void Stop() override {
        calls_.push_back({"stop", {}, false});
        playing_.clear();
    }
    void SetMuted(bool muted) override { calls_.push_back({"mute", {}, muted}); }

    const std::vector<Call>& Calls() const { return calls_; }
    // What is playing now; empty when stopped.
    const std::string& Playing() const { return playing_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    std::string playing_;
};

}  // namespace game
