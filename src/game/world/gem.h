// A collectable gem on the course: it keeps to the player's lane, and when the player touches
// it during a race it flies to the swimmer, is counted into the saved total and pops away.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

class Gem : public engine::Component {
    TL_COMPONENT(Gem)
public:
    // Where a pickup flies to, from the swimmer, and how long it takes.
    static constexpr float FLIGHT_SECONDS = 0.1f;
    static constexpr float POP_SECONDS = 0.2f;

    // The gem's trigger; when the template leaves it unset, the box on the gem's own object.
    engine::Ref<engine::BoxCollider> box;
    // Local position when the gem started: where it returns after a pickup or a reset.
    engine::Vec3 firstPos{0.0f};
    // A pickup in this frame; cleared again every frame.
    bool alreadyCollected = false;

    // Stops the gem's motion, puts it back and pops it in again. Called by the stage content
    // each time the stage is shown.
    void ResetGem();
    // The pickup: a second one in the same frame only hides the gem.
    void GetDiamond();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(const engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Gem>& t);

private:
    engine::Routine Sparkle();

    // Taken since the gem was last shown or reset. Its flight ends at the swimmer's head and its
    // return puts it back where the swimmer may still be: touches those would count again.
    bool taken_ = false;
    // Runs on the game session's object, so it finishes when the gem is hidden or reset.
    static engine::Routine _GetDiamond(engine::Ref<Gem> gem, float secWait);
};
