#include "engine/scene/field_codec.h"

#include <cstdio>

namespace engine {
namespace detail {

bool LoadFloats(float* out, int count, const Json& j, FieldLoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected a list of " + std::to_string(count) + " numbers");
            return false;
        }
    }
    for (int i = 0; i < count; ++i) out[i] = j[i].get<float>();
    return true;
}

Json SaveFloats(const float* in, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(in[i]);
    return out;
}

}  // namespace detail

Json FieldCodec<Color>::Save(const Color& c, const FieldSaveContext&) {
    return Json::array({c.r, c.g, c.b, c.a});
}

bool FieldCodec<Color>::Load(Color& c, const Json& j, FieldLoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        const bool ok =
            (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3) ||
            (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) return ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
        c = Color::FromBytes(r, g, b, a);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Error("expected colour channels as numbers"), false;
            v[i] = j[i].get<float>();
        }
        c = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return ctx.Error("expected a colour [r, g, b(, a)] or \"#rrggbb\""), false;
}

}  // namespace engine
