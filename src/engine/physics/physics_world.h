// Trigger volumes and moving bodies: body integration and contact-begin detection once per
// physics step, and ray / sphere casts against every collider.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/object.h"

namespace engine {

class Scene;

class PhysicsWorld {
public:
    static constexpr float GRAVITY = -9.81f;  // along y, world units per second squared

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step: moves non-kinematic bodies, then finds the collider pairs that began
    // to overlap since the last step and calls OnTriggerEnter on both objects' components.
    // A pair counts when at least one side is a trigger and at least one has an attached
    // Rigidbody, and the two do not share that Rigidbody. Pairs are delivered in
    // registration order, after all of them have been found.
    void Step(Scene& scene);

    // First collider a sphere of `radius` meets moving from `origin` along `direction` within
    // `maxDistance` (nearest by distance; on a tie, the earlier registered). Colliders the
    // sphere already overlaps at the origin are not hit.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, bool includeTriggers = true) const;
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 bool includeTriggers = true) const {
        return SphereCast(origin, 0.0f, direction, maxDistance, hit, includeTriggers);
    }

    // Colliders currently taking part (active and enabled).
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

    Vec3 gravity{0.0f, GRAVITY, 0.0f};

    // Called by Collider and Rigidbody as they become / stop being active and enabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    struct ColliderEntry {
        Ref<Collider> collider;
        uint32_t serial;
    };
    // A collider as placed for this step's detection.
    struct Proxy {
        Collider* collider;
        uint32_t serial;
        const Rigidbody* body;
        bool isTrigger;
        WorldShape shape;
        Aabb bounds;
    };
    // Ordered by registration: the earlier collider first.
    struct PairKey {
        uint32_t first;
        uint32_t second;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    struct Contact {
        PairKey key;
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void IntegrateBodies();
    void FindContacts();
    void Deliver(const Contact& contact);
    static void Notify(const Collider& receiver, const Ref<Collider>& other);

    std::vector<ColliderEntry> colliders_;  // ascending serial, so registration order
    std::vector<Ref<Rigidbody>> bodies_;    // registration order
    uint32_t nextSerial_ = 1;
    std::vector<PairKey> touching_;  // sorted; the pairs that overlapped at the last step

    // Scratch kept between steps so a step allocates nothing in the steady state.
    std::vector<Proxy> proxies_;
    struct SweepEntry {
        float start;
        int proxy;
    };
    std::vector<SweepEntry> order_;
    std::vector<PairKey> current_;
    std::vector<Contact> began_;
};

}  // namespace engine
