// Writing a stage template object by object.
#include "stagegen/stage_text.h"

#include <cmath>

namespace stagegen {

namespace {

using envgen::Json;

// Integers, strings, booleans and null go straight to dump(); only floats are checked for a whole
// value, so 2.0 gives 2 and 0.5 is dumped as it is.
void Scalar(const Json& v, std::string& out) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers print without a fraction, and -0 as 0, so equal values read the same.
        if (d == std::floor(d) && std::abs(d) < 1e15) {
            // The 1e15 bound keeps this cast well inside the range of long long; NaN and
            // infinities fail the test above and reach dump().
            out += std::to_string(static_cast<long long>(d));
            return;
        }
    }
    out += v.dump();
}

void OneLine(const Json& v, std::string& out) {
    if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            OneLine(v[i], out);
        }
        out += ']';
        return;
    }
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON string adds the quotes and any escapes it needs.
            out += Json(key).dump();
            out += ": ";
            OneLine(member, out);
        }
        out += '}';
        return;
    }
    Scalar(v, out);
}

// Recurses two spaces deeper per level; the caller adds the comma and newline after each object.
void WriteObject(const Json& object, size_t indent, std::string& out) {
    out.append(indent, ' ');
    const auto children = object.find("children");
    // A leaf stays on one line, and an empty "children" array is still printed, as [].
    if (children == object.end() || children->empty()) {
        OneLine(object, out);
        return;
    }
    out += '{';
    for (const auto& [key, member] : object.items()) {
        if (key == "children") continue;
        out += Json(key).dump();
        out += ": ";
        OneLine(member, out);
        // This separator needs no last-member check, because "children" is held back and always
        // follows.
        out += ", ";
    }
    out += "\"children\": [\n";
    for (size_t i = 0; i < children->size(); ++i) {
        WriteObject((*children)[i], indent + 2, out);
        out += i + 1 < children->size() ? ",\n" : "\n";
    }
    out.append(indent, ' ');
    out += "]}";
}

}  // namespace

std::string ToStageText(const Json& root) {
    std::string out;
    WriteObject(root, 0, out);
    return out + "\n";
}

}  // namespace stagegen
