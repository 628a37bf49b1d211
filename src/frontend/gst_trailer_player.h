// The desktop's trailer player: GStreamer decodes the trailer's http(s) stream into RGBA
// pictures that the main loop takes into the panel's image, with the sound through a volume
// element that follows the game's sound switch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/services/trailer_player.h"

namespace frontend {

struct GstTrailerOptions {
    // The element the trailer's sound plays through; tests use "fakesink".
    std::string audioSink = "autoaudiosink";
    // Pictures are scaled down to fit this box (keeping their aspect), which bounds both the
    // memory of a frame and the main loop's copy of it.
    int maxWidth = 640;
    int maxHeight = 640;
    // How long the stream may stay silent before the trailer is given up.
    int timeoutSeconds = 10;
};

// GStreamer starts with the first Play, never before. Every failure (no GStreamer plugin for
// the stream, a broken stream, the network) is one log line naming only its kind, after which
// the player is stopped and the panel shows no picture; the game plays on.
class GstTrailerPlayer final : public game::TrailerPlayer {
public:
    explicit GstTrailerPlayer(GstTrailerOptions options = {});
    ~GstTrailerPlayer() override;
    GstTrailerPlayer(const GstTrailerPlayer&) = delete;
    GstTrailerPlayer& operator=(const GstTrailerPlayer&) = delete;

    void Play(const std::string& url, bool muted) override;
    void Stop() override;
    void SetMuted(bool muted) override;
    void Present(engine::DynamicTexture& screen) override;

    // Whether a pipeline exists; false once Stop (or a failure) has freed it, down to the last
    // reference.
    bool Running() const;
    // The sound's mute as its volume element has it; nothing while the stream's sound has not
    // started (or it has none).
    std::optional<bool> AudioMuted() const;
    // Times the trailer started over from its beginning since Play.
    int Loops() const { return loops_; }

    // The GStreamer side; opaque outside the player's source.
    struct Pipeline;

private:
    bool Start();
    void Teardown();
    void Restart();
    void Fail(const std::string& why);

    GstTrailerOptions options_;
    std::string url_;
    bool muted_ = false;
    int loops_ = 0;
    // Looping seeks back to the start until a server shows it cannot send from a point on
    // (some claim they can and then fail the seek); from then on the stream is fetched again.
    bool loopBySeek_ = true;
    bool seeking_ = false;
    std::unique_ptr<Pipeline> pipeline_;
    // The pipeline object through a GLib weak pointer: null once it is finalised.
    void* alive_ = nullptr;
    // Refilled each frame and swapped with the picture's pixels, so no frame allocates.
    std::vector<uint8_t> scratch_;
};

}  // namespace frontend
