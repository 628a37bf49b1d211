// Path-naming JSON readers for assets.
#include "engine/anim/asset_json.h"

#include <algorithm>
#include <cmath>

namespace engine::asset_json {

// Turns JSON values into engine types and throws a Fault at the first one that does not fit.
// Callers pass each value with its path and lengthen that path through Child as they descend, so
// the Fault points at the exact value. The throw abandons the whole parse, so callers need no
// check after each read.
void Fail(const std::string& path, std::string message) { throw Fault{path, std::move(message)}; }

// Escapes '~' and '/' as JSON Pointer requires, so a key with a slash stays one step: "a/b" below
// "/states" gives "/states/a~1b".
std::string Child(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Child(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

void ExpectObject(const Json& doc, const std::string& path,
                  std::initializer_list<std::string_view> allowed) {
    if (!doc.is_object()) Fail(path, "expected an object");
    for (const auto& [key, value] : doc.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(Child(path, key), "unknown member");
}

const Json* Member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a text");
    return value.get<std::string>();
}

bool Flag(const Json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, "expected true or false");
    return value.get<bool>();
}

float Number(const Json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, "expected a number");
    const float v = value.get<float>();
    // Tested after the conversion: 1e39 is a legal JSON number but becomes infinite as a float.
    if (!std::isfinite(v)) Fail(path, "expected a finite number");
    return v;
}

int Integer(const Json& value, const std::string& path) {
    // A literal written 3.0 is stored as floating point and refused here; 3 passes.
    if (!value.is_number_integer()) Fail(path, "expected a whole number");
    return value.get<int>();
}

Vec3 Vector3(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3) Fail(path, "expected [x, y, z]");
    Vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Number(value[i], Child(path, static_cast<size_t>(i)));
    return v;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace engine::asset_json
