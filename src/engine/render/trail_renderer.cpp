// Trail point recording and expiry.
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

TL_REGISTER_COMPONENT(engine::TrailRenderer)

namespace engine {

void TrailRenderer::Awake() {
    // Room for a point a frame over a point's life at up to 60 frames a second, so the ribbon
    // does not grow its storage while it races.
    constexpr float MOST_FRAMES_PER_SECOND = 60.0f;
    constexpr float MOST_RESERVED = 256.0f;
    const float points = std::clamp(time * MOST_FRAMES_PER_SECOND, 0.0f, MOST_RESERVED);
    points_.reserve(static_cast<size_t>(points) + 2);
}

float TrailRenderer::FrameDelta() const { return gameObject->GetScene().Clock().deltaTime; }

float TrailRenderer::WidthAt(float age) const {
    const float t = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return startWidth + (endWidth - startWidth) * t;
}

Color TrailRenderer::ColorAt(float age) const {
    const float t = time > 0 ? std::clamp(age / time, 0.0f, 1.0f) : 1.0f;
    return Lerp(startColor, endColor, t);
}

void TrailRenderer::Advance(float deltaTime) {
    const float dt = std::max(0.0f, deltaTime);
    for (TrailPoint& p : points_) p.age += dt;
    // Oldest first, so the expired ones are a prefix.
    const auto firstLive = std::find_if(points_.begin(), points_.end(),
                                        [this](const TrailPoint& p) { return p.age < time; });
    points_.erase(points_.begin(), firstLive);
    if (!emitting) return;
    const Vec3 here = transform->Position();
    if (points_.empty() || glm::distance(points_.back().position, here) > minVertexDistance)
        points_.push_back({here, 0.0f});
}

}  // namespace engine
