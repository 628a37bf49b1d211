// Placing the object half-way between its two points.
#include "game/world/mid_point.h"

TL_REGISTER_COMPONENT(MidPoint)

void MidPoint::LateUpdate() {
    // A missing point leaves the object where it is rather than guessing a half-way.
    if (!pointA || !pointB) return;
    const float z = (pointA->transform.Position().z + pointB->transform.Position().z) * 0.5f;
    transform->SetPosition({0.0f, 0.0f, z});
}
