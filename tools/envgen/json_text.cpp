// The generated files' layout: two-space indents, a member on one line when it fits.
#include "envgen/json_text.h"

#include <cmath>

namespace envgen {

namespace {

constexpr size_t LINE_WIDTH = 100;

std::string Scalar(const Json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers print without a fraction, and -0 as 0, so equal values read the same.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
    }
    return v.dump();
}

std::string OneLine(const Json& v) {
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + OneLine(v[i]);
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : v.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + OneLine(member);
            first = false;
        }
        return out + "}";
    }
    return Scalar(v);
}

// A record of plain values (a mesh part, a placement): one line however long, so a file has
// one line per part.
bool IsFlatRecord(const Json& v) {
    if (!v.is_object()) return false;
    for (const auto& [key, member] : v.items()) {
        if (member.is_object()) return false;
        if (member.is_array())
            for (const Json& e : member)
                if (e.is_structured()) return false;
    }
    return true;
}

// `lead` is what already stands on the line before the value (indent and key).
void Write(const Json& v, size_t indent, size_t lead, std::string& out) {
    const std::string line = OneLine(v);
    if (!v.is_structured() || v.empty() || lead + line.size() <= LINE_WIDTH || IsFlatRecord(v)) {
        out += line;
        return;
    }
    const std::string inner(indent + 2, ' ');
    const bool array = v.is_array();
    out += array ? "[\n" : "{\n";
    size_t i = 0;
    for (const auto& [key, member] : v.items()) {
        out += inner;
        size_t memberLead = inner.size();
        if (!array) {
            const std::string name = Json(key).dump() + ": ";
            out += name;
            memberLead += name.size();
        }
        Write(member, indent + 2, memberLead, out);
        out += ++i < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (array ? "]" : "}");
}

}  // namespace

std::string ToJsonText(const Json& value) {
    std::string out;
    Write(value, 0, 0, out);
    return out + "\n";
}

}  // namespace envgen
