// Scene dumps and single-field reads.
#include "engine/assets/scene_dump.h"

#include <charconv>
#include <cmath>

#include "engine/assets/object_path.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

class ScenePathContext final : public FieldSaveContext {
public:
    std::string PathOf(const GameObject& object) const override { return ObjectPath(object); }
};

// Prints the number with 6 significant digits and reads it back, giving the double nearest to the
// short decimal. The float 0.1 widens to 0.10000000149..., prints as "0.1" and comes back as 0.1.
double RoundSignificant(double v) {
    // Infinities and NaN pass through unchanged, and both zeros leave as +0.
    if (!std::isfinite(v) || v == 0.0) return v == 0.0 ? 0.0 : v;
    // Six digits with sign, point and exponent, such as "-1.23457e-308", fit easily, so the
    // conversion can't run out of room.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    double out = v;
    std::from_chars(text, written.ptr, out);
    return out == 0.0 ? 0.0 : out;
}

// Euler angles just under 360 round up to it; they are the same turn as 0.
void WrapTurns(Json& angles) {
    // Must run after rounding: 359.99999 is below 360 until RoundFloats makes it 360, which then
    // becomes 0. One turn at most is taken off.
    for (Json& a : angles)
        if (a.is_number_float() && a.get<double>() >= 360.0) a = a.get<double>() - 360.0;
}

Json Vec3Json(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Shared by the dump and ReadField, so both write a field the same way.
Json SaveField(const Component& component, const FieldInfo& field, const ScenePathContext& paths) {
    Json value = field.save(component, paths);
    RoundFloats(value);
    // Limited to rotations, since 360 or more in another field is a real value.
    if (field.typeName == std::string_view("rotation")) WrapTurns(value);
    return value;
}

Json Dump(const GameObject& object, const ScenePathContext& paths) {
    Json rotation = Vec3Json(object.transform.LocalEulerAngles());
    RoundFloats(rotation);
    WrapTurns(rotation);
    Json position = Vec3Json(object.transform.LocalPosition());
    Json scale = Vec3Json(object.transform.LocalScale());
    RoundFloats(position);
    RoundFloats(scale);

    Json components = Json::array();
    for (const auto& c : object.Components()) {
        Json fields = Json::object();
        for (const FieldInfo& field : c->Type().Fields())
            fields[field.name] = SaveField(*c, field, paths);
        components.push_back(
            {{"type", c->Type().Name()}, {"enabled", c->Enabled()}, {"fields", std::move(fields)}});
    }
    Json children = Json::array();
    // The hidden flag is tested on children here and on roots in DumpScene, so DumpObject still
    // writes a hidden object it is given directly.
    for (const Transform* child : object.transform.Children())
        if (!child->Owner().HiddenFromListing()) children.push_back(Dump(child->Owner(), paths));
    // nlohmann::json sorts object keys by default, so the order written here doesn't show in the
    // output.
    return {{"name", object.Name()},
            {"tag", object.Tag()},
            {"activeSelf", object.ActiveSelf()},
            {"position", std::move(position)},
            {"rotation", std::move(rotation)},
            {"scale", std::move(scale)},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

}  // namespace

void RoundFloats(Json& value) {
    if (value.is_number_float()) {
        value = RoundSignificant(value.get<double>());
    } else if (value.is_structured()) {
        // For an object this visits the values, not the keys. Integers, texts and booleans stay as
        // they are.
        for (Json& item : value) RoundFloats(item);
    }
}

Json DumpObject(const GameObject& object) { return Dump(object, ScenePathContext{}); }

Json DumpScene(const Scene& scene) {
    const ScenePathContext paths;
    Json roots = Json::array();
    for (const GameObject* root : scene.Roots())
        if (!root->HiddenFromListing()) roots.push_back(Dump(*root, paths));
    return roots;
}

std::optional<Json> ReadField(const Scene& scene, std::string_view objectPath,
                              std::string_view componentType, std::string_view field) {
    // The look-up ignores the hidden flag, so fields of objects missing from the scene dump can be
    // read too.
    const GameObject* object = FindObjectByPath(scene, objectPath);
    if (!object) return std::nullopt;
    for (const auto& c : object->Components()) {
        if (c->Type().Name() != componentType) continue;
        const FieldInfo* info = c->Type().FindField(field);
        // The first component of the type decides; later ones aren't tried.
        if (!info) return std::nullopt;
        return SaveField(*c, *info, ScenePathContext{});
    }
    return std::nullopt;
}

}  // namespace engine
