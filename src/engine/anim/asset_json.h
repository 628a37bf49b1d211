// Reading of hand-written asset JSON where every fault is reported with the JSON path
// (RFC 6901 pointer) of the value that caused it, e.g. "/states/2/clip: no clip named \"swim\"".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine::asset_json {

using Json = nlohmann::json;

// Thrown by the readers below; the parse entry points catch it and turn it into error text.
struct Fault {
    std::string path;
    std::string message;
    std::string Text() const { return (path.empty() ? std::string("/") : path) + ": " + message; }
};

[[noreturn]] void Fail(const std::string& path, std::string message);

// Path of a member or an element below `path`.
std::string Child(const std::string& path, std::string_view key);
std::string Child(const std::string& path, size_t index);

// `doc` must be an object whose members are all among `allowed` (typos in assets are faults).
void ExpectObject(const Json& doc, const std::string& path,
                  std::initializer_list<std::string_view> allowed);
// The member or null when absent.
const Json* Member(const Json& object, std::string_view key);

std::string Text(const Json& value, const std::string& path);
bool Flag(const Json& value, const std::string& path);
float Number(const Json& value, const std::string& path);
int Integer(const Json& value, const std::string& path);
Vec3 Vector3(const Json& value, const std::string& path);

std::string Quoted(std::string_view text);

}  // namespace engine::asset_json
