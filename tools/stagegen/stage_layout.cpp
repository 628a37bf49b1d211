// Laying a stage out on its course: gem patterns to spots, trap rows to volumes, placements and
// the objects they move, and the checks against the course.
#include "stagegen/stage_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace stagegen {

namespace {

// How far beyond its volume each kind's hazard meets the lane when the row does not say.
double DefaultLead(TrapKind kind) {
    switch (kind) {
        case TrapKind::JUMP:
            return 10.0;
        case TrapKind::DIVE:
            return 8.0;
        case TrapKind::CHASE:
            return 12.0;
        case TrapKind::FLOAT:
            return 8.0;
        case TrapKind::SHARK:
            return 3.0;  // the trap sends its shark across 3 units beyond the volume
        case TrapKind::SHARK_CHASE:
            return 20.0;  // where the chase ends
    }
    return 0.0;
}

// The game shifts a stage along z so its lane 0 is the player's: these are the player's offsets.
double LaneOffset(Format format) {
    switch (format) {
        case Format::SOLO:
            return 0.0;
        case Format::DUEL:
            return 0.35;
        case Format::SIX_SWIMMER:
            return 2.9;
    }
    return 0.0;
}

// The sides of the lane a jumping shark waits on, in world z, as the trap puts it there.
double JumpingSharkWorldZ(Format format, bool left) {
    const double side = format == Format::SIX_SWIMMER ? 6.57 : 3.67;
    return left ? -side : side;
}

// Where chasing sharks start behind their volume, and how far they sit under water there.
constexpr double SHARK_CHASE_BEHIND = 8.0;
// The thrown anchor lands 0.35 further along +z than its end point on every stage from 1 on.
constexpr double ANCHOR_LANDING_SHIFT = 0.35;
// A gem arch spans this much of the course, in the time a jump stays high.
constexpr double ARC_WIDTH = 8.0;
constexpr int ARC_GEMS = 5;

std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Describe(const Place& place) { return Number(place.value) + (place.share ? "%" : ""); }

TrapLayout LayTrap(const TrapRow& row, int index, const StageCourse& course) {
    TrapLayout t;
    t.kind = row.kind;
    t.hazard = row.hazard;
    t.left = row.left;
    t.duration = row.duration;
    t.at = row.at.Units(course.length);
    t.meet = t.at + row.lead.value_or(DefaultLead(row.kind));
    const double x = -t.at;
    const double m = -t.meet;
    const bool six = course.format == Format::SIX_SWIMMER;
    t.volume = {x, heights::TRAP_VOLUME, 0.0};
    t.boxCenter = {0.0, 0.3, 0.0};
    // Long enough along the course that a fast stroke cannot step over it in one physics step;
    // the chasing shark's is short, so the swimmer stands near its middle when the trap asks
    // whether to show the chase (within 1.6 units).
    t.boxSize = {row.kind == TrapKind::SHARK_CHASE ? 1.0 : 2.0, 2.6, 3.0};
    switch (row.kind) {
        case TrapKind::JUMP: {
            // Thrown from alternate sides; lands on the lane, shown with its marker on contact.
            const double side = index % 2 == 0 ? -6.0 : 6.0;
            t.start = V3{m, 0.5, side};
            t.end = V3{m, heights::WATER_LINE, -ANCHOR_LANDING_SHIFT};
            t.objectAt = *t.start;
            t.objectActive = false;
            t.marker = Marker{{m, heights::WATER_LINE + 0.07, 0.0}, false, {0.0, 0.0, 0.0}};
            break;
        }
        case TrapKind::DIVE:
            // Head first along +z from the left, into the water beyond the lane.
            t.start = V3{m, 0.35, six ? -6.5 : -5.0};
            t.end = V3{m, -1.0, 2.6};
            t.objectAt = *t.start;
            break;
        case TrapKind::CHASE:
            // Surfaces on the left and crosses, bow first, to the right.
            t.start = V3{m, -1.75, -9.0};
            t.end = V3{m, 0.0, 9.0};
            t.objectAt = *t.start;
            t.objectActive = false;
            break;
        case TrapKind::FLOAT:
            // Drifts in from the right onto the lane and back; its marker grows where it stops.
            t.start = V3{m, heights::WATER_LINE, 4.0};
            t.end = V3{m, heights::WATER_LINE, 0.0};
            t.objectAt = *t.start;
            t.marker = Marker{{m, heights::WATER_LINE + 0.07, 0.0}, true, {0.0, 0.0, 0.0}};
            break;
        case TrapKind::SHARK:
            t.objectAt = {x - 3.0, -2.72,
                          JumpingSharkWorldZ(course.format, row.left) - LaneOffset(course.format)};
            t.objectRotation = {0.0, row.left ? 180.0 : 0.0, 0.0};
            break;
        case TrapKind::SHARK_CHASE:
            // Behind the swimmer on its lane, nose along -x, racing to the end of the chase.
            t.start = V3{x + SHARK_CHASE_BEHIND, -3.0, 0.0};
            t.end = V3{m, -0.4, 0.0};
            t.objectAt = *t.start;
            t.objectRotation = {0.0, 90.0, 0.0};
            break;
    }
    return t;
}

void LayGems(const GemRow& row, const StageCourse& course, std::vector<GemSpot>& out) {
    const double from = row.from.Units(course.length);
    if (row.pattern == GemPattern::ARC) {
        for (int i = 0; i < ARC_GEMS; ++i) {
            const double f = static_cast<double>(i) / (ARC_GEMS - 1);
            const double y = heights::ARC_LOW + (heights::ARC_HIGH - heights::ARC_LOW) *
                                                    std::sin(f * 3.14159265358979323846);
            out.push_back({row.pattern, {-(from - ARC_WIDTH / 2 + f * ARC_WIDTH), y, 0.0}});
        }
        return;
    }
    const double to = row.to.Units(course.length);
    const double every = row.every > 0.0 ? row.every : row.pattern == GemPattern::DEEP ? 3.0 : 4.0;
    const double y = row.pattern == GemPattern::DEEP ? heights::DEEP_GEM : heights::SURFACE_GEM;
    // A hair of slack, so a span that is a whole number of steps long ends on a gem.
    for (double d = from; d <= to + 1e-9; d += every) out.push_back({row.pattern, {-d, y, 0.0}});
}

}  // namespace

std::optional<StageLayout> LayOut(const StageRow& row, const courses::CourseTable& courses,
                                  std::string& error) {
    StageLayout layout;
    layout.course = CourseOf(row.stage, row.difficulty, courses);
    layout.difficulty = row.difficulty;
    const double length = layout.course.length;
    const std::string where =
        "line " + std::to_string(row.line) + ": stage " + std::to_string(row.stage) + ", ";
    const auto fail = [&](const std::string& what, const std::string& message) {
        error = where + what + ": " + message + " (the course is " + Number(length) + " long)";
        return std::nullopt;
    };

    for (size_t i = 0; i < row.traps.size(); ++i) {
        const TrapRow& r = row.traps[i];
        const std::string what = std::string(TrapWord(r.kind)) + " at " + Describe(r.at);
        TrapLayout t = LayTrap(r, static_cast<int>(i), layout.course);
        if (t.at < clearance::START)
            return fail(what, "a trap needs " + Number(clearance::START) +
                                  " units from the start, for the start jump");
        if (t.meet > length - clearance::FINISH)
            return fail(what, "its hazard meets the lane at " + Number(t.meet) + ", within " +
                                  Number(clearance::FINISH) + " of the finish");
        if (r.kind == TrapKind::SHARK && r.left && t.at < clearance::BOARD)
            return fail(what, "a left jumping shark within " + Number(clearance::BOARD) +
                                  " units of the start would jump through the stage board");
        for (const TrapLayout& other : layout.traps)
            if (std::abs(other.at - t.at) < clearance::TRAP_GAP)
                return fail(what, "its volume is closer than " + Number(clearance::TRAP_GAP) +
                                      " to the " + std::string(TrapWord(other.kind)) + " at " +
                                      Number(other.at));
        layout.traps.push_back(t);
    }
    for (const GemRow& r : row.gems) {
        const std::string what = "gems " + std::string(PatternWord(r.pattern)) + " at " +
                                 Describe(r.from) +
                                 (r.pattern == GemPattern::ARC ? "" : "-" + Describe(r.to));
        const size_t before = layout.gems.size();
        LayGems(r, layout.course, layout.gems);
        for (size_t g = before; g < layout.gems.size(); ++g) {
            const double d = -layout.gems[g].at.x;
            if (d < clearance::GEM_START || d > length - clearance::GEM_FINISH)
                return fail(what, "a gem at " + Number(d) + " lies outside the course");
        }
    }
    if (static_cast<int>(layout.gems.size()) > clearance::MAX_GEMS)
        return fail("gems", std::to_string(layout.gems.size()) + " gems, more than " +
                                std::to_string(clearance::MAX_GEMS));
    return layout;
}

CurveFigures Figures(const StageLayout& layout) {
    CurveFigures f;
    double tempo = 0.0;
    for (const TrapLayout& t : layout.traps) {
        if (t.hazard == Hazard::FIN) continue;
        ++f.events;
        tempo += 1.0 / t.duration;
    }
    if (f.events == 0) return f;
    f.density = f.events * 100.0 / layout.course.length;
    f.tempo = tempo / f.events;
    f.pressure = f.density * f.tempo;
    return f;
}

}  // namespace stagegen
