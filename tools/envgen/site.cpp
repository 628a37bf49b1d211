// Assembling an environment: the descriptor, start, finish, board, lighting and buoys around
// what the zone's builder made; and the pieces the zones share.
#include "envgen/site.h"

#include <cmath>
#include <numbers>

namespace envgen {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;
constexpr const char* BOARD_FACE = "#14233d";
constexpr const char* BUOY_YELLOW = "#ffd21f";
constexpr const char* IRON = "#3a3f48";
// Degrees left of the course seen from the racers' camera at the start, which looks 18.7 degrees
// left and sees about 20 either side of that.
constexpr double BOARD_HEADING = 30.0;

// The finish trigger spans every lane (solo, duel and six-swimmer) with a body's width to
// spare, from below a dive to above the top of a jump.
constexpr V3 FINISH_BOX_SIZE{1.0, 8.0, 8.0};
// World height: with a box 8 high the trigger reaches from y = -3 to 5. Across the course it runs
// from z = -2 to 6, around the six-swimmer lanes at -0.7 to 4.3.
constexpr double FINISH_BOX_CENTER_Y = 1.0;
constexpr double FINISH_BOX_CENTER_Z = 2.0;

V3 RotateX(V3 v, double deg) {
    const double c = std::cos(deg * DEG), s = std::sin(deg * DEG);
    return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
V3 RotateY(V3 v, double deg) {
    const double c = std::cos(deg * DEG), s = std::sin(deg * DEG);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
V3 RotateZ(V3 v, double deg) {
    const double c = std::cos(deg * DEG), s = std::sin(deg * DEG);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Json Component(const char* type, Json fields) {
    return Json{{"type", type}, {"fields", std::move(fields)}};
}

}  // namespace

// Only the hard courses of the two ocean families get the longer water; the condition is the whole
// `&&`, not the difficulty alone.
double world::WaterEndX(Family family, Difficulty difficulty) {
    const bool openSea = family == Family::OCEAN || family == Family::OCEAN_6PEOPLE;
    return openSea && difficulty == Difficulty::HARD ? -430.0 : -390.0;
}

// The innermost call acts first, giving the order z, x, y. Swapping them would misplace whatever
// is turned about more than one axis, such as palm leaves.
V3 Turn(V3 v, V3 rotation) {
    return RotateY(RotateX(RotateZ(v, rotation.z), rotation.x), rotation.y);
}

V3 TopOf(V3 center, double height, V3 rotation) {
    return center + Turn({0, height * 0.5, 0}, rotation);
}

// `recipe` and `course` are kept as references, so both must outlive the site. The scatter starts
// from the recipe's seed, so adding or reordering draws changes all scenery drawn afterwards.
Site::Site(const EnvironmentRecipe& r, const Course& c) : recipe(r), course(c), scatter(r.seed) {}

// A later call with the same name keeps the first call's material. `material` must not be empty,
// since that marks whole objects from Add, which this search skips. References survive later
// additions because a deque does not move its elements on push_back.
std::vector<Shape>& Site::Mesh(const std::string& name, const std::string& material) {
    for (Entry& e : entries_)
        if (e.node.name == name && !e.material.empty()) return e.shapes;
    entries_.push_back({Node::Named(name), material, {}});
    return entries_.back().shapes;
}

void Site::Glow(Shape shape, double halo) {
    if (halo > 0.0) {
        // Big lamps get two shells of the additive halo, brighter towards the lamp; small ones
        // one.
        for (const double part : {1.0, 0.55}) {
            if (part < 1.0 && halo < 2.5) break;
            // Scales the shape so that its largest side equals the shell's diameter: a halo of 3.0
            // gives shells of 3.0 and 1.65, while the default lamp halo of 1.8 stops after the
            // first. The shape needs at least one side above zero.
            const double grow = part * halo / std::max({shape.size.x, shape.size.y, shape.size.z});
            Shape h = shape;
            h.kind = "sphere";
            h.size = shape.size * grow;
            h.segments = 6;
            h.rings = 4;
            h.rotation = {};
            halos_.push_back(h);
        }
    }
    glows_.push_back(std::move(shape));
}

void Site::Lamp(V3 at, double diameter, const std::string& color, double halo) {
    Glow(Sphere({diameter, diameter, diameter}, at, color, 5, 3), halo);
}

// Parts are placed relative to the waterline and overlap slightly so no gaps show: the float ends
// at 0.4 and the cone begins at 0.395.
void Site::Buoy(V3 at) {
    const std::string name = "Buoy" + std::to_string(buoys_.size() + 1);
    const std::string path = "Buoys/" + name;
    Node buoy = MeshNode(
        name, material::SCENERY,
        {Cylinder(0.8, 0.9, {0, -0.05, 0}, BUOY_YELLOW, 10),
         Cylinder(0.82, 0.18, {0, 0.18, 0}, "#ffffff", 10),
         Cone(0.8, 0.45, {0, 0.62, 0}, BUOY_YELLOW, 10), Cylinder(0.1, 0.55, {0, 1.0, 0}, IRON, 6),
         Box({0.3, 0.08, 0.3}, {0, 1.22, 0}, IRON)});
    buoy.position = at;
    // These paths start at the template root, so they depend on Assemble grouping the buoys under
    // "Buoys" and on the child names below.
    buoy.components.push_back(
        Component("Buoy", {{"light1", path + "/Lamp"}, {"light2", path + "/Halo"}}));
    const V3 lamp{0, 1.38, 0};
    buoy.Add(MeshNode("Lamp", material::LAMP, {Sphere({0.26, 0.26, 0.26}, lamp, "#fff1b0", 6, 4)}));
    buoy.Add(MeshNode("Halo", material::HALO,
                      {Sphere({1.6, 1.6, 1.6}, lamp, "#ffe3a0", 6, 4),
                       Sphere({0.9, 0.9, 0.9}, lamp, "#ffe3a0", 6, 4)}));
    buoys_.push_back(std::move(buoy));
}

void Site::StageBoard() {
    // Left of the lanes (the side the camera looks at), a third of the way to the edge of its
    // view: near enough to read, clear of every lane.
    const V3 camera = course.StartCamera();
    const double z = course.LaneMinZ() - 3.9;
    // Steps forward from the camera until the sideways distance matches the heading. Without six
    // swimmers z is -4.25, 5.25 from the camera, so x = 2.65 - 5.25 / tan(30) = about -6.44.
    const double x = camera.x - (camera.z - z) / std::tan(BOARD_HEADING * DEG);
    const V3 at{x, world::WATER_LINE, z};
    // Only x and z of this go into the yaw, so the board stays upright although the camera is
    // higher. For the x of about -6.44 above, the yaw is -120 degrees.
    const V3 toCamera = camera - at;
    // Its readable side is the object's -z.
    const double yaw = std::atan2(-toCamera.x, -toCamera.z) / DEG;
    const double panelY = 1.45;
    std::vector<Shape> shapes = {
        Box({3.6, 2.4, 0.2}, {0, panelY, 0.1}, recipe.accent),
        Box({3.3, 2.1, 0.06}, {0, panelY, -0.02}, BOARD_FACE),
        Box({3.8, 0.5, 1.4}, {0, 0.05, 0.3}, "#2d3f5c"),
    };
    for (const double px : {-1.4, 1.4})
        shapes.push_back(Cylinder(0.14, 0.4, {px, 0.4, 0.1}, IRON, 6));
    board_ = MeshNode("StageBoard", material::SCENERY, std::move(shapes));
    board_.position = at;
    board_.rotation = {0, yaw, 0};
    // The face's front lies at z = -0.05, so the text stands 0.03 before it and is not hidden
    // inside.
    Node text = Node::Named("Text", {0, panelY, -0.08});
    text.components.push_back(TextMesh("Stage\n1", 0.8, "#ffffff"));
    board_.Add(std::move(text));
}

// The empty material tells Assemble to add no renderer. The returned reference may be used to add
// children until Assemble moves the node out.
Node& Site::Add(Node node) {
    entries_.push_back({std::move(node), {}, {}});
    return entries_.back().node;
}

// Call once, after the builder and StageBoard: entries and buoys are moved out, and `board_` is
// added whatever it holds.
Node Site::Assemble(const std::string& name) {
    Node root = Node::Named(name);
    // The names must be collected before `buoys_` is moved into its group further down.
    Json buoyList = Json::array();
    for (const Node& b : buoys_) buoyList.push_back("Buoys/" + b.name);
    root.components.push_back(Component("Environment", {{"stageText", "StageBoard/Text"},
                                                        {"playerSpawn", "PlayerSpawn"},
                                                        {"finishLine", "FinishLine"},
                                                        {"lighting", "Lighting"},
                                                        {"buoy", std::move(buoyList)}}));

    // A yaw of -90 points the object's +z along world -x, the way the course runs.
    root.Add(Node::Named("PlayerSpawn", {0, world::SPAWN_Y, 0}, {0, -90, 0}));
    // Its trigger is where the race is won or lost, and the pool wall the swimmer stops at.
    Node finish = Node::Named("FinishLine", {course.FinishX(), world::SPAWN_Y, 0});
    // The centre is relative to the finish object, which already stands at SPAWN_Y, hence the
    // subtraction: 0.21 + 0.79 = 1.0.
    finish.components.push_back(BoxTrigger(
        {0, FINISH_BOX_CENTER_Y - world::SPAWN_Y, FINISH_BOX_CENTER_Z}, FINISH_BOX_SIZE));
    finish.components.push_back(Component("FinishLine", Json::object()));
    root.Add(std::move(finish));
    root.Add(board_);

    for (Entry& e : entries_) {
        if (!e.material.empty()) e.node.components.push_back(MeshRenderer(e.material, e.shapes));
        root.Add(std::move(e.node));
    }
    if (!buoys_.empty()) {
        Node buoys = Node::Named("Buoys");
        buoys.children = std::move(buoys_);
        root.Add(std::move(buoys));
    }
    // Added even with no lamps, because the descriptor names "Lighting".
    Node lighting = MeshNode("Lighting", material::LAMP, glows_);
    if (!halos_.empty()) lighting.Add(MeshNode("Halos", material::HALO, halos_));
    root.Add(std::move(lighting));
    return root;
}

// The quarter turn about z lays the upright cylinder along x; the ends may come in either order.
Shape FloatLineAlongX(double x0, double x1, double z, double diameter, std::string color) {
    return Cylinder(diameter, std::abs(x1 - x0), {(x0 + x1) * 0.5, world::WATER_LINE + 0.02, z},
                    std::move(color), 8, {0, 0, 90});
}

Node FloatLineAcross(std::string name, double x, double z0, double z1, double diameter,
                     std::string color) {
    // Turned a quarter about y, the object's x runs along world -z.
    Node line =
        MeshNode(std::move(name), material::STRIPES,
                 {Cylinder(diameter, std::abs(z1 - z0), {}, std::move(color), 8, {0, 0, 90})});
    line.position = {x, world::WATER_LINE + 0.02, (z0 + z1) * 0.5};
    line.rotation = {0, 90, 0};
    return line;
}

void Palm(Site& site, std::vector<Shape>& into, V3 base, double height, double size) {
    // Braces evaluate the two draws left to right, which keeps a seed's result the same
    // everywhere; function arguments would not promise that.
    const V3 lean{site.scatter.Range(-10, 10), 0, site.scatter.Range(-10, 10)};
    const V3 trunk = base + Turn({0, height * 0.5, 0}, lean);
    into.push_back(Cylinder(0.34 * size, height, trunk, "#a07850", 6, lean));
    const V3 top = TopOf(trunk, height, lean);
    // Five leaves 72 degrees apart repeat after 72, so a larger range would add no variety.
    const double turn = site.scatter.Range(0, 72);
    for (int k = 0; k < 5; ++k) {
        const V3 leaf{0, turn + 72.0 * k, -23};
        // The leaf is 2.6 long with its centre 1.2 out, so its inner end passes the trunk's axis
        // by 0.1; the -23 tilt makes the tip droop.
        into.push_back(
            Box(V3{2.6, 0.08, 0.6} * size, top + Turn({1.2 * size, 0, 0}, leaf), "#3f9a3a", leaf));
    }
}

void FinishBanner(Site& site, double x, double z0, double z1, double y) {
    const double span = std::abs(z1 - z0), zc = (z0 + z1) * 0.5;
    auto& banner = site.Mesh("FinishBanner", material::SCENERY);
    banner.push_back(Box({0.3, 1.4, span}, {x, y, zc}, site.recipe.accent));
    banner.push_back(Box({0.34, 0.22, span}, {x, y + 0.8, zc}, "#ffffff"));
    banner.push_back(Box({0.34, 0.22, span}, {x, y - 0.8, zc}, "#ffffff"));
    // The panel's face is 0.15 from `x`, so the text floats 0.02 before it. The yaw of -90 turns
    // its readable -z side towards +x, where the start is.
    Node text = Node::Named("FinishText", {x + 0.17, y, zc}, {0, -90, 0});
    text.components.push_back(TextMesh("FINISH", 1.0, "#ffffff"));
    site.Add(std::move(text));
}

void StartPier(Site& site, double z0, double z1) {
    using world::PLATFORM_TOP;
    using world::START_EDGE_X;
    // Needs z0 < z1, as the width is taken without abs.
    const double width = z1 - z0, zc = (z0 + z1) * 0.5, length = 10.0;
    auto& planks = site.Mesh("StartPier", material::WOOD);
    planks.push_back(Box({length, 0.25, width},
                         {START_EDGE_X + length * 0.5, PLATFORM_TOP - 0.125, zc}, "#c89a62"));
    // The start line along the front edge.
    planks.push_back(
        Box({0.3, 0.06, width}, {START_EDGE_X + 0.2, PLATFORM_TOP + 0.01, zc}, "#ffffff"));
    // Four pairs of posts, at x = -0.7, 2.3, 5.3 and 8.3. Their tops end 0.1 below the deck's
    // surface, inside the 0.25 thick planks.
    for (double x = START_EDGE_X + 0.3; x < START_EDGE_X + length; x += 3.0)
        for (const double z : {z0 + 0.2, z1 - 0.2})
            planks.push_back(Cylinder(0.28, 2.4, {x, PLATFORM_TOP - 1.3, z}, "#8a6440", 6));
    for (const double z : {z0 + 0.2, z1 - 0.2}) {
        const double x = START_EDGE_X + length - 0.5;
        site.Mesh("StartPierIron", material::SCENERY)
            .push_back(Cylinder(0.14, 2.0, {x, PLATFORM_TOP + 1.0, z}, IRON, 6));
        site.Lamp({x, PLATFORM_TOP + 2.15, z}, 0.34);
    }
}

}  // namespace envgen
