// How a component field of a given C++ type is read from and written to JSON. The one field
// declaration of a component (TypeBuilder::Field) serves template loading, scene dumps and
// the automation driver through these codecs. Modules add codecs for their own types by
// specialising FieldCodec.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace engine {

using Json = nlohmann::json;

// Supplied by whoever fills fields from JSON (the template copier, the driver).
class FieldLoadContext {
public:
    virtual ~FieldLoadContext() = default;
    // Object references are paths inside the tree being built; they resolve once it all exists.
    // `assign` receives null when the path names nothing.
    virtual void ResolveObjectLater(std::string path, std::function<void(GameObject*)> assign) = 0;
    // A value that does not fit the field; the caller adds where it was.
    virtual void Error(const std::string& message) = 0;
};

// Keeps the references for the caller to resolve once the tree exists, and the first error.
class CollectingLoadContext final : public FieldLoadContext {
public:
    struct Pending {
        std::string path;
        std::function<void(GameObject*)> assign;
    };
    void ResolveObjectLater(std::string path, std::function<void(GameObject*)> assign) override {
        pending.push_back({std::move(path), std::move(assign)});
    }
    void Error(const std::string& m) override {
        if (message.empty()) message = m;
    }
    std::vector<Pending> pending;
    std::string message;
};

// Supplied by whoever writes fields out (scene dumps, template copies of live objects).
class FieldSaveContext {
public:
    virtual ~FieldSaveContext() = default;
    virtual std::string PathOf(const GameObject& object) const = 0;
};

template <class V, class Enable = void>
struct FieldCodec;  // Save(const V&, const FieldSaveContext&) -> Json; Load(V&, const Json&,
                    // FieldLoadContext&) -> bool

template <>
struct FieldCodec<bool> {
    static constexpr const char* TYPE = "bool";
    static Json Save(bool v, const FieldSaveContext&) { return v; }
    static bool Load(bool& v, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Error("expected true or false"), false;
        v = j.get<bool>();
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static constexpr const char* TYPE = "int";
    static Json Save(V v, const FieldSaveContext&) { return v; }
    static bool Load(V& v, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_number_integer()) return ctx.Error("expected a whole number"), false;
        v = j.get<V>();
        return true;
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static constexpr const char* TYPE = "float";
    static Json Save(V v, const FieldSaveContext&) { return v; }
    static bool Load(V& v, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_number()) return ctx.Error("expected a number"), false;
        v = j.get<V>();
        return true;
    }
};

// Enumerations travel as their integer values (they are stored and exchanged as numbers).
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static constexpr const char* TYPE = "enum";
    static Json Save(V v, const FieldSaveContext&) {
        return static_cast<std::underlying_type_t<V>>(v);
    }
    static bool Load(V& v, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_number_integer()) return ctx.Error("expected an enumeration value"), false;
        v = static_cast<V>(j.get<std::underlying_type_t<V>>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* TYPE = "text";
    static Json Save(const std::string& v, const FieldSaveContext&) { return v; }
    static bool Load(std::string& v, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_string()) return ctx.Error("expected a text"), false;
        v = j.get<std::string>();
        return true;
    }
};

namespace detail {
bool LoadFloats(float* out, int count, const Json& j, FieldLoadContext& ctx);
Json SaveFloats(const float* in, int count);
}  // namespace detail

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr const char* TYPE = N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4";
    static Json Save(const glm::vec<N, float, glm::defaultp>& v, const FieldSaveContext&) {
        return detail::SaveFloats(&v[0], N);
    }
    static bool Load(glm::vec<N, float, glm::defaultp>& v, const Json& j, FieldLoadContext& ctx) {
        return detail::LoadFloats(&v[0], N, j, ctx);
    }
};

// Rotations are written as Euler degrees (x, y, z).
template <>
struct FieldCodec<Quat> {
    static constexpr const char* TYPE = "rotation";
    static Json Save(const Quat& q, const FieldSaveContext&) {
        const Vec3 e = QuatToEuler(q);
        return detail::SaveFloats(&e[0], 3);
    }
    static bool Load(Quat& q, const Json& j, FieldLoadContext& ctx) {
        Vec3 e;
        if (!detail::LoadFloats(&e[0], 3, j, ctx)) return false;
        q = EulerToQuat(e);
        return true;
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static constexpr const char* TYPE = "color";
    static Json Save(const Color& c, const FieldSaveContext&);
    static bool Load(Color& c, const Json& j, FieldLoadContext& ctx);
};

// A reference to an object of the same template: its path from the template root ("" is the
// root itself); null in JSON for none. A component reference names the object that carries it.
template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* TYPE = "object";
    static Json Save(const Ref<GameObject>& r, const FieldSaveContext& ctx) {
        return r ? Json(ctx.PathOf(*r)) : Json(nullptr);
    }
    static bool Load(Ref<GameObject>& r, const Json& j, FieldLoadContext& ctx) {
        if (j.is_null()) return r.Reset(), true;
        if (!j.is_string()) return ctx.Error("expected an object path or null"), false;
        ctx.ResolveObjectLater(j.get<std::string>(), [&r](GameObject* o) { r = o; });
        return true;
    }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr const char* TYPE = "component";
    static Json Save(const Ref<C>& r, const FieldSaveContext& ctx) {
        return r ? Json(ctx.PathOf(*r->gameObject)) : Json(nullptr);
    }
    static bool Load(Ref<C>& r, const Json& j, FieldLoadContext& ctx) {
        if (j.is_null()) return r.Reset(), true;
        if (!j.is_string()) return ctx.Error("expected an object path or null"), false;
        ctx.ResolveObjectLater(j.get<std::string>(),
                               [&r](GameObject* o) { r = o ? o->GetComponent<C>() : nullptr; });
        return true;
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static constexpr const char* TYPE = "list";
    static Json Save(const std::vector<V>& list, const FieldSaveContext& ctx) {
        Json out = Json::array();
        for (const V& v : list) out.push_back(FieldCodec<V>::Save(v, ctx));
        return out;
    }
    static bool Load(std::vector<V>& list, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected a list"), false;
        // Elements may be resolved later by reference, so they must not move after this.
        list.clear();
        list.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<V>::Load(list[i], j[i], ctx) && ok;
        return ok;
    }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
    static constexpr const char* TYPE = "array";
    static Json Save(const std::array<V, N>& a, const FieldSaveContext& ctx) {
        Json out = Json::array();
        for (const V& v : a) out.push_back(FieldCodec<V>::Save(v, ctx));
        return out;
    }
    static bool Load(std::array<V, N>& a, const Json& j, FieldLoadContext& ctx) {
        if (!j.is_array() || j.size() > N)
            return ctx.Error("expected a list of at most " + std::to_string(N)), false;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<V>::Load(a[i], j[i], ctx) && ok;
        return ok;
    }
};

}  // namespace engine
