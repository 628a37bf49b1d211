// The overlay's bars and feedback, updated each frame of a run.
#include "game/screens/ui_gameplay.h"

#include <string>

#include "engine/platform/platform_services.h"
#include "engine/tween/tweens.h"
#include "game/player/move_tap.h"
#include "game/player/race_format.h"
#include "game/screens/screen_feedback.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/world/particle_manager.h"
#include "game/world/resource_manager.h"

// Drives the overlay of a running stage: progress bars, combo count and the cue for each tap.
// EnableUIGameplay must run when a stage or a revive begins, since it sets the bars' ranges and
// takes the swimmer's current tap count and combo as the starting point. Update then does nothing
// until the game has started; after that it moves the bars by distance from the start line and
// compares the swimmer's counters with the remembered ones, so each change is shown once. Swimmers
// and start lines come from ResourceManager, and the race format decides which rivals have a bar.
TL_REGISTER_COMPONENT(UIGameplay)

using Enums::UISTATE;

namespace {

constexpr float PRAISE_SECONDS = 1.8f;
constexpr const char* PRAISES[] = {"Amazing_Jump", "Perfect_Jump", "Fantastic_Jump",
                                   "Marvelous_Jump"};

// The cue's look per grade: a good tap is big, bright and rises, a miss small, dark and sinks
// (shape and brightness carry the meaning as well as the colour).
struct CueLook {
    const char* text;
    float fontSize;
    engine::Color color;
    float rise;  // canvas units over the cue's time
};
// One row per TapGrade, in the enum's order, because ShowCue uses the grade as the index. A new
// grade needs its row at the same place.
const CueLook CUE_LOOKS[] = {
    {"MISS", 52.0f, engine::Color::FromBytes(232, 51, 42), -50.0f},
    {"FAIR", 60.0f, engine::Color::FromBytes(255, 255, 255), 20.0f},
    {"GOOD!", 84.0f, engine::Color::FromBytes(255, 210, 31), 90.0f},
};

// Null while there is no world or its first player slot is empty; callers have to check.
MoveTap* PlayingSwimmer() {
    const ResourceManager* world = ResourceManager::Instance();
    return world ? world->playerMove[0].Get() : nullptr;
}

void ShowBar(const engine::Ref<engine::Slider>& bar, float maximum) {
    if (!bar) return;
    bar->maxValue = maximum;
    // Set without notifying, so that the bar's listeners do not take the reset for a change made
    // by the player.
    bar->SetValueWithoutNotify(0.0f);
    bar->gameObject->SetActive(true);
}

void SetBar(const engine::Ref<engine::Slider>& bar, const engine::Ref<engine::GameObject>& racer,
            const engine::Vec3& startLine) {
    // Straight-line distance in all three axes, so sideways and vertical offset count a little
    // too. A racer that is not there leaves its bar as it was.
    if (bar && racer)
        bar->SetValueWithoutNotify(glm::distance(racer->transform.Position(), startLine));
}

}  // namespace

void UIGameplay::Reflect(engine::TypeBuilder<UIGameplay>& t) {
    t.Field("anim", &UIGameplay::anim)
        .Field("currentStageText", &UIGameplay::currentStageText)
        .Field("progressBar", &UIGameplay::progressBar)
        .Field("progressBarEnemy", &UIGameplay::progressBarEnemy)
        .Field("pause", &UIGameplay::pause)
        .Field("comboText", &UIGameplay::comboText)
        .Field("tapCue", &UIGameplay::tapCue);
}

// Each threshold belongs to the better grade: exactly GRADE_FAIR is FAIR and exactly GRADE_GOOD is
// GOOD.
UIGameplay::TapGrade UIGameplay::GradeOf(float grade) {
    if (grade < MoveTap::GRADE_FAIR) return TapGrade::MISS;
    if (grade < MoveTap::GRADE_GOOD) return TapGrade::FAIR;
    return TapGrade::GOOD;
}

void UIGameplay::Awake() {
    if (!anim) anim = gameObject->GetComponent<engine::Animator>();
    if (pause) pause->onClick.AddListener([this] { Pause(); });
}

void UIGameplay::EnableUIGameplay() {
    const GameManager* session = GameManager::Instance();
    const ResourceManager* world = ResourceManager::Instance();
    const int stage = race_format::CurrentStageNumber();
    if (session && world) {
        const Enums::ZONE zone = session->CurrentZone();
        const Enums::DIFFICULTY diff = session->currentDiff;
        const int variant = world->currentVariant;
        const float soloRange = world->EnvironmentRange(zone, diff, variant);
        ShowBar(progressBar, soloRange);
        // All rival bars are hidden first, so a solo stage shows none and a duel does not keep the
        // bars of an earlier six-swimmer stage.
        for (const engine::Ref<engine::Slider>& bar : progressBarEnemy)
            if (bar) bar->gameObject->SetActive(false);
        if (race_format::IsSixSwimmerStage(stage)) {
            // Six-swimmer courses have their own length, looked up without a zone; it replaces the
            // solo range the player's bar was just given.
            const float sixRange = world->EnvironmentRange(diff, variant);
            ShowBar(progressBar, sixRange);
            for (const engine::Ref<engine::Slider>& bar : progressBarEnemy) ShowBar(bar, sixRange);
        } else if (race_format::IsDuelStage(stage)) {
            ShowBar(progressBarEnemy[0], soloRange);
        }
    }
    if (currentStageText) currentStageText->text = "Level " + std::to_string(stage);

    // A revive or a new run starts with no cue from before.
    const MoveTap* swimmer = PlayingSwimmer();
    // Taking over the current counts keeps UpdateTapFeedback from cueing taps made before this
    // moment.
    seenTaps_ = swimmer ? swimmer->gradedTaps() : 0;
    lastCombo_ = swimmer ? swimmer->combo() : 0;
    // The old cue's move is stopped before the cue is hidden, so it does not go on under the new
    // run.
    cueTween_.Kill();
    if (tapCue) tapCue->gameObject->SetActive(false);
    if (comboText) comboText->gameObject->SetActive(lastCombo_ >= COMBO_SHOWN_FROM);
}

void UIGameplay::Pause() {
    if (!screen_feedback::CanPress()) return;
    screen_feedback::Vibrate();
    screen_feedback::Click();
    // Instance() needs no check of its own, as CanPress is false without a screen manager.
    UIManager::Instance()->UIState(UISTATE::PAUSE, 0.0f);
}

void UIGameplay::JumpingText() {
    ParticleManager* effects = ParticleManager::Instance();
    if (!effects) return;
    const int pick = engine::Platform().random.Range(1, 5);
    // PRAISES has four entries and is read at pick - 1, so pick has to stay within 1 to 4; a
    // change to the table needs the range changed with it.
    effects->InstantiateVfx(PRAISES[pick - 1], gameObject, PRAISE_SECONDS);
}

void UIGameplay::Update() {
    const GameManager* session = GameManager::Instance();
    if (!session || !session->isGameStarted) return;
    UpdateProgress();
    UpdateTapFeedback();
}

// Relies on Update having checked the session, which is used here unchecked.
void UIGameplay::UpdateProgress() {
    const GameManager* session = GameManager::Instance();
    const ResourceManager* world = ResourceManager::Instance();
    if (!world) return;
    const int stage = race_format::CurrentStageNumber();
    const int variant = world->currentVariant;
    if (race_format::IsSixSwimmerStage(stage)) {
        // The start line is looked up by the same keys as the course length in EnableUIGameplay;
        // the two must match for a bar to fill over the course.
        const engine::Vec3 line = world->EnvironmentStartLine(session->currentDiff, variant);
        SetBar(progressBar, world->player[0], line);
        for (size_t i = 0; i < progressBarEnemy.size(); ++i)
            SetBar(progressBarEnemy[i], world->enemy[i], line);
        return;
    }
    const engine::Vec3 line =
        world->EnvironmentStartLine(session->CurrentZone(), session->currentDiff, variant);
    SetBar(progressBar, world->player[0], line);
    // The duel's rival is held in _enemy, apart from the enemy array of the six-swimmer race.
    if (race_format::IsDuelStage(stage)) SetBar(progressBarEnemy[0], world->_enemy, line);
}

void UIGameplay::UpdateTapFeedback() {
    const MoveTap* swimmer = PlayingSwimmer();
    if (!swimmer) return;
    // Compares for any difference, so a counter that starts again is noticed too. Several taps
    // between two frames give one cue, with the last one's grade.
    if (swimmer->gradedTaps() != seenTaps_) {
        seenTaps_ = swimmer->gradedTaps();
        ShowCue(GradeOf(swimmer->lastTapGrade()));
    }
    const int combo = swimmer->combo();
    if (combo == lastCombo_ || !comboText) return;
    comboText->text = "COMBO " + std::to_string(combo);
    comboText->gameObject->SetActive(combo >= COMBO_SHOWN_FROM);
    // Only a rise is punched. Going from 1 to 2 shows the text and punches it, 2 to 3 punches it
    // again, and 3 to 0 just hides it.
    if (combo > lastCombo_ && combo >= COMBO_SHOWN_FROM) {
        // A quick tap can come while the last punch is still running; starting from 1 keeps the
        // scale from building up.
        comboText->gameObject->transform.SetLocalScale(engine::Vec3(1.0f));
        engine::tween::PunchScale(comboText->gameObject, engine::Vec3(0.25f), 0.25f, 6, 0.5f);
    }
    lastCombo_ = combo;
}

void UIGameplay::ShowCue(TapGrade grade) {
    if (!tapCue) return;
    const CueLook& look = CUE_LOOKS[static_cast<int>(grade)];
    tapCue->text = look.text;
    tapCue->fontSize = look.fontSize;
    tapCue->color = look.color;
    engine::GameObject* cue = tapCue->gameObject;
    cue->SetActive(true);
    // A cue still moving from the previous tap is stopped before the position is reset, otherwise
    // two moves would write the same position.
    cueTween_.Kill();
    cue->transform.SetLocalPosition(engine::Vec3(0.0f));
    // The callback holds a reference it can test, as the cue's object may be gone when the move
    // ends.
    engine::Ref<engine::GameObject> shown = cue;
    cueTween_ = engine::tween::LocalMove(cue, engine::Vec3(0.0f, look.rise, 0.0f), CUE_SECONDS)
                    .OnComplete([shown] {
                        if (shown) shown->SetActive(false);
                    });
}
