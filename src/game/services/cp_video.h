// The cross-promotion trailer panel: a game's title over its trailer, and a click that opens
// the game's page.
#pragma once

#include <memory>
#include <string>

#include "engine/render/dynamic_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Sits on the panel object, whose Button (if any) it binds to Clicked. The trailer plays through
// the game services' TrailerPlayer, muted while the game's sound is off, into `videoImage`,
// which shows nothing until the first picture comes and again once the trailer stops.
class CPVideo : public engine::Component {
    TL_COMPONENT(CPVideo)
public:
    // Empty when the feed's page URL was not http or https.
    std::string urlClicked;
    // What plays now; empty when stopped or when the feed's video URL was refused.
    std::string urlVideo;
    engine::Ref<engine::Text> gameTitle;
    // Where the trailer's pictures show; may be empty (the trailer then only sounds).
    engine::Ref<engine::Image> videoImage;

    // Feed URLs other than http/https are dropped with one warning each: a refused video shows
    // the panel with its title and no trailer, a refused page makes the click do nothing.
    void Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked);
    void Clicked();
    void Stop();

    void Awake() override;
    // Follows the sound switch and takes the newest picture while a trailer plays.
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<CPVideo>& t);

private:
    // The pictures, shared with videoImage; empty while nothing plays.
    void AttachScreen();
    void StopPlayer();

    bool playing_ = false;
    bool muted_ = false;
    std::shared_ptr<engine::DynamicTexture> screen_ = std::make_shared<engine::DynamicTexture>();
};
