// Templates: storage, reference look-up, and templates taken from live objects.
#include "engine/assets/template.h"

#include <cassert>
#include <unordered_map>

#include "engine/scene/game_object.h"

namespace engine {

Template::Template(std::vector<TemplateObject> objects,
                   std::map<std::string, TemplateReference, std::less<>> references)
    : Asset("template"), objects_(std::move(objects)), references_(std::move(references)) {
    // Name() and Instantiate() take the first object unchecked. The assert vanishes in NDEBUG
    // builds, so callers must keep this rule themselves.
    assert(!objects_.empty() && "a template has at least its root");
}

const TemplateReference* Template::FindReference(std::string_view path) const {
    // The map's transparent comparison finds a string_view without building a string. The returned
    // pointer lasts as long as the template.
    auto it = references_.find(path);
    return it == references_.end() ? nullptr : &it->second;
}

namespace {

// Names objects by position in the copy, so siblings of the same name stay apart. The names
// never leave the template, so they need not be readable.
class LiveSaveContext final : public FieldSaveContext {
public:
    // Holds the index by reference, so the map must outlive this context.
    explicit LiveSaveContext(const std::unordered_map<const GameObject*, int>& index)
        : index_(index) {}

    // Besides naming the object, this records where the name leads, so the template ends up with
    // just the references its fields use. The maps are mutable because saving goes through a const
    // context.
    std::string PathOf(const GameObject& object) const override {
        if (auto it = index_.find(&object); it != index_.end()) {
            std::string key = "#" + std::to_string(it->second);
            // When several fields refer to the same object, the first entry stays and they share
            // the key: object 3 is "#3" for all of them.
            references_.try_emplace(key, TemplateReference{it->second, {}});
            return key;
        }
        auto known = externals_.find(&object);
        if (known == externals_.end()) {
            // Numbered by first use: the first outside object is "#outside0", the next
            // "#outside1". `externals_` remembers the key, so a repeated reference gets the same
            // one.
            std::string key = "#outside" + std::to_string(externals_.size());
            references_.try_emplace(
                key, TemplateReference{-1, Ref<GameObject>(const_cast<GameObject*>(&object))});
            known = externals_.emplace(&object, std::move(key)).first;
        }
        return known->second;
    }

    // Empties the context, so call it once, after the last field is saved.
    std::map<std::string, TemplateReference, std::less<>> TakeReferences() {
        return std::move(references_);
    }

private:
    const std::unordered_map<const GameObject*, int>& index_;
    mutable std::unordered_map<const GameObject*, std::string> externals_;
    mutable std::map<std::string, TemplateReference, std::less<>> references_;
};

}  // namespace

std::shared_ptr<const Template> Template::FromObject(const GameObject& root) {
    std::vector<const GameObject*> order;
    std::vector<int> parents;
    std::unordered_map<const GameObject*, int> index;
    // Depth-first, children in order: the same order a parsed template has.
    std::vector<std::pair<const GameObject*, int>> stack{{&root, -1}};
    while (!stack.empty()) {
        // Copies the entry, because pop_back destroys it.
        auto [object, parent] = stack.back();
        stack.pop_back();
        const int at = static_cast<int>(order.size());
        index.emplace(object, at);
        order.push_back(object);
        parents.push_back(parent);
        const auto& children = object->transform.Children();
        // Pushed in reverse because the stack gives back the last one first. With children A and
        // B, and A1 under A, the order is root 0, A 1, A1 2, B 3, so a parent's number is lower
        // than its children's, as Instantiate() needs.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(&(*it)->Owner(), at);
    }

    // The index has to be complete before the first field is saved; otherwise a reference to an
    // object further down the tree would be taken for one outside.
    LiveSaveContext context(index);
    std::vector<TemplateObject> objects(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const GameObject& live = *order[i];
        TemplateObject& o = objects[i];
        o.name = live.Name();
        o.tag = live.Tag();
        o.active = live.ActiveSelf();
        o.hidden = live.HiddenFromListing();
        o.position = live.transform.LocalPosition();
        o.rotation = live.transform.LocalRotation();
        o.scale = live.transform.LocalScale();
        o.parent = parents[i];
        o.components.reserve(live.Components().size());
        for (const auto& component : live.Components()) {
            TemplateComponent& c = o.components.emplace_back();
            c.type = &component->Type();
            c.enabled = component->Enabled();
            c.fields.reserve(c.type->Fields().size());
            for (const FieldInfo& field : c.type->Fields())
                c.fields.push_back({&field, field.save(*component, context)});
        }
    }
    // The references are taken last because each save above may add to them.
    return std::make_shared<Template>(std::move(objects), context.TakeReferences());
}

}  // namespace engine
