// The cross-promotion trailer panel: a game's title over its trailer, and a click that opens
// the game's page.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text.h"

// Sits on the panel object, whose Button (if any) it binds to Clicked. The trailer plays through
// the game services' TrailerPlayer, muted while the game's sound is off.
class CPVideo : public engine::Component {
    TL_COMPONENT(CPVideo)
public:
    // Empty when the feed's page URL was not http or https.
    std::string urlClicked;
    // What plays now; empty when stopped or when the feed's video URL was refused.
    std::string urlVideo;
    engine::Ref<engine::Text> gameTitle;

    // Feed URLs other than http/https are dropped with one warning each: a refused video shows
    // the panel with its title and no trailer, a refused page makes the click do nothing.
    void Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked);
    void Clicked();
    void Stop();

    void Awake() override;
    // Follows the sound switch while a trailer plays.
    void Update() override;

    static void Reflect(engine::TypeBuilder<CPVideo>& t);

private:
    bool playing_ = false;
    bool muted_ = false;
};
