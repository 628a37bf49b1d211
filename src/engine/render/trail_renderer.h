// A ribbon behind a moving object (swimmer wakes): the recent world positions of its object,
// each with its age, for a renderer to draw as a strip narrowing from head to tail.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material_slot.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

struct TrailPoint {
    Vec3 position{0.0f};  // world
    float age = 0.0f;     // game seconds since it was recorded
};

class TrailRenderer : public Component {
    TL_COMPONENT(TrailRenderer)
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor;
    Color endColor = {1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    MaterialSlot material;

    static void Reflect(TypeBuilder<TrailRenderer>& t) {
        t.Field("time", &TrailRenderer::time)
            .Field("startWidth", &TrailRenderer::startWidth)
            .Field("endWidth", &TrailRenderer::endWidth)
            .Field("startColor", &TrailRenderer::startColor)
            .Field("endColor", &TrailRenderer::endColor)
            .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .Field("emitting", &TrailRenderer::emitting)
            .Field("material", &TrailRenderer::material)
            .Method("Clear", &TrailRenderer::Clear);
    }

    // Oldest first; the ribbon runs on from the newest point to the object's current position.
    std::span<const TrailPoint> Points() const { return points_; }
    // Forgets every point (after a teleport, so no streak crosses the course).
    void Clear() { points_.clear(); }

    float WidthAt(float age) const;
    Color ColorAt(float age) const;

    // Ages the points by `deltaTime`, drops those older than `time`, and records the current
    // position when emitting and moved more than minVertexDistance from the newest point.
    // LateUpdate calls it with the frame's game delta.
    void Advance(float deltaTime);

    void Awake() override;
    void LateUpdate() override { Advance(FrameDelta()); }

private:
    float FrameDelta() const;
    std::vector<TrailPoint> points_;
};

}  // namespace engine
