// Fire-and-forget visual effects by name: requests are queued, at most one spawn starts per
// frame, and each effect destroys itself after its lifetime.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"
#include "game/core/singleton_component.h"

class ParticleManager : public SingletonComponent<ParticleManager> {
    TL_COMPONENT(ParticleManager)
    struct Request;

public:
    // Spawns not started yet, oldest first. A request is kept as plain data and its spawn
    // routine made when it starts, so asking for an effect allocates nothing once warm.
    class EffectQueue {
    public:
        bool empty() const { return next_ == items_.size(); }
        size_t size() const { return items_.size() - next_; }

    private:
        friend class ParticleManager;
        void Push(Request request);
        Request Pop();
        std::vector<Request> items_;
        size_t next_ = 0;  // the oldest one not started
    };

    // When clear, the position forms put their effect at z = 0 (set by the scene's author).
    bool enable3DParticle = true;
    EffectQueue effectQueue;

    // Every form returns at once; the effect appears on a later frame (or this one, when the
    // manager's Update has not run yet this frame). `lifeTime` counts game seconds from the
    // physics step after the effect appears.
    //
    // At a world position, with no rotation, at the scene root.
    void InstantiateVfx(const std::string& id, engine::Vec3 vec, float lifeTime);
    // At a world position and rotation under `parent` (null: the scene root).
    void InstantiateVfx(const std::string& id, engine::Vec3 vec, engine::Quat rot,
                        engine::GameObject* parent, float lifeTime);
    // Under `parent` with the template's own local placement; z is left as authored.
    void InstantiateVfx(const std::string& id, engine::GameObject* parent, float lifeTime);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ParticleManager>& t) {
        t.Field("enable3DParticle", &ParticleManager::enable3DParticle);
    }

private:
    struct Placement {
        bool atPosition = false;  // else the template's local placement under the parent
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1, 0, 0, 0};
    };
    struct Request {
        std::string id;
        Placement placement;
        engine::Ref<engine::GameObject> parent;
        bool hasParent = false;
        float lifeTime = 0.0f;
    };
    // A parent given but destroyed before the spawn gets no effect rather than one at the root.
    static engine::Routine Spawn(std::string id, Placement placement,
                                 engine::Ref<engine::GameObject> parent, bool hasParent,
                                 float lifeTime);
    engine::Vec3 ApplyZRule(engine::Vec3 vec) const;
};
