// Signed distances of the parts, their reading and the baked field.
#include "engine/sprite/vector_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/sprite/sprite_json.h"

namespace engine {

namespace {

using sprite_json::Fail;
using sprite_json::ReadNumber;
using sprite_json::ReadNumbers;
using Kind = VectorPart::Kind;

constexpr float FAR_AWAY = 1e9f;  // the distance to nothing: no part drawn yet

// Projects p onto the line through a and b, then clamps to the segment. For a = (0, 0), b = (10,
// 0) and p = (13, 4), h is 1.3 clamped to 1, so the distance is 5, measured to b. When a and b
// coincide, h is 0 and the result is the distance to that point, without a division by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float length2 = glm::dot(ba, ba);
    const float h = length2 > 0 ? std::clamp(glm::dot(pa, ba) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Unsigned distance to the nearest edge. A closed path also has the edge from the last point to
// the first, and needs at least one point; ReadPoints asks for three in a polygon.
float PathDistance(const std::vector<Vec2>& points, Vec2 p, bool closed) {
    float d = FAR_AWAY;
    for (size_t i = 1; i < points.size(); ++i)
        d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
    if (closed) d = std::min(d, SegmentDistance(p, points.back(), points.front()));
    return d;
}

// Even-odd: a point is inside when a ray to +x crosses the outline an odd number of times.
bool InsidePolygon(const std::vector<Vec2>& points, Vec2 p) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[j];
        const Vec2 b = points[i];
        // The first half picks edges that span p.y and also guards the division, since a
        // horizontal edge never passes it. A vertex exactly at p.y counts as below for both of its
        // edges, so it is not crossed twice by mistake.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Within the sweep the nearest point is on the circle, else it is the nearer end. A point lies
// within the sweep when its direction is at most half the sweep from the arc's middle.
float ArcDistance(const VectorPart& arc, Vec2 p) {
    const Vec2 q = p - arc.center;
    const float length = glm::length(q);
    // Compares cosines instead of angles: arcMiddle has length 1, so the dot product is length
    // times the cosine of the angle between them. For an arc from 0 to 90 degrees the limit is cos
    // 45, about 0.707; a point at 30 degrees is 15 off the middle, about 0.966, and lies within.
    // At the centre both sides are 0 and the distance is the radius.
    if (glm::dot(q, arc.arcMiddle) >= arc.halfSweepCos * length)
        return std::abs(length - arc.radius);
    return std::min(glm::length(p - arc.arcStart), glm::length(p - arc.arcEnd));
}

float RectDistance(const VectorPart& rect, Vec2 p) {
    const Vec2 half = (rect.max - rect.min) * 0.5f;
    // Folds p into one quadrant around the rect's middle and measures from a box shrunk by the
    // corner radius. For a rect from (0, 0) to (10, 6) with radius 1, p = (12, 3) gives d = (3,
    // -2).
    const Vec2 d = glm::abs(p - (rect.min + half)) - (half - rect.cornerRadius);
    // The length counts outside the shrunk box, the min term inside it; taking off the radius
    // grows the box back with round corners. The point above gives 3 + 0 - 1 = 2, and the rect's
    // middle gives 0 - 2 - 1 = -3.
    return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) -
           rect.cornerRadius;
}

float PartDistance(const VectorPart& part, Vec2 p) {
    // Lines and arcs have no inside, so their distance is unsigned until half the stroke is taken
    // off, which makes it negative within the band.
    const float halfStroke = part.stroke * 0.5f;
    switch (part.kind) {
        case Kind::LINE:
            return PathDistance(part.points, p, false) - halfStroke;
        case Kind::ARC:
            return ArcDistance(part, p) - halfStroke;
        default:
            break;
    }
    float d = 0.0f;
    if (part.kind == Kind::POLYGON) {
        d = PathDistance(part.points, p, true);
        // Distances are negative inside and positive outside, as for the circle and rect below.
        if (InsidePolygon(part.points, p)) d = -d;
    } else if (part.kind == Kind::CIRCLE) {
        d = glm::length(p - part.center) - part.radius;
    } else {
        d = RectDistance(part, p);
    }
    // A stroke turns the filled shape into a band centred on its outline. For a circle of radius
    // 10 and stroke 2, the centre has d = -10 and becomes 10 - 1 = 9, outside, while a point 9.5
    // out becomes 0.5 - 1 = -0.5, inside. Without a stroke the shape is filled.
    return part.stroke > 0 ? std::abs(d) - halfStroke : d;
}

// ---- reading ---------------------------------------------------------------------------------

struct KindName {
    std::string_view name;
    Kind kind;
};
// The entries must stand in the order of Kind's values, because ReadGeometry uses the kind as an
// index into this table.
constexpr std::array<KindName, 5> KINDS = {{{"polygon", Kind::POLYGON},
                                            {"line", Kind::LINE},
                                            {"arc", Kind::ARC},
                                            {"circle", Kind::CIRCLE},
                                            {"rect", Kind::RECT}}};
// Accepted on a part by name only; whether an option suits the part's geometry is checked where it
// is read.
constexpr std::array<std::string_view, 5> OPTIONS = {"stroke", "cut", "from", "to", "cornerRadius"};

bool ReadPoints(const nlohmann::json& j, const std::string& path, size_t fewest,
                std::vector<Vec2>& out, std::string& error) {
    if (!j.is_array() || j.size() < fewest)
        return Fail(error, path,
                    "expected a list of " + std::to_string(fewest) + " points or more");
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        if (!j[i].is_array() || j[i].size() != 2)
            return Fail(error, at, "expected a list of 2 numbers");
        Vec2 p;
        // Uses the reader without a lower limit, so coordinates may be negative.
        if (!ReadNumber(j[i][0], at + "/0", p.x, error) ||
            !ReadNumber(j[i][1], at + "/1", p.y, error))
            return false;
        out.push_back(p);
    }
    return true;
}

// [x, y, radius], the radius positive.
bool ReadCircle(const nlohmann::json& j, const std::string& path, VectorPart& part,
                std::string& error) {
    if (!j.is_array() || j.size() != 3) return Fail(error, path, "expected a list of 3 numbers");
    // Stops at the first failure, so the error names the first bad number.
    return ReadNumber(j[0], path + "/0", part.center.x, error) &&
           ReadNumber(j[1], path + "/1", part.center.y, error) &&
           ReadNumber(j[2], path + "/2", 0.0f, true, part.radius, error);
}

bool ReadGeometry(const nlohmann::json& doc, const std::string& path, VectorPart& part,
                  std::string& error) {
    const std::string at = path + "/" + std::string(KINDS[static_cast<size_t>(part.kind)].name);
    // at() throws on an absent key; ReadPart has already met this one, since it is what set the
    // kind.
    const nlohmann::json& j = doc.at(std::string(KINDS[static_cast<size_t>(part.kind)].name));
    switch (part.kind) {
        case Kind::POLYGON:
            return ReadPoints(j, at, 3, part.points, error);
        case Kind::LINE:
            return ReadPoints(j, at, 2, part.points, error);
        case Kind::ARC:
        case Kind::CIRCLE:
            return ReadCircle(j, at, part, error);
        case Kind::RECT: {
            if (!j.is_array() || j.size() != 4)
                return Fail(error, at, "expected a list of 4 numbers");
            float c[4];
            for (int i = 0; i < 4; ++i)
                if (!ReadNumber(j[i], at + "/" + std::to_string(i), c[i], error)) return false;
            part.min = {c[0], c[1]};
            part.max = {c[2], c[3]};
            // Both sides must be above zero, so a flat or flipped rect is refused and RectDistance
            // gets a positive half size.
            if (c[2] <= c[0] || c[3] <= c[1])
                return Fail(error, at, "expected the lower-left corner, then the upper-right");
            return true;
        }
    }
    return false;
}

// Runs after ReadGeometry, because the arc's ends are computed from its centre and radius.
bool ReadArcAngles(const nlohmann::json& doc, const std::string& path, VectorPart& part,
                   std::string& error) {
    const bool hasFrom = doc.contains("from");
    const bool hasTo = doc.contains("to");
    if (part.kind != Kind::ARC) {
        if (hasFrom || hasTo)
            return Fail(error, path + (hasFrom ? "/from" : "/to"), "only an arc has angles");
        return true;
    }
    if (!hasFrom || !hasTo) return Fail(error, path, "an arc needs \"from\" and \"to\"");
    float from = 0.0f;
    float to = 0.0f;
    if (!ReadNumber(doc["from"], path + "/from", from, error) ||
        !ReadNumber(doc["to"], path + "/to", to, error))
        return false;
    // The sweep is above 0 and at most 360 degrees. An arc across the +x axis is written past 360,
    // as from 270 to 450, since 270 to 90 is refused.
    if (to <= from || to - from > 360.0f)
        return Fail(error, path + "/to", "expected above \"from\" by at most 360");
    part.from = from * DEG_TO_RAD;
    part.sweep = (to - from) * DEG_TO_RAD;
    const auto at = [&](float angle) { return Vec2(std::cos(angle), std::sin(angle)); };
    // Computed once here so that ArcDistance needs no trigonometry per sample. Angles run from +x
    // towards +y.
    part.arcStart = part.center + part.radius * at(part.from);
    part.arcEnd = part.center + part.radius * at(part.from + part.sweep);
    part.arcMiddle = at(part.from + part.sweep * 0.5f);
    // Falls from near 1 for a tiny sweep to -1 for a full circle, where each direction counts as
    // within the sweep.
    part.halfSweepCos = std::cos(part.sweep * 0.5f);
    return true;
}

bool ReadPart(const nlohmann::json& doc, const std::string& path, VectorPart& part,
              std::string& error) {
    if (!doc.is_object()) return Fail(error, path, "expected a JSON object");
    int geometries = 0;
    for (const auto& [key, value] : doc.items()) {
        const auto kind = std::find_if(KINDS.begin(), KINDS.end(),
                                       [&](const KindName& k) { return k.name == key; });
        if (kind != KINDS.end()) {
            // With two geometries the later key would win, but the count below refuses the part
            // before the kind is used.
            part.kind = kind->kind;
            ++geometries;
        } else if (std::find(OPTIONS.begin(), OPTIONS.end(), key) == OPTIONS.end()) {
            return Fail(error, path + "/" + key, "unknown member of a part");
        }
    }
    if (geometries != 1)
        return Fail(error, path,
                    "expected one of \"polygon\", \"line\", \"arc\", \"circle\" or \"rect\"");
    // The geometry comes first: the arc angles need the centre and radius, and the corner radius
    // check needs the rect's corners.
    if (!ReadGeometry(doc, path, part, error)) return false;
    if (!ReadArcAngles(doc, path, part, error)) return false;

    if (const auto stroke = doc.find("stroke"); stroke != doc.end()) {
        // Strictly positive, which leaves a stroke of 0 to mean a filled part.
        if (!ReadNumber(*stroke, path + "/stroke", 0.0f, true, part.stroke, error)) return false;
    } else if (part.kind == Kind::LINE || part.kind == Kind::ARC) {
        return Fail(error, path,
                    part.kind == Kind::LINE ? "a line needs a stroke" : "an arc needs a stroke");
    }
    if (const auto cut = doc.find("cut"); cut != doc.end()) {
        if (!cut->is_boolean()) return Fail(error, path + "/cut", "expected true or false");
        part.cut = cut->get<bool>();
    }
    if (const auto radius = doc.find("cornerRadius"); radius != doc.end()) {
        if (part.kind != Kind::RECT)
            return Fail(error, path + "/cornerRadius", "only a rect has a corner radius");
        if (!ReadNumber(*radius, path + "/cornerRadius", 0.0f, false, part.cornerRadius, error))
            return false;
        const Vec2 size = part.max - part.min;
        // A rect [0, 0, 10, 6] allows a radius up to 3.
        if (part.cornerRadius > std::min(size.x, size.y) * 0.5f)
            return Fail(error, path + "/cornerRadius", "more than half the shorter side");
    }
    return true;
}

}  // namespace

float VectorShape::SignedDistance(Vec2 p) const {
    float d = FAR_AWAY;
    for (const VectorPart& part : parts) {
        const float dp = PartDistance(part, p);
        // Parts apply in list order, so a cut removes only from the parts before it and a later
        // part can fill the hole again. With a circle of radius 10 and then a cut of radius 4 on
        // the same centre, the centre gives max(-10, 4) = 4, outside, and a point 7 out gives
        // max(-3, -3) = -3, inside. The sign is right, but the size can fall short of the true
        // distance where parts combine.
        d = part.cut ? std::max(d, -dp) : std::min(d, dp);
    }
    return d;
}

std::shared_ptr<const VectorShape> ParseVectorShape(const nlohmann::json& parts,
                                                    const std::string& path, std::string& error) {
    if (!parts.is_array() || parts.empty()) {
        Fail(error, path, "expected a list of one part or more");
        return nullptr;
    }
    auto shape = std::make_shared<VectorShape>();
    // Sized up front so ReadPart fills each part in place over its defaults; a failure drops the
    // whole shape.
    shape->parts.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ReadPart(parts[i], path + "/" + std::to_string(i), shape->parts[i], error))
            return nullptr;
    return shape;
}

std::vector<uint8_t> BakeDistanceField(const VectorShape& shape, Vec2 size, int width, int height,
                                       float spread) {
    // Negative sides become 0 before the cast, which would otherwise turn them into huge counts;
    // the field is then empty and the loops write nothing.
    std::vector<uint8_t> field(static_cast<size_t>(std::max(width, 0)) *
                               static_cast<size_t>(std::max(height, 0)));
    const Vec2 texel = size / Vec2(static_cast<float>(width), static_cast<float>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Samples at texel centres: 100 units over 50 texels makes a texel 2 wide, so column 0
            // is sampled at x = 1. The field covers shape coordinates from 0 to size, with row 0
            // at the lowest y.
            const Vec2 p =
                (Vec2(static_cast<float>(column), static_cast<float>(row)) + 0.5f) * texel;
            // Maps the outline to 0.5, a distance of spread inside to 1 and the same outside to 0,
            // so spread must be above zero. With spread 4, a distance of -2 gives 0.75, stored as
            // 191.
            const float value = 0.5f - shape.SignedDistance(p) / (2.0f * spread);
            field[static_cast<size_t>(row) * width + column] =
                static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }
    return field;
}

float FieldDistance(uint8_t texel, float spread) {
    // Undoes the bake's mapping and needs the same spread: 191 with spread 4 gives about -1.99.
    // Distances beyond the spread were clamped, so they come back as plus or minus spread.
    return (0.5f - static_cast<float>(texel) / 255.0f) * 2.0f * spread;
}

}  // namespace engine
