// The effect queue and the spawn routine behind ParticleManager's requests.
#include "game/world/particle_manager.h"

#include <utility>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/world.h"
#include "game/core/constants.h"
#include "game/core/qe_log.h"
#include "game/world/resource_manager.h"

TL_REGISTER_COMPONENT(ParticleManager)

void ParticleManager::InstantiateVfx(const std::string& id, engine::Vec3 vec, float lifeTime) {
    // Effects gather under the world's particle parent; without one they sit at the root.
    engine::GameObject* parent = nullptr;
    if (ResourceManager* world = ResourceManager::Instance()) parent = world->particleParent.Get();
    effectQueue.Push({id,
                      {true, ApplyZRule(vec), engine::Quat(1, 0, 0, 0)},
                      parent,
                      parent != nullptr,
                      lifeTime});
}

void ParticleManager::InstantiateVfx(const std::string& id, engine::Vec3 vec, engine::Quat rot,
                                     engine::GameObject* parent, float lifeTime) {
    effectQueue.Push({id, {true, ApplyZRule(vec), rot}, parent, parent != nullptr, lifeTime});
}

void ParticleManager::InstantiateVfx(const std::string& id, engine::GameObject* parent,
                                     float lifeTime) {
    effectQueue.Push({id, {}, parent, parent != nullptr, lifeTime});
}

void ParticleManager::Start() { gameObject->SetName("ParticleManager"); }

void ParticleManager::Update() {
    if (effectQueue.empty()) return;
    Request next = effectQueue.Pop();
    StartRoutine(
        Spawn(std::move(next.id), next.placement, next.parent, next.hasParent, next.lifeTime));
}

// Started requests stay in place until the queue runs dry, then the vector is emptied whole:
// its storage is kept, and the ids are short enough to live inside their strings.
void ParticleManager::EffectQueue::Push(Request request) { items_.push_back(std::move(request)); }

ParticleManager::Request ParticleManager::EffectQueue::Pop() {
    Request oldest = std::move(items_[next_++]);
    if (next_ == items_.size()) {
        items_.clear();
        next_ = 0;
    }
    return oldest;
}

engine::Vec3 ParticleManager::ApplyZRule(engine::Vec3 vec) const {
    if (!enable3DParticle) vec.z = 0.0f;
    return vec;
}

engine::Routine ParticleManager::Spawn(std::string id, Placement placement,
                                       engine::Ref<engine::GameObject> parent, bool hasParent,
                                       float lifeTime) {
    const std::string path = std::string(Const::PARTICLE_PATH) + id;
    // Loaded at each spawn, not at the request: the asset cache keeps repeats cheap.
    const auto source = engine::Assets().Load<engine::Template>(path);
    if (!source) {
        QeLog::W("This Path: " + path + " may not be found, therefore return null");
        co_return;
    }
    if (hasParent && !parent) co_return;
    engine::GameObject* made = engine::Instantiate(*source, parent ? &parent->transform : nullptr);
    if (!made) co_return;
    if (placement.atPosition) {
        made->transform.SetPosition(placement.position);
        made->transform.SetRotation(placement.rotation);
    }
    const engine::Ref<engine::GameObject> effect = made;
    co_await engine::NextPhysicsStep();
    engine::CurrentScene().Destroy(effect.Get(), lifeTime);
}
