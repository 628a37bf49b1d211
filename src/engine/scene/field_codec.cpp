/*
 * Converts float lists and colours between JSON and memory; a value of the wrong shape is reported
 * through the context and leaves the target unchanged.
 */
#include "engine/scene/field_codec.h"

namespace engine {
namespace detail {

bool LoadFloats(float* out, int count, const Json& j, FieldLoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    // All elements are checked before the first is written, so a bad one can't leave the output
    // half filled.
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

namespace {
// The value of a hexadecimal digit, or -1.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

Json FieldCodec<Color>::Save(const Color& c, const FieldSaveContext&) {
    return Json::array({c.r, c.g, c.b, c.a});
}

bool FieldCodec<Color>::Load(Color& c, const Json& j, FieldLoadContext& ctx) {
    if (j.is_string()) {
        // Read by hand: effects are copied during races, and each copy reads its colours.
        const std::string& s = j.get_ref<const std::string&>();
        // Alpha starts at 255, so the short form without alpha digits is opaque.
        unsigned channels[4] = {0, 0, 0, 255};
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i) {
            const int digit = HexDigit(s[i]);
            ok = digit >= 0;
            unsigned& channel = channels[(i - 1) / 2];
            // Two digits make a channel: the odd position starts it afresh, dropping the default,
            // and the even one adds the low digit. In "#ff8000", "80" gives 8, then 8 * 16 + 0 =
            // 128. A bad digit wraps to a huge number, but ok is then false and the channels go
            // unused.
            channel = (i % 2 ? 0u : channel * 16u) + static_cast<unsigned>(digit);
        }
        if (!ok) return ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
        c = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // With three channels alpha stays 1. Values are taken as given, without clamping to 0..1.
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
