// Reads a template asset from its JSON form.
//
//   {"kind": "template", "name": "Swimmer", "tag": "Player", "active": true, "hidden": false,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "enabled": true, "fields": {"size": [1, 1, 1]}}],
//    "children": [{"name": "Body", ...}]}
//
// Only "name" is required. Rotations are Euler degrees. Object references in fields are paths
// inside the template ("" is the root, "Body/HandL" a descendant by names).
#pragma once

#include <memory>
#include <string>

#include "engine/assets/template.h"

namespace engine {

// Null on any fault, with `error` naming its JSON path ("/children/0/components/1/fields/speed:
// expected a number"). Every value and reference is checked here, so copies cannot fail.
std::shared_ptr<const Template> ParseTemplate(const Json& doc, std::string& error);
// The same, taking the field values out of `doc` instead of copying them.
std::shared_ptr<const Template> ParseTemplate(Json&& doc, std::string& error);

}  // namespace engine
