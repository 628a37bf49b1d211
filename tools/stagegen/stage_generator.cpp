// Writing a stage layout as template JSON.
#include "stagegen/stage_generator.h"

#include "stagegen/stage_text.h"

namespace stagegen {

namespace {

// GenerateStages has each recipe row laid out on its course, turns the layout into a JSON tree
// with StageTemplate and stores the text under the stage's name. Gems, hazards and markers are
// copies of the course objects, which are only read here. Components refer to other objects by
// slash-separated paths below the stage root, such as "Traps/Trap1/End", so the names given to
// objects and the paths written into fields must change together.
constexpr const char* GEM_GROUP = "Gems";
constexpr const char* TRAP_GROUP = "Traps";

Json Vec(V3 v) { return Json::array({envgen::Round(v.x), envgen::Round(v.y), envgen::Round(v.z)}); }

// Tests the rounded values, so a vector that would be written as all zeros counts as zero and can
// be left out.
bool IsZero(V3 v) {
    return envgen::Round(v.x) == 0.0 && envgen::Round(v.y) == 0.0 && envgen::Round(v.z) == 0.0;
}

// The result points into the object's own components array, so it is good only until that array
// grows.
Json* FindComponent(Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// `source` as an object of a stage: without its document kind, renamed, placed, and with its
// members in template order so a copy reads like the original.
Json Copy(const Json& source, const std::string& name, V3 position, std::optional<V3> rotation,
          bool active, std::optional<V3> scale = std::nullopt) {
    Json out;
    out["name"] = name;
    if (source.contains("tag")) out["tag"] = source["tag"];
    if (!active) out["active"] = false;
    if (!IsZero(position)) out["position"] = Vec(position);
    // Three cases: no rotation given keeps the source's own, a given non-zero one replaces it, and
    // a given zero one drops it, leaving no rotation member.
    if (rotation && !IsZero(*rotation))
        out["rotation"] = Vec(*rotation);
    else if (!rotation && source.contains("rotation"))
        out["rotation"] = source["rotation"];
    // Unlike position, a given scale is written even when it is zero: landing markers are laid out
    // with scale 0, 0, 0, and leaving that out would lose it.
    if (scale)
        out["scale"] = Vec(*scale);
    else if (source.contains("scale"))
        out["scale"] = source["scale"];
    for (const char* member : {"components", "children"})
        if (source.contains(member)) out[member] = source[member];
    return out;
}

Json Placement(const std::string& name, V3 position) {
    Json out;
    out["name"] = name;
    if (!IsZero(position)) out["position"] = Vec(position);
    return out;
}

// Paths below `path` of every object of `object` that carries a trail.
void TrailPaths(const Json& object, const std::string& path, Json& out) {
    if (object.contains("components"))
        for (const Json& c : object["components"])
            if (c.value("type", "") == "TrailRenderer") out.push_back(path);
    if (object.contains("children"))
        for (const Json& child : object["children"])
            TrailPaths(child, path + "/" + child.value("name", ""), out);
}

// The hazard's Danger with its kind. A course object that already carries one keeps it, with
// the kind set.
void MakeDangerous(Json& object, const HazardKind& kind) {
    if (Json* danger = FindComponent(object, "Danger")) {
        (*danger)["fields"]["obstacleType"] = kind.obstacleType;
        return;
    }
    Json fields;
    fields["obstacleType"] = kind.obstacleType;
    object["components"].push_back(Json{{"type", "Danger"}, {"fields", std::move(fields)}});
}

Json TrapObject(const TrapLayout& t, int number, const CourseObjects& objects) {
    const std::string name = "Trap" + std::to_string(number);
    const std::string path = std::string(TRAP_GROUP) + "/" + name;
    // Children are stored relative to the trap's own position. A jump set off at 40 with the
    // default lead of 10 has its volume at (-40, -1, 0) and its start at x -50, y 0.5, so Start is
    // written with x -10, y 1.5.
    const auto local = [&](V3 at) { return at - t.volume; };

    Json children = Json::array();
    Json fields;
    fields["trapType"] = static_cast<int>(t.kind);
    if (t.left) fields["leftJumpingShark"] = true;
    // Tagged as the swimmer's death needs, whatever the course object says.
    const auto kind = KindOf(t.hazard);
    // A copy, so retagging it leaves the shared course object as it was for later traps.
    Json source = objects.Of(t.hazard);
    if (kind) source["tag"] = kind->tag;
    const std::string movedName = source.value("name", "Object");
    // A zero layout rotation is passed on as none, so the course object keeps its own; a left
    // jumping shark's 180 degrees replace it.
    Json moved = Copy(source, movedName, local(t.objectAt),
                      IsZero(t.objectRotation) ? std::nullopt : std::optional<V3>(t.objectRotation),
                      t.objectActive);
    if (kind) MakeDangerous(moved, *kind);
    fields["movingObject"] = path + "/" + movedName;
    if (t.start) {
        children.push_back(Placement("Start", local(*t.start)));
        fields["startPoint"] = path + "/Start";
    }
    if (t.end) {
        children.push_back(Placement("End", local(*t.end)));
        fields["endPoint"] = path + "/End";
    }
    if (t.marker) {
        const std::string markerName = objects.landingMarker.value("name", "LandingMarker");
        children.push_back(Copy(objects.landingMarker, markerName, local(t.marker->at),
                                std::nullopt, t.marker->active, t.marker->scale));
        fields["indicator"] = path + "/" + markerName;
    }
    // Trail paths are collected while `moved` still holds its tree; it is moved into the children
    // further down.
    Json trails = Json::array();
    TrailPaths(moved, path + "/" + movedName, trails);
    if (!trails.empty()) fields["trails"] = std::move(trails);
    if (t.hazard == Hazard::SHARK) fields["anim"] = path + "/" + movedName;
    fields["duration"] = envgen::Round(t.duration, 0.01);
    children.push_back(std::move(moved));

    Json box;
    box["isTrigger"] = true;
    box["center"] = Vec(t.boxCenter);
    box["size"] = Vec(t.boxSize);
    Json out;
    out["name"] = name;
    out["position"] = Vec(t.volume);
    out["components"] = Json::array({Json{{"type", "BoxCollider"}, {"fields", std::move(box)}},
                                     Json{{"type", "Traps"}, {"fields", std::move(fields)}}});
    out["children"] = std::move(children);
    return out;
}

// The gem with the renderer of its one plain mesh child moved onto its root, when it has such a
// child: a stage holds dozens of gems, and loading the 90 stages at boot costs by the object.
// The pops scale the root either way.
Json FlatGem(const Json& gem) {
    const auto components = gem.find("components");
    const auto children = gem.find("children");
    if (components == gem.end() || children == gem.end() || children->size() != 1) return gem;
    // A root that already draws a mesh keeps its child, since the flattened gem would otherwise
    // carry two renderers.
    for (const Json& c : *components)
        if (c.value("type", "") == "MeshRenderer") return gem;
    const Json& model = (*children)[0];
    // A child with a position, rotation, scale, tag or children of its own is not flattened,
    // because that member would be lost with the child.
    for (const auto& [key, member] : model.items())
        if (key != "name" && key != "components") return gem;
    if (!model.contains("components") || model["components"].size() != 1 ||
        model["components"][0].value("type", "") != "MeshRenderer")
        return gem;
    Json flat = gem;
    // `model` refers into `gem`, not `flat`, so it stays readable after the children are erased.
    flat.erase("children");
    flat["components"].push_back(model["components"][0]);
    return flat;
}

}  // namespace

std::optional<HazardKind> KindOf(Hazard hazard) {
    // The values are the game's OBSTACLE members.
    switch (hazard) {
        case Hazard::ANCHOR:
            return HazardKind{1, "Danger"};
        case Hazard::SHARK:
            return HazardKind{2, "Danger"};
        case Hazard::BUOY:
            return HazardKind{3, "Obstacles"};
        case Hazard::DIVER:
            return HazardKind{4, "Danger"};
        case Hazard::BOAT:
        case Hazard::JETSKI:
            return HazardKind{5, "Danger"};
        // TrapObject takes the empty result to mean harmless and leaves the object's tag and
        // components as they are.
        case Hazard::FIN:
            return std::nullopt;
    }
    return std::nullopt;
}

std::string StageName(int stage) { return "Stage" + std::to_string(stage); }

Json StageTemplate(const StageLayout& layout, const CourseObjects& objects) {
    // Flattened once, before the loop, as every gem of the stage is a copy of the same object.
    const Json gemSource = FlatGem(objects.gem);
    Json gems = Json::array();
    for (size_t i = 0; i < layout.gems.size(); ++i) {
        Json gem =
            Copy(gemSource, "Gem" + std::to_string(i + 1), layout.gems[i].at, std::nullopt, true);
        // The gem's controller, unless the template brings its own.
        if (!FindComponent(gem, "Gem")) gem["components"].push_back(Json{{"type", "Gem"}});
        gems.push_back(std::move(gem));
    }
    // Numbering starts at 1 in recipe order, so names within the group are unique and each path
    // leads to one trap.
    Json traps = Json::array();
    for (size_t i = 0; i < layout.traps.size(); ++i)
        traps.push_back(TrapObject(layout.traps[i], static_cast<int>(i + 1), objects));

    Json data;
    data["gemParent"] = GEM_GROUP;
    data["trapParent"] = TRAP_GROUP;
    data["stageDiff"] = static_cast<int>(layout.difficulty);
    Json root;
    root["kind"] = "template";
    root["name"] = StageName(layout.course.stage);
    root["components"] = Json::array({Json{{"type", "StageData"}, {"fields", std::move(data)}}});
    Json gemGroup{{"name", GEM_GROUP}};
    // An empty group is still written, only without a children member, so gemParent always names
    // an object that exists.
    if (!gems.empty()) gemGroup["children"] = std::move(gems);
    Json trapGroup{{"name", TRAP_GROUP}};
    if (!traps.empty()) trapGroup["children"] = std::move(traps);
    root["children"] = Json::array({std::move(gemGroup), std::move(trapGroup)});
    return root;
}

std::optional<std::vector<GeneratedFile>> GenerateStages(const Recipe& recipe,
                                                         const courses::CourseTable& courses,
                                                         const CourseObjects& objects,
                                                         std::string& error) {
    std::vector<GeneratedFile> files;
    for (const StageRow& row : recipe.stages) {
        // The first row that does not fit ends the run: LayOut has set `error` by then, and the
        // templates already built are dropped with `files`.
        const auto layout = LayOut(row, courses, error);
        if (!layout) return std::nullopt;
        files.push_back({StageName(row.stage), ToStageText(StageTemplate(*layout, objects))});
    }
    return files;
}

}  // namespace stagegen
