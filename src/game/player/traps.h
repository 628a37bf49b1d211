// A trap volume of the stage content: when the swimmer enters it, it plays a scripted event
// with the object it moves (a thrown anchor, a diver, a chasing boat, a drifting buoy, a
// jumping or a chasing shark). Armed and reset with its stage.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "game/core/enums.h"

class Traps final : public engine::Component {
    TL_COMPONENT(Traps)
public:
    // World z of the two sides of the lanes the jumping shark leaps between: solo and duel
    // stages, and the wider six-swimmer stages.
    static constexpr float LEFT_JUMP_SHARK = -3.67f;
    static constexpr float LEFT_JUMP_SHARK_6PEOPLE = -6.57f;
    static constexpr float RIGHT_JUMP_SHARK = 3.67f;
    static constexpr float RIGHT_JUMP_SHARK_6PEOPLE = 6.57f;

    Enums::TRAPS trapType = Enums::TRAPS::JUMP;
    // SHARK: the shark waits on the left and jumps to the right; else the reverse.
    bool leftJumpingShark = false;
    // What the event moves.
    engine::Ref<engine::GameObject> movingObject;
    // Where the event's object starts and where it goes (world positions are read).
    engine::Ref<engine::GameObject> startPoint;
    engine::Ref<engine::GameObject> endPoint;
    // The landing marker of JUMP and the marker of FLOAT; may be unset.
    engine::Ref<engine::GameObject> indicator;
    // Trails on the moving object, cleared when the trap is armed; may be empty.
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    // The shark's controller; taken from movingObject when unset.
    engine::Ref<engine::Animator> anim;
    // Main travel time of the event, seconds.
    float duration = 5.0f;

    // Puts the event's object back where the event starts.
    void EnableTraps();
    // Stops the event's motion and shrinks the marker to nothing.
    void DisableTraps();

    void OnTriggerEnter(const engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Traps>& t);

private:
    void Jump();
    void Dive();
    void Chase();
    void Float();
    void Shark();
    void SharkChase();
    // The shark's two sides of the lanes for the race format on show.
    float SharkSideZ(bool left) const;
    void PlayShark(const char* state);
    void TakeAnimator();
    void ClearTrails();
    void Show(bool shown);
};
