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
    // Rigidbody, and the two do not share that Rigidbody.
    //
    // A collider with a Rigidbody is swept: it is taken to have moved in a straight line from
    // where its shape was at the last step to where it is now (keeping its present
    // orientation), so it enters whatever it passed through on the way, however fast it went.
    // A pair that overlapped at some point of that path and did not overlap at the last step
    // began in this one; it began again only after it stopped overlapping at a step's end.
    // Not swept, so found only where they are now: colliders without a Rigidbody (moving one
    // places it anew), and a body's colliders at their first step, at the first step after the
    // Rigidbody is enabled, and after Rigidbody::Teleport.
    //
    // Pairs are delivered after all of them have been found, in the order they began along
    // the step (a fast body meets the nearest first); those that began together, such as all
    // pairs of bodies at rest, in registration order.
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
        Vec3 lastCentre{0.0f};  // where the shape's centre was at the last step...
        bool placed = false;    // ...once it has taken part in one
    };
    // A collider as placed for this step's detection.
    struct Proxy {
        Collider* collider = nullptr;
        uint32_t serial = 0;
        const Rigidbody* body = nullptr;
        bool isTrigger = false;
        WorldShape shape;
        Vec3 motion{0.0f};  // since the last step; zero for a collider that is not swept
        Aabb bounds;        // of the path from the last step's place to this one
    };
    // Ordered by registration: the earlier collider first.
    struct PairKey {
        uint32_t first;
        uint32_t second;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    struct Contact {
        PairKey key;
        float along;  // fraction of the step at which the pair began to overlap
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void IntegrateBodies();
    void PlaceProxies();
    void FindContacts();
    void Deliver(const Contact& contact);
    void Notify(const Collider& receiver, const Ref<Collider>& other);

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
    std::vector<Contact> delivering_;            // the pairs whose hooks run now
    std::vector<Ref<Component>> notifyScratch_;  // Notify's targets, on a ScratchList
};

}  // namespace engine
