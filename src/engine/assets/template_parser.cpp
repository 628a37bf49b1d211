// Template JSON reading and the checks that let copies run without failing: every component
// type and field is looked up, every value is fed once to its codec on a scratch copy, and
// every reference path is resolved there.
#include "engine/assets/template_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Turns a template's JSON tree into a flat list of objects plus a table of resolved reference
// paths. ReadObject walks the tree depth first, checking its shape and moving the field values
// out. Check then builds the same tree in a scratch scene, loads those values into real components
// and resolves the references they ask for. The two passes share `objects` and `wheres_`, so Check
// can only run after ReadObject has succeeded. The first fault ends the work, leaving its JSON
// path and reason in `error`.
std::string Member(const std::string& where, std::string_view key) {
    return where + "/" + std::string(key);
}

// With where "/children/0", key "components" and index 1 this gives "/children/0/components/1"; an
// empty `where` gives a path that starts at the root.
std::string Item(const std::string& where, std::string_view key, size_t index) {
    return Member(where, key) + "/" + std::to_string(index);
}

// The object at `path` below `root` by child names; "" is the root. Strict about empty
// segments, unlike Transform::Find, so a typo never quietly names another object.
GameObject* FindInTemplate(GameObject& root, std::string_view path) {
    Transform* current = &root.transform;
    if (path.empty()) return &root;
    size_t start = 0;
    // The `<=` lets a trailing slash be seen: for "Body/" the second pass starts at 5, equal to
    // the size, finds an empty name and fails. For "Body" the start becomes 5, past the size of 4,
    // and the loop ends.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view name = path.substr(start, slash - start);
        if (name.empty()) return nullptr;
        Transform* next = nullptr;
        // Among siblings of the same name the first one wins, so a path cannot reach the later
        // ones.
        for (Transform* child : current->Children()) {
            if (child->Owner().Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        start = slash + 1;
    }
    return &current->Owner();
}

using CheckContext = CollectingLoadContext;

// Writes references back as template paths, to see which ones came out empty.
class TemplatePathContext final : public FieldSaveContext {
public:
    explicit TemplatePathContext(const GameObject& root) : root_(root) {}
    std::string PathOf(const GameObject& object) const override {
        std::string path;
        // Climbs from the object and puts each parent's name in front, stopping below the root.
        // The root itself therefore gives "", the same spelling FindInTemplate accepts for it.
        for (const Transform* t = &object.transform; t && &t->Owner() != &root_; t = t->Parent())
            path = path.empty() ? t->Owner().Name() : t->Owner().Name() + "/" + path;
        return path;
    }

private:
    const GameObject& root_;
};

// Where a path given in `input` came back as null in `saved`: a reference whose object exists
// but does not carry the component the field wants.
std::optional<std::pair<std::string, std::string>> FirstLostReference(const Json& input,
                                                                      const Json& saved) {
    // Both values are walked side by side, and each level puts its own step in front on the way
    // out. Input {"targets": ["Body", "Head"]} saved as {"targets": ["Body", null]} gives
    // "/targets/1" and "Head". A null in the input is no loss, since only a text that turned null
    // counts.
    if (input.is_string() && saved.is_null())
        return std::make_pair(std::string(), input.get<std::string>());
    if (input.is_array() && saved.is_array()) {
        for (size_t i = 0; i < input.size() && i < saved.size(); ++i)
            if (auto lost = FirstLostReference(input[i], saved[i]))
                return std::make_pair("/" + std::to_string(i) + lost->first, lost->second);
    }
    if (input.is_object() && saved.is_object()) {
        for (auto it = input.begin(); it != input.end(); ++it)
            if (auto s = saved.find(it.key()); s != saved.end())
                if (auto lost = FirstLostReference(it.value(), *s))
                    return std::make_pair("/" + it.key() + lost->first, lost->second);
    }
    return std::nullopt;
}

// Holds the state of one parse. When either pass returns false, only `error` is meaningful and the
// lists may be partly filled.
class TemplateReader {
public:
    // Takes the field values out of `j`.
    bool ReadObject(Json& j, const std::string& where, int parent);
    bool Check();

    // Parents come before their children, and `parent` is an index into this same list, -1 for the
    // root.
    std::vector<TemplateObject> objects;
    // Keyed by the path as written in the fields, so copies can look a target up without walking
    // names again.
    std::map<std::string, TemplateReference, std::less<>> references;
    std::string error;

private:
    // Returns false so that a caller can record the fault and leave in one statement. The root's
    // empty path is shown as "/".
    bool Fail(const std::string& where, const std::string& message) {
        error = (where.empty() ? "/" : where) + ": " + message;
        return false;
    }
    bool ReadVec3(const Json& j, const std::string& where, Vec3& out);
    bool ReadComponent(Json& j, const std::string& where, TemplateComponent& out);
    std::string FieldWhere(size_t object, size_t component, std::string_view field) const {
        return Member(Item(wheres_[object], "components", component) + "/fields", field);
    }

    // Runs parallel to `objects`, because Check reports faults by object index after the JSON walk
    // is over.
    std::vector<std::string> wheres_;  // JSON path of each object, "" for the root
};

bool TemplateReader::ReadVec3(const Json& j, const std::string& where, Vec3& out) {
    // Whole numbers and fractions both pass. `out` is written only once all three are known to be
    // numbers, so a fault leaves it as it was.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        return Fail(where, "expected a list of 3 numbers");
    out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

bool TemplateReader::ReadComponent(Json& j, const std::string& where, TemplateComponent& out) {
    if (!j.is_object()) return Fail(where, "expected a component object");
    // Strange members are refused before anything is read, so a misspelt "enabled" is reported
    // instead of quietly leaving the default.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
            return Fail(Member(where, it.key()), "unknown member");
    const auto type = j.find("type");
    if (type == j.end()) return Fail(Member(where, "type"), "missing");
    if (!type->is_string()) return Fail(Member(where, "type"), "expected a text");
    out.type = TypeRegistry::Get().Find(type->get<std::string>());
    if (!out.type)
        return Fail(Member(where, "type"),
                    "unknown component type \"" + type->get<std::string>() + "\"");
    if (const auto enabled = j.find("enabled"); enabled != j.end()) {
        if (!enabled->is_boolean()) return Fail(Member(where, "enabled"), "expected true or false");
        out.enabled = enabled->get<bool>();
    }
    if (const auto fields = j.find("fields"); fields != j.end()) {
        if (!fields->is_object()) return Fail(Member(where, "fields"), "expected an object");
        out.fields.reserve(fields->size());
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            const FieldInfo* info = out.type->FindField(it.key());
            if (!info)
                return Fail(Member(where, "fields/" + it.key()),
                            out.type->Name() + " has no field \"" + it.key() + "\"");
            // The value is moved, not copied, so the document is no longer whole from here on,
            // even when a later check fails. The FieldInfo pointer saves Check a second lookup by
            // name.
            out.fields.push_back({info, std::move(it.value())});
        }
    }
    return true;
}

bool TemplateReader::ReadObject(Json& j, const std::string& where, int parent) {
    static constexpr std::array<std::string_view, 10> MEMBERS = {
        "name",     "tag",   "active",     "hidden",   "position",
        "rotation", "scale", "components", "children", "kind"};
    if (!j.is_object()) return Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool known = std::find(MEMBERS.begin(), MEMBERS.end(), it.key()) != MEMBERS.end();
        // "kind" belongs to the document as a whole, so it is accepted on the root alone and is an
        // unknown member on any child.
        if (!known || (it.key() == "kind" && parent >= 0))
            return Fail(Member(where, it.key()), "unknown member");
    }
    if (parent < 0) {
        if (const auto kind = j.find("kind"); kind != j.end() && *kind != "template")
            return Fail("/kind", "expected \"template\"");
    }
    const auto name = j.find("name");
    if (name == j.end()) return Fail(Member(where, "name"), "missing (every object needs a name)");
    if (!name->is_string()) return Fail(Member(where, "name"), "expected a text");

    TemplateObject o;
    o.name = name->get<std::string>();
    o.parent = parent;
    if (const auto tag = j.find("tag"); tag != j.end()) {
        if (!tag->is_string()) return Fail(Member(where, "tag"), "expected a text");
        o.tag = tag->get<std::string>();
    }
    // Both flags follow the same rule, so the loop pairs each key with a pointer to the member it
    // sets; an absent key keeps that member's default.
    for (auto [key, flag] : {std::pair{"active", &o.active}, std::pair{"hidden", &o.hidden}}) {
        if (const auto v = j.find(key); v != j.end()) {
            if (!v->is_boolean()) return Fail(Member(where, key), "expected true or false");
            *flag = v->get<bool>();
        }
    }
    if (const auto v = j.find("position"); v != j.end())
        if (!ReadVec3(*v, Member(where, "position"), o.position)) return false;
    if (const auto v = j.find("rotation"); v != j.end()) {
        Vec3 euler;
        if (!ReadVec3(*v, Member(where, "rotation"), euler)) return false;
        o.rotation = EulerToQuat(euler);
    }
    if (const auto v = j.find("scale"); v != j.end())
        if (!ReadVec3(*v, Member(where, "scale"), o.scale)) return false;
    if (const auto list = j.find("components"); list != j.end()) {
        if (!list->is_array()) return Fail(Member(where, "components"), "expected a list");
        o.components.resize(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            if (!ReadComponent((*list)[i], Item(where, "components", i), o.components[i]))
                return false;
    }

    // The object's index is fixed before its children are read, and they receive it as their
    // parent. A root with children Body and Tail, where Body holds HandL, is stored as root 0,
    // Body 1 (parent 0), HandL 2 (parent 1), Tail 3 (parent 0). An index is passed rather than a
    // pointer because the list may move as it grows.
    const int index = static_cast<int>(objects.size());
    objects.push_back(std::move(o));
    wheres_.push_back(where);
    if (const auto list = j.find("children"); list != j.end()) {
        if (!list->is_array()) return Fail(Member(where, "children"), "expected a list");
        for (size_t i = 0; i < list->size(); ++i)
            if (!ReadObject((*list)[i], Item(where, "children", i), index)) return false;
    }
    return true;
}

// Works in four steps whose order matters: create every object, add components and load their
// fields, assign the references, then save those fields again to find references that did not
// take.
bool TemplateReader::Check() {
    // A private scene: objects made unconstructed never run a hook, and all go with it. Its
    // clock never moves (nothing in it waits).
    const Time stillClock;
    Scene scratch(stillClock);
    std::vector<GameObject*> made;
    made.reserve(objects.size());
    std::unordered_map<const GameObject*, int> index;
    for (const TemplateObject& o : objects) {
        // The parent's entry in `made` exists already because parents are stored first.
        Transform* parent = o.parent < 0 ? nullptr : &made[o.parent]->transform;
        GameObject* object = scratch.CreateUnconstructed(o.name, parent);
        index.emplace(object, static_cast<int>(made.size()));
        made.push_back(object);
    }
    // A field that asked for references, with the slice of `context.pending` that belongs to it.
    // The field pointer stays valid because `objects` does not change during Check.
    struct WithReferences {
        std::string where;
        const TemplateField* field;
        Component* component;
        size_t first, count;
    };
    std::vector<WithReferences> withReferences;
    CheckContext context;
    for (size_t i = 0; i < objects.size(); ++i) {
        for (size_t c = 0; c < objects[i].components.size(); ++c) {
            const TemplateComponent& tc = objects[i].components[c];
            Component* component = tc.type->AddTo(*made[i]);
            for (const TemplateField& field : tc.fields) {
                // One context gathers the references of all fields, so the growth during a load
                // shows which are this field's. With 3 pending before and 5 after, first is 3 and
                // count is 2.
                const size_t before = context.pending.size();
                const bool ok = field.info->load(*component, field.value, context);
                // A message counts as a fault even when the load returned true, and it is
                // preferred to the general text because it is more exact.
                if (!ok || !context.message.empty())
                    return Fail(FieldWhere(i, c, field.info->name),
                                context.message.empty()
                                    ? "does not fit a " + field.info->typeName + " field"
                                    : context.message);
                if (context.pending.size() > before)
                    withReferences.push_back({FieldWhere(i, c, field.info->name), &field, component,
                                              before, context.pending.size() - before});
            }
        }
    }
    // Waits until every object has its components, since a field may refer to a component on an
    // object later in the list.
    for (const WithReferences& w : withReferences) {
        for (size_t k = w.first; k < w.first + w.count; ++k) {
            auto& pending = context.pending[k];
            GameObject* target = FindInTemplate(*made.front(), pending.path);
            if (!target) return Fail(w.where, "no object \"" + pending.path + "\" in the template");
            pending.assign(target);
            // A path used by several fields is entered once; the tree no longer changes, so each
            // use resolves to the same object.
            references.try_emplace(pending.path, TemplateReference{index.at(target), {}});
        }
    }
    const TemplatePathContext paths(*made.front());
    for (const WithReferences& w : withReferences) {
        // Assigning does not report a target of the wrong kind, so the field is written back and
        // compared with its input: a path that returns as null found no fitting component.
        const Json saved = w.field->info->save(*w.component, paths);
        if (auto lost = FirstLostReference(w.field->value, saved))
            return Fail(w.where + lost->first, "\"" + lost->second +
                                                   "\" has no component of the type this field "
                                                   "refers to");
    }
    return true;
}

}  // namespace

std::shared_ptr<const Template> ParseTemplate(const Json& doc, std::string& error) {
    // The temporary copy selects the overload that takes the document by rvalue and leaves the
    // caller's document untouched.
    return ParseTemplate(Json(doc), error);
}

std::shared_ptr<const Template> ParseTemplate(Json&& doc, std::string& error) {
    TemplateReader reader;
    // The -1 marks the root. Check relies on the `||`: a successful ReadObject has stored at least
    // the root, which Check takes from the front of its list. On success `error` is not written.
    if (!reader.ReadObject(doc, "", -1) || !reader.Check()) {
        error = reader.error;
        return nullptr;
    }
    return std::make_shared<Template>(std::move(reader.objects), std::move(reader.references));
}

}  // namespace engine
