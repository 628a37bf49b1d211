// Writing the object tree as template JSON.
#include "envgen/scene_node.h"

#include <cmath>

namespace envgen {

// Values snap to a multiple of `step`, then to six decimals, because multiplying back by the step
// can leave a tail of stray digits: 1.2346 becomes 1235 steps of 0.001 and comes out as 1.235. A
// `step` of zero would divide by zero, and detail finer than 0.000001 is lost in the second
// rounding.
double Round(double v, double step) {
    const double r = std::round(v / step) * step;
    // Back to the nearest short decimal, and no negative zero.
    const double tidy = std::round(r * 1e6) / 1e6;
    return tidy == 0.0 ? 0.0 : tidy;
}

namespace {

Json Vec(V3 v, double step = 0.001) {
    return Json::array({Round(v.x, step), Round(v.y, step), Round(v.z, step)});
}

// Compares after rounding, so an offset of 0.0004, which would be written as 0, counts as none and
// its field is left out.
bool IsZero(V3 v) { return Round(v.x) == 0.0 && Round(v.y) == 0.0 && Round(v.z) == 0.0; }

// Kind and size are written for each part; the other fields appear only when they differ from zero
// or empty, so zero `segments` leaves that choice to whatever reads the file.
Json ShapeJson(const Shape& s) {
    Json j;
    j["shape"] = s.kind;
    j["size"] = Vec(s.size);
    if (s.segments) j["segments"] = s.segments;
    if (s.rings) j["rings"] = s.rings;
    if (!IsZero(s.position)) j["position"] = Vec(s.position);
    if (!IsZero(s.rotation)) j["rotation"] = Vec(s.rotation, 0.01);
    if (!s.color.empty()) j["color"] = s.color;
    return j;
}

// Calls itself for the children in their stored order; only the outermost object carries "kind".
Json NodeJson(const Node& n, bool root) {
    Json j;
    if (root) j["kind"] = "template";
    j["name"] = n.name;
    if (!n.tag.empty()) j["tag"] = n.tag;
    if (!n.active) j["active"] = false;
    if (!IsZero(n.position)) j["position"] = Vec(n.position);
    if (!IsZero(n.rotation)) j["rotation"] = Vec(n.rotation, 0.01);
    if (!n.components.empty()) j["components"] = n.components;
    if (!n.children.empty()) {
        Json children = Json::array();
        for (const Node& c : n.children) children.push_back(NodeJson(c, false));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace

Shape Part(std::string kind, V3 size, V3 at, std::string color, int segments, V3 rotation) {
    Shape s;
    s.kind = std::move(kind);
    s.size = size;
    s.segments = segments;
    s.position = at;
    s.rotation = rotation;
    s.color = std::move(color);
    return s;
}

// Passes 0 segments, so a box gets no "segments" field in the JSON.
Shape Box(V3 size, V3 at, std::string color, V3 rotation) {
    return Part("box", size, at, std::move(color), 0, rotation);
}

Shape Cylinder(double diameter, double height, V3 at, std::string color, int segments,
               V3 rotation) {
    return Part("cylinder", {diameter, height, diameter}, at, std::move(color), segments, rotation);
}

Shape Cone(double diameter, double height, V3 at, std::string color, int segments, V3 rotation) {
    return Part("cone", {diameter, height, diameter}, at, std::move(color), segments, rotation);
}

Shape Sphere(V3 size, V3 at, std::string color, int segments, int rings) {
    Shape s = Part("sphere", size, at, std::move(color), segments);
    s.rings = rings;
    return s;
}

// A plane has no rings, so `rings` carries its divisions along z while `segments` carries those
// along x.
Shape Plane(double sizeX, double sizeZ, V3 at, std::string color, int segmentsX, int segmentsZ) {
    Shape s = Part("plane", {sizeX, 0.0, sizeZ}, at, std::move(color), segmentsX);
    s.rings = segmentsZ;
    return s;
}

Json MeshRenderer(std::string material, const std::vector<Shape>& shapes) {
    Json list = Json::array();
    for (const Shape& s : shapes) list.push_back(ShapeJson(s));
    Json fields;
    fields["shapes"] = std::move(list);
    fields["material"] = std::move(material);
    fields["castShadow"] = false;
    return Json{{"type", "MeshRenderer"}, {"fields", std::move(fields)}};
}

// The object stays at the origin with its shapes placed relative to it, so a caller can move the
// whole by setting `position` on the result.
Node MeshNode(std::string name, std::string material, std::vector<Shape> shapes) {
    Node n = Node::Named(std::move(name));
    n.components.push_back(MeshRenderer(std::move(material), shapes));
    return n;
}

Json TextMesh(std::string text, double characterSize, std::string color) {
    Json fields;
    fields["text"] = std::move(text);
    fields["characterSize"] = Round(characterSize);
    fields["color"] = std::move(color);
    return Json{{"type", "TextMesh"}, {"fields", std::move(fields)}};
}

Json BoxTrigger(V3 center, V3 size) {
    Json fields;
    fields["isTrigger"] = true;
    fields["center"] = Vec(center);
    fields["size"] = Vec(size);
    return Json{{"type", "BoxCollider"}, {"fields", std::move(fields)}};
}

Json TemplateDocument(const Node& root) { return NodeJson(root, true); }

}  // namespace envgen
