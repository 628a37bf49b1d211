// The main menu's buttons, switches and the start of a run.
#include "game/screens/ui_menu.h"

#include <string>

#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"
#include "game/session/save_data.h"
#include "game/session/stage_manager.h"
#include "game/world/audio_manager.h"
#include "game/world/enemy_movement.h"
#include "game/world/resource_manager.h"

// Connects the main menu's controls to their handlers and hands the player on to the next screen.
// A button press is checked with CanPress, gives its feedback, and then asks UIManager for the new
// state, with a delay where a closing animation plays first. The two switches work differently:
// their handlers store the setting in Prefs, pass it to the audio or vibration service and redraw
// the switch. Awake restores those settings through the same handlers, so its listeners must be in
// place before the stored values are applied. StartGame also sets the player and the stage's
// rivals moving.
TL_REGISTER_COMPONENT(UIMenu)

using Enums::UISTATE;

namespace {

const engine::Color SWITCH_ON{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color SWITCH_OFF{0.5f, 0.5f, 0.5f, 1.0f};

void ShowSprite(const engine::Ref<engine::Image>& image, const std::string& path) {
    if (image) image->SetSprite(path);
}

}  // namespace

void UIMenu::Reflect(engine::TypeBuilder<UIMenu>& t) {
    t.Field("anim", &UIMenu::anim)
        .Field("play", &UIMenu::play)
        .Field("skinSelect", &UIMenu::skinSelect)
        .Field("daily", &UIMenu::daily)
        .Field("soundToggle", &UIMenu::soundToggle)
        .Field("vibrateToggle", &UIMenu::vibrateToggle)
        .Field("stageText", &UIMenu::stageText)
        .Field("soundImg", &UIMenu::soundImg)
        .Field("vibrateImg", &UIMenu::vibrateImg)
        .Field("sound", &UIMenu::sound)
        .Field("vibrate", &UIMenu::vibrate)
        .Field("camOffset", &UIMenu::camOffset)
        .Field("dailyReady", &UIMenu::dailyReady);
}

void UIMenu::Awake() {
    if (play) play->onClick.AddListener([this] { StartGame(); });
    if (skinSelect) skinSelect->onClick.AddListener([this] { SkinSelection(); });
    if (daily) daily->onClick.AddListener([this] { Daily(); });
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { Sound(on); });
    if (vibrateToggle) vibrateToggle->onValueChanged.AddListener([this](bool on) { Vibrate(on); });
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
    // Must follow the AddListener calls above. A stored "off" reaches the audio or vibration
    // service through the handler that SetIsOn triggers, so with the order reversed the switch
    // would show off while the setting stayed unapplied.
    ApplyStored(soundToggle.Get(), SOUND_KEY);
    ApplyStored(vibrateToggle.Get(), VIBRATE_KEY);
}

void UIMenu::OnEnable() {
    if (anim && anim->Controller()) anim->Play(OPEN_STATE);
}

void UIMenu::ApplyStored(engine::Toggle* toggle, const char* key) {
    if (!toggle) return;
    // A missing key reads as 1, so both switches start on for a new player. A stored value other
    // than 1 counts as off.
    const bool on = engine::Prefs().GetInt(key, 1) == 1;
    // Tinted here as well as in the handlers, because a toggle already in the stored state
    // triggers no handler and would keep whatever colour it had.
    Tint(toggle, on);
    toggle->SetIsOn(on);
}

void UIMenu::Tint(engine::Toggle* toggle, bool on) {
    if (!toggle) return;
    if (engine::Image* image = toggle->TargetGraphic()) image->color = on ? SWITCH_ON : SWITCH_OFF;
}

// Without a StageManager the level text keeps its previous value. The badge is hidden when the
// session or its save data is missing, since ready is then false.
void UIMenu::EnableUIMenu() {
    if (const StageManager* stages = StageManager::Instance(); stages && stageText)
        stageText->text = "Level " + std::to_string(stages->CurrentStage());
    const GameManager* session = GameManager::Instance();
    const bool ready = session && session->saveData && session->saveData->DailyGiftReady();
    if (dailyReady) dailyReady->SetActive(ready);
}

// A refused press returns before anything changes. After that the session is marked as started and
// the state set to INGAME before the player and the rivals are told to move.
void UIMenu::StartGame() {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    if (anim) anim->Play("StartGameMenu");
    screen_feedback::Click();
    if (GameManager* session = GameManager::Instance()) session->isGameStarted = true;
    // The state reads INGAME at once, while the menu still shows for the entry's delay.
    UIManager* ui = UIManager::Instance();
    ui->currState = UISTATE::INGAME;
    ui->UIState(UISTATE::INGAME, 0.35f);
    if (const ResourceManager* world = ResourceManager::Instance(); world && world->playerMove[0])
        world->playerMove[0]->PlayerStart();
    StartRivals();
    const int stage = race_format::CurrentStageNumber();
    game::Services().analytics.NewProgressionEvent(game::ProgressionStatus::START,
                                                   std::to_string(stage));
    screen_feedback::AppEvent("GameStart", "Stage", stage);
}

// The six-swimmer test comes first, so a stage that is also a multiple of 5 starts the group and
// not the duel rival. Otherwise stage 10 gives 10 % 5 == 0 and starts the duel rival, while stage
// 7 gives 2 and starts nobody.
void UIMenu::StartRivals() {
    const ResourceManager* world = ResourceManager::Instance();
    if (!world) return;
    const int stage = race_format::CurrentStageNumber();
    if (race_format::IsSixSwimmerStage(stage)) {
        // enemy and enemyMove are read with the same index, so entry i of both must belong to the
        // same rival. Inactive or unset entries are passed over.
        for (size_t i = 0; i < world->enemyMove.size(); ++i)
            if (world->enemy[i] && world->enemy[i]->ActiveSelf() && world->enemyMove[i])
                world->enemyMove[i]->StartMove();
    } else if (stage % 5 == 0 && world->_enemy && world->_enemy->ActiveSelf() &&
               world->_enemyMove) {
        world->_enemyMove->StartMove();
    }
}

void UIMenu::Daily() {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    screen_feedback::Click();
    UIManager::Instance()->UIState(UISTATE::DAILY, 0.0f);
}

void UIMenu::SkinSelection() {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    if (const ResourceManager* world = ResourceManager::Instance(); world && world->mainCam) {
        engine::Transform& cam = world->mainCam->gameObject->transform;
        // The move is relative to where the camera stands at the press, while the turn below goes
        // to a fixed angle. Both take 0.7 s and the shop is requested with a 0.35 s delay, halfway
        // through.
        engine::tween::Move(cam, cam.Position() + camOffset, SKIN_CAMERA_SECONDS);
        engine::tween::Rotate(cam, engine::EulerToQuat(SKIN_CAMERA_EULER), SKIN_CAMERA_SECONDS);
    }
    if (anim) anim->Play("CloseMainMenu");
    screen_feedback::Click();
    UIManager::Instance()->UIState(UISTATE::SKIN_SELECTION, 0.35f);
}

// Runs for a player's press and also from ApplyStored. There is no CanPress test because the
// toggle has already flipped by now, and refusing would leave the setting out of step with it.
void UIMenu::Sound(bool active) {
    screen_feedback::Click();
    screen_feedback::Vibrate();
    engine::Prefs().SetInt(SOUND_KEY, active ? 1 : 0);
    if (AudioManager* audio = AudioManager::Instance()) audio->MuteSound(!active);
    Tint(soundToggle.Get(), active);
    ShowSprite(soundImg, sound[active ? 0 : 1]);
    // Reports the mute flag, the opposite of the switch.
    screen_feedback::AppEvent("Sound", "Sound", !active);
}

void UIMenu::Vibrate(bool active) {
    // The press's own vibration comes before the switch changes.
    screen_feedback::Click();
    screen_feedback::Vibrate();
    engine::Prefs().SetInt(VIBRATE_KEY, active ? 1 : 0);
    engine::Platform().vibration.SetEnabled(active);
    Tint(vibrateToggle.Get(), active);
    ShowSprite(vibrateImg, vibrate[active ? 0 : 1]);
    screen_feedback::AppEvent("Vibrate", "Vibrate", active);
}
