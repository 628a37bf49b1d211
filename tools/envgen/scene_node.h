// The object tree of a generated template: objects with placement, components and children, and
// the mesh parts the renderer merges into one mesh per object.
#pragma once

#include <string>
#include <vector>

#include "envgen/json_text.h"

namespace envgen {

struct V3 {
    double x = 0.0, y = 0.0, z = 0.0;
    friend V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
};

inline double Mid(double a, double b) { return (a + b) * 0.5; }

// One part of a merged mesh, as a MeshRenderer's "shapes" entry. Segment counts are always
// given: the engine's defaults suit close-ups, not scenery.
struct Shape {
    std::string kind;  // box, sphere, cylinder, cone, capsule, torus, plane
    V3 size;
    int segments = 0;
    int rings = 0;
    V3 position;
    V3 rotation;        // Euler degrees
    std::string color;  // "#rrggbb"; empty for white
};

Shape Box(V3 size, V3 at, std::string color, V3 rotation = {});
// Upright (along y) unless turned by `rotation`.
Shape Cylinder(double diameter, double height, V3 at, std::string color, int segments = 8,
               V3 rotation = {});
Shape Cone(double diameter, double height, V3 at, std::string color, int segments = 8,
           V3 rotation = {});
Shape Sphere(V3 size, V3 at, std::string color, int segments = 8, int rings = 5);
// Any part: `size` as the engine reads it for `kind` (a cone of size (0.06, 0.5, 0.4) is a flat
// pennant).
Shape Part(std::string kind, V3 size, V3 at, std::string color, int segments, V3 rotation = {});
// A flat plane in xz facing up (used only where no lane water lies).
Shape Plane(double sizeX, double sizeZ, V3 at, std::string color, int segmentsX = 1,
            int segmentsZ = 1);

struct Node {
    std::string name;
    std::string tag;  // empty: untagged
    bool active = true;
    V3 position;
    V3 rotation;
    std::vector<Json> components;
    std::vector<Node> children;

    static Node Named(std::string name, V3 position = {}, V3 rotation = {}) {
        Node n;
        n.name = std::move(name);
        n.position = position;
        n.rotation = rotation;
        return n;
    }
    Node& Add(Node child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// An object drawing `shapes` with `material`; scenery casts no blob shadow.
Node MeshNode(std::string name, std::string material, std::vector<Shape> shapes);
Json MeshRenderer(std::string material, const std::vector<Shape>& shapes);
// Text standing in the world, read from the object's -z side.
Json TextMesh(std::string text, double characterSize, std::string color);
Json BoxTrigger(V3 center, V3 size);

// The template document of `root` (kind "template").
Json TemplateDocument(const Node& root);

// World units are kept to the millimetre and angles to a hundredth of a degree, so the files
// stay short and equal recipes give equal text.
double Round(double v, double step = 0.001);

}  // namespace envgen
