// The trailer panel.
#include "game/services/cp_video.h"

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "game/services/game_services.h"
#include "game/world/audio_manager.h"

// Runs the trailer panel on top of the player held by the game services. Play checks both URLs,
// ends the previous trailer, starts the new one and shows the panel. While playing_ is set, Update
// passes on changes of the sound switch and has the player present its picture into screen_, the
// texture shared with videoImage. Stop, OnDestroy and the next Play all end a trailer through
// StopPlayer.
TL_REGISTER_COMPONENT(CPVideo)

void CPVideo::Reflect(engine::TypeBuilder<CPVideo>& t) {
    t.Field("urlClicked", &CPVideo::urlClicked)
        .Field("urlVideo", &CPVideo::urlVideo)
        .Field("gameTitle", &CPVideo::gameTitle)
        .Field("videoImage", &CPVideo::videoImage)
        .Method("Clicked", &CPVideo::Clicked);
}

namespace {

// The game's sound switch: the sound manager's player once it has one (a field read, cheap
// enough for every frame), else the stored switch.
bool SoundOff() {
    if (!SingletonComponent<AudioManager>::ApplicationIsQuitting())
        if (AudioManager* sound = AudioManager::Instance(); sound && sound->audioSourceSFX)
            return sound->audioSourceSFX->Mute();
    // The stored value runs against its key's name: 0 means the sound is off, and a missing key
    // counts as 1, sound on.
    return engine::Prefs().GetInt("MuteSFX", 1) == 0;
}

std::string CheckedFeedUrl(const std::string& url, const char* what) {
    // An empty URL passes without a warning, since nothing was refused.
    if (url.empty() || engine::IsOpenableUrl(url)) return url;
    engine::log::Warning(std::string("Cross-promotion ") + what +
                         " skipped: only http and https addresses are used");
    return {};
}

}  // namespace

void CPVideo::Awake() {
    AttachScreen();
    if (auto* button = gameObject->GetComponent<engine::Button>()) {
        engine::Ref<CPVideo> self = this;
        button->onClick.AddListener([self] {
            if (self) self->Clicked();
        });
    }
}

void CPVideo::Play(const std::string& title, const std::string& video, const std::string& page) {
    if (gameTitle) gameTitle->text = title;
    urlClicked = CheckedFeedUrl(page, "page");
    urlVideo = CheckedFeedUrl(video, "video");
    // Comes before the URL test, so a refused video does not leave the previous trailer running
    // under the new title.
    StopPlayer();
    if (!urlVideo.empty()) {
        AttachScreen();
        muted_ = SoundOff();
        game::Services().trailer->Play(urlVideo, muted_);
        playing_ = true;
    }
    gameObject->SetActive(true);
    transform->SetAsLastSibling();
}

void CPVideo::Update() {
    if (!playing_) return;
    game::TrailerPlayer& player = *game::Services().trailer;
    // The player is told only when the switch changes, not on each frame.
    if (const bool off = SoundOff(); off != muted_) {
        muted_ = off;
        player.SetMuted(off);
    }
    player.Present(*screen_);
}

void CPVideo::OnDestroy() { StopPlayer(); }

// The image may have been pointed elsewhere by the scene since; it gets the screen back.
void CPVideo::AttachScreen() {
    if (videoImage) videoImage->texture = screen_;
}

void CPVideo::StopPlayer() {
    // Guarded by playing_, so destroying an idle panel does not stop a trailer it did not start.
    if (playing_) game::Services().trailer->Stop();
    playing_ = false;
    screen_->Clear();
}

void CPVideo::Clicked() {
    if (!urlClicked.empty()) engine::Platform().urlOpener.OpenUrl(urlClicked);
}

void CPVideo::Stop() {
    StopPlayer();
    urlVideo.clear();
    gameObject->SetActive(false);
}
