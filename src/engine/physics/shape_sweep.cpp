#include "engine/physics/shape_sweep.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/physics/shape_overlap.h"

namespace engine {

namespace {

SphereShape Shifted(SphereShape s, const Vec3& by) {
    s.center += by;
    return s;
}
BoxShape Shifted(BoxShape b, const Vec3& by) {
    b.center += by;
    return b;
}
CapsuleShape Shifted(CapsuleShape c, const Vec3& by) {
    c.a += by;
    c.b += by;
    return c;
}

// Each probe cuts a search range to 0.62 of itself or less, so this many reach past float
// precision on any move.
constexpr int MAX_PROBES = 64;

// Positive while apart; moving the shape by d changes it by at most |d|.
float Clearance(const CoreGap& g) { return std::sqrt(g.distanceSq) - g.reach; }

// A point of [lo, hi] where the gap closes, found by a golden-section search for the least
// clearance; empty when the gap closes nowhere there. `length` is the move's: clearance changes
// by at most length * |dt|.
template <class GapAt>
std::optional<float> SomeTouch(const GapAt& gapAt, float lo, float hi, float length) {
    constexpr float INV_PHI = 0.618034f;
    if (!(lo <= hi)) return std::nullopt;
    float x1 = hi - INV_PHI * (hi - lo);
    float x2 = lo + INV_PHI * (hi - lo);
    CoreGap g1 = gapAt(x1);
    CoreGap g2 = gapAt(x2);
    for (int probe = 0; probe < MAX_PROBES; ++probe) {
        if (g1.Touching()) return x1;
        if (g2.Touching()) return x2;
        // Nowhere in [lo, hi], which holds the least clearance, can the gap close.
        const float reach = length * (hi - lo);
        if (std::min(Clearance(g1), Clearance(g2)) > reach || reach <= SWEEP_TOLERANCE) break;
        if (Clearance(g1) < Clearance(g2)) {
            hi = x2;
            x2 = x1;
            g2 = g1;
            x1 = hi - INV_PHI * (hi - lo);
            g1 = gapAt(x1);
        } else {
            lo = x1;
            x1 = x2;
            g1 = g2;
            x2 = lo + INV_PHI * (hi - lo);
            g2 = gapAt(x2);
        }
    }
    return std::nullopt;
}

// For pairs with a round side. Along a straight move the clearance is convex in t (the
// distance from a point on a line to a convex set, less a constant), so the touching part of
// the move is one interval, and it holds the least clearance. The touching test at every t is
// the one Overlaps makes.
template <class Moving, class Still>
std::optional<float> FirstTouch(const Moving& moving, const Vec3& motion, const Still& still) {
    // t - 1 is exactly 0 at the end, so the end test is Overlaps(moving, still) itself.
    auto gapAt = [&](float t) { return CoreGapOf(Shifted(moving, motion * (t - 1.0f)), still); };
    const float length = glm::length(motion);
    const CoreGap atStart = gapAt(0.0f);
    if (atStart.Touching()) return 0.0f;
    if (!(length > 0.0f)) return std::nullopt;  // then the end is the start

    // Everything before `apart` is known to be apart; `hit` touches.
    float apart = Clearance(atStart) / length;
    if (apart > 1.0f) return std::nullopt;
    const CoreGap atEnd = gapAt(1.0f);
    float hit = 1.0f;
    if (!atEnd.Touching()) {
        const auto touch = SomeTouch(gapAt, apart, 1.0f - Clearance(atEnd) / length, length);
        if (!touch) return std::nullopt;
        hit = *touch;
    }
    // Narrow down where the touching interval begins, in (apart, hit]. A point found apart
    // before `hit` lies before the interval, and so does all its clearance keeps out of reach.
    // Probes go alternately just past `apart`, where a face met head-on is touched at once,
    // and halfway, which bounds the count when the shapes close in at a grazing angle.
    bool justPast = true;
    for (int probe = 0; probe < MAX_PROBES && (hit - apart) * length > SWEEP_TOLERANCE; ++probe) {
        const float x = justPast ? apart + 0.5f * SWEEP_TOLERANCE / length : 0.5f * (apart + hit);
        justPast = !justPast;
        const CoreGap g = gapAt(x);
        if (g.Touching())
            hit = x;
        else
            apart = std::min(hit, x + Clearance(g) / length);
    }
    return hit;
}

}  // namespace

std::optional<float> FirstOverlapAlong(const WorldShape& moving, const Vec3& motion,
                                       const WorldShape& still) {
    return std::visit(
        [&](const auto& m, const auto& s) -> std::optional<float> {
            using M = std::decay_t<decltype(m)>;
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<M, BoxShape> && std::is_same_v<S, BoxShape>) {
                const auto span = BoxOverlapSpan(m, motion, s);
                if (!span) return std::nullopt;
                return span->first;
            } else {
                return FirstTouch(m, motion, s);
            }
        },
        moving, still);
}

}  // namespace engine
