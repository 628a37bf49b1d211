// A rival swimmer's controller: the entry jump, then strokes on a fixed beat whose lengths grow
// through a countdown set by the stage number and the rival's difficulty class.
#pragma once

#include <array>

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "game/core/enums.h"

class EnemyMovement : public engine::Component {
    TL_COMPONENT(EnemyMovement)
public:
    static constexpr float STROKE_REACH = 3.0f;  // a plain stroke; combo strokes are longer
    static constexpr float STROKE_SECONDS = 1.0f;
    static constexpr float MIN_STROKE_GROWTH = 0.1f;  // per combo step, drawn for each stroke
    static constexpr float MAX_STROKE_GROWTH = 0.2f;
    static constexpr int MAX_COMBO = 5;
    // The race waits `delay` plus this from the start of the entry jump (which lasts 1.85 s)
    // to its first stroke.
    static constexpr float ENTRY_WAIT = 1.75f;

    // Taken from the rival's own object when it is created.
    engine::Ref<engine::Animator> anim;
    // The next stroke is the right arm's. Never reset: the arms alternate across races.
    bool isRight = false;
    // Slot 0 is the splash hand while isRight is set, slot 1 while it is clear. Strokes flip
    // isRight as they start, so slot 1 is the hand of a right-arm stroke.
    std::array<engine::Ref<engine::GameObject>, 2> boneHand;
    // The stroke countdown: combo strokes while above 0, then a plain stroke restarts it.
    int difficulty = 0;
    float delay = 1.0f;  // seconds from one stroke to the next; set by the template
    Enums::ENEMY_DIFF difficulty_state = Enums::ENEMY_DIFF::DEFAULT;

    // Restarts the race from its entry jump (from the strokes when the session is reviving),
    // if the rival is shown; any running race is stopped either way.
    void StartMove();
    // Freezes the rival where it is, in the idle pose. The race routine runs on until its next
    // beat, where it ends unless the session is still started.
    void StopEnemy();

    // The countdown a race starts with: the stage's remainder by 5, raised by the class.
    static int StartDifficulty(Enums::ENEMY_DIFF state, int stage, int current);

    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<EnemyMovement>& t);

private:
    engine::Routine Movement();
    // The entry jump: a hop forward off the start and a dip into the water.
    void PlayerStart();
    void SwimAction();
    void SwimIdle();
    // False when there is no controller to play the stroke with.
    bool Stroke(int& combo);
    // The idle bob; nothing in the game starts it, an animation may by name.
    void Float();
    void Sink();
    void IntoPoolSplash();
    void SwimmingSplash();

    bool HasController() const { return anim && anim->Controller(); }
    void WarnIfIncomplete();
    static bool GameStarted();
    static int CurrentStage();

    bool warned_ = false;
};
