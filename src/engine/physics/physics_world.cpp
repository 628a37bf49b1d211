#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/scratch_list.h"
#include "engine/physics/shape_cast.h"
#include "engine/physics/shape_overlap.h"
#include "engine/physics/shape_sweep.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

PhysicsWorld::PhysicsWorld() {
    // Room for the pairs of a busy course from the start: a step that meets more overlaps than
    // any before would otherwise grow these lists (touching_ and current_ trade buffers).
    constexpr size_t PAIRS = 64;
    touching_.reserve(PAIRS);
    current_.reserve(PAIRS);
    began_.reserve(PAIRS);
    delivering_.reserve(PAIRS);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever outlives this world must not call back into it.
    for (auto& entry : colliders_)
        if (Collider* c = entry.collider.Get()) c->registeredWith_ = nullptr;
    for (auto& ref : bodies_)
        if (Rigidbody* b = ref.Get()) b->registeredWith_ = nullptr;
}

// --- Registration ---------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.registeredWith_) collider.registeredWith_->Unregister(collider);
    collider.registeredWith_ = this;
    // A fresh serial on every registration: a collider re-enabled while overlapping makes
    // new pairs, so it is entered again.
    collider.serial_ = nextSerial_++;
    colliders_.push_back({&collider, collider.serial_});
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.registeredWith_ != this) return;
    collider.registeredWith_ = nullptr;
    auto it =
        std::lower_bound(colliders_.begin(), colliders_.end(), collider.serial_,
                         [](const ColliderEntry& e, uint32_t serial) { return e.serial < serial; });
    if (it != colliders_.end() && it->serial == collider.serial_) colliders_.erase(it);
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.registeredWith_) body.registeredWith_->Unregister(body);
    body.registeredWith_ = this;
    bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.registeredWith_ != this) return;
    body.registeredWith_ = nullptr;
    const ObjectId id = body.Id();
    std::erase_if(bodies_, [id](const Ref<Rigidbody>& r) { return r.Id() == id; });
}

// --- The step -------------------------------------------------------------------------------

void PhysicsWorld::Step(Scene&) {
    IntegrateBodies();
    FindContacts();
    if (began_.empty()) return;
    // Hooks may move, disable, create or destroy anything, so they run only once every pair
    // is known, against handles.
    std::vector<Contact> began = std::move(delivering_);
    began.swap(began_);
    began_.clear();
    for (const Contact& contact : began) Deliver(contact);
    began.clear();
    delivering_ = std::move(began);  // kept for its storage
}

void PhysicsWorld::IntegrateBodies() {
    const float dt = static_cast<float>(Time::FIXED_STEP);
    for (const Ref<Rigidbody>& ref : bodies_) {
        Rigidbody* body = ref.Get();
        if (!body || body->isKinematic || !body->IsActiveAndEnabled()) continue;
        if (body->useGravity) body->velocity += gravity * dt;
        Transform& t = *body->transform;
        if (body->velocity != Vec3(0.0f)) t.SetPosition(t.Position() + body->velocity * dt);
        const float spin = glm::length(body->angularVelocity);
        if (spin > 0.0f) {
            const Quat turn = glm::angleAxis(spin * dt, body->angularVelocity / spin);
            t.SetRotation(glm::normalize(turn * t.Rotation()));
        }
    }
}

void PhysicsWorld::PlaceProxies() {
    proxies_.clear();
    for (ColliderEntry& entry : colliders_) {
        Collider* c = entry.collider.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Proxy& p = proxies_.emplace_back();
        p.collider = c;
        p.serial = entry.serial;
        p.body = c->AttachedRigidbody();
        p.isTrigger = c->isTrigger;
        p.shape = c->ComputeWorldShape();
        const Vec3 centre = CentreOf(p.shape);
        p.motion =
            p.body && entry.placed && !p.body->teleported_ ? centre - entry.lastCentre : Vec3(0.0f);
        entry.lastCentre = centre;
        entry.placed = true;
        const Aabb now = BoundsOf(p.shape);
        p.bounds = {glm::min(now.min, now.min - p.motion), glm::max(now.max, now.max - p.motion)};
    }
    // Read by every collider of the body above; a hook of this step may teleport it again.
    for (const Ref<Rigidbody>& ref : bodies_)
        if (Rigidbody* body = ref.Get()) body->teleported_ = false;
}

void PhysicsWorld::FindContacts() {
    PlaceProxies();

    // Sweep and prune along the axis where the bounds spread most (a course is long on one).
    Vec3 mean(0.0f);
    Vec3 meanSq(0.0f);
    for (const Proxy& p : proxies_) {
        const Vec3 mid = 0.5f * (p.bounds.min + p.bounds.max);
        mean += mid;
        meanSq += mid * mid;
    }
    const float n = std::max<float>(1.0f, static_cast<float>(proxies_.size()));
    const Vec3 spread = meanSq / n - (mean / n) * (mean / n);
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0
                     : spread.y >= spread.z                       ? 1
                                                                  : 2;

    order_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i)
        order_.push_back({proxies_[i].bounds.min[axis], static_cast<int>(i)});
    std::sort(order_.begin(), order_.end(),
              [](const SweepEntry& a, const SweepEntry& b) { return a.start < b.start; });

    current_.clear();
    began_.clear();
    for (size_t i = 0; i < order_.size(); ++i) {
        const Proxy& a = proxies_[order_[i].proxy];
        const float end = a.bounds.max[axis];
        for (size_t j = i + 1; j < order_.size() && order_[j].start <= end; ++j) {
            const Proxy& b = proxies_[order_[j].proxy];
            if (!a.isTrigger && !b.isTrigger) continue;
            if (!a.body && !b.body) continue;
            if (a.body == b.body) continue;  // parts of one body never trigger each other
            // The bounds of the paths: for colliders at rest, their bounds now.
            if (!a.bounds.Overlaps(b.bounds)) continue;
            const PairKey key =
                a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
            const bool now = Overlaps(a.shape, b.shape);
            if (now) current_.push_back(key);
            // Still overlapping, or leaving: nothing began.
            if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
            const Vec3 motion = a.motion - b.motion;
            std::optional<float> along;
            if (motion == Vec3(0.0f))
                along = now ? std::optional<float>(0.0f) : std::nullopt;
            else
                along = FirstOverlapAlong(a.shape, motion, b.shape);
            if (!along && now) along = 1.0f;  // rounding in the sweep of two boxes, at the end
            if (along) began_.push_back({key, *along, nullptr, nullptr});
        }
    }
    std::sort(current_.begin(), current_.end());
    std::sort(began_.begin(), began_.end(), [](const Contact& x, const Contact& y) {
        return x.along != y.along ? x.along < y.along : x.key < y.key;
    });
    if (!began_.empty()) {
        // Proxies are in serial order already (colliders_ is), so look the sides up by serial.
        auto find = [&](uint32_t serial) -> Collider* {
            auto it = std::lower_bound(proxies_.begin(), proxies_.end(), serial,
                                       [](const Proxy& p, uint32_t s) { return p.serial < s; });
            return it->collider;
        };
        for (Contact& c : began_) {
            c.first = find(c.key.first);
            c.second = find(c.key.second);
        }
    }
    touching_.swap(current_);
}

void PhysicsWorld::Deliver(const Contact& contact) {
    // A side destroyed, disabled or deactivated by an earlier hook of this pass takes no part.
    const Collider* first = contact.first.Get();
    const Collider* second = contact.second.Get();
    if (!first || !second || !first->IsActiveAndEnabled() || !second->IsActiveAndEnabled()) return;
    Notify(*first, contact.second);
    if (Collider* again = contact.second.Get()) Notify(*again, contact.first);
}

void PhysicsWorld::Notify(const Collider& receiver, const Ref<Collider>& other) {
    // Handles, because each hook may destroy or disable its neighbours or the other side.
    ScratchList<Ref<Component>> targets(notifyScratch_);
    for (const auto& c : receiver.gameObject->Components()) targets.push_back(c.get());
    for (size_t i = 0; i < targets.size(); ++i) {
        Component* target = targets[i].Get();
        const Collider* otherCollider = other.Get();
        if (!otherCollider) return;
        if (target && target->IsActiveAndEnabled()) target->OnTriggerEnter(*otherCollider);
    }
}

// --- Casts ----------------------------------------------------------------------------------

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, RaycastHit& hit, bool includeTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f) || !(radius >= 0.0f)) return false;
    const Vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    for (const ColliderEntry& entry : colliders_) {
        const Collider* c = entry.collider.Get();
        if (!c || !c->IsActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
        const WorldShape shape = c->ComputeWorldShape();
        if (!RayReachesBounds(BoundsOf(shape), origin, radius, dir, best)) continue;
        const auto contact = SphereCastShape(shape, origin, radius, dir, best);
        if (!contact || (found && contact->distance >= best)) continue;
        found = true;
        best = contact->distance;
        hit.collider = entry.collider;
        hit.point = contact->point;
        hit.normal = contact->normal;
        hit.distance = contact->distance;
    }
    return found;
}

}  // namespace engine
