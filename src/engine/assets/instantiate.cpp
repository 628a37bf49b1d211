// Template copying.
#include "engine/assets/instantiate.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

using CopyContext = CollectingLoadContext;

}  // namespace

// Works in two passes: the first creates the objects and loads their fields, the second assigns
// object references. A field may refer to an object that comes later in the list, so references
// wait in `context.pending` until all objects exist.
GameObject* Instantiate(Scene& scene, const Template& source, Transform* parent) {
    const std::vector<TemplateObject>& objects = source.Objects();
    std::vector<GameObject*> made;
    made.reserve(objects.size());
    CopyContext context;
    for (const TemplateObject& o : objects) {
        // Depth-first order puts a parent before its children, so `made[o.parent]` is already
        // there. An object with parent 0 goes under `made[0]`; the root has -1 and goes under the
        // caller's `parent`.
        Transform* under = o.parent < 0 ? parent : &made[o.parent]->transform;
        GameObject* object = scene.CreateUnconstructed(o.name, under);
        made.push_back(object);
        if (o.tag != object->Tag()) object->SetTag(o.tag);
        object->SetActive(o.active);
        object->SetHiddenFromListing(o.hidden);
        object->transform.SetLocalPosition(o.position);
        object->transform.SetLocalRotation(o.rotation);
        object->transform.SetLocalScale(o.scale);
        for (const TemplateComponent& tc : o.components) {
            Component* component = tc.type->AddTo(*object);
            component->SetEnabled(tc.enabled);
            for (const TemplateField& field : tc.fields) {
                // Parsed templates were checked already; a failure here is a codec whose
                // Save and Load disagree (copies of live objects).
                if (!field.info->load(*component, field.value, context) ||
                    !context.message.empty()) {
                    log::Error("copy of \"" + source.Name() + "\": " + o.name + " " +
                               tc.type->Name() + "." + field.info->name + ": " +
                               (context.message.empty() ? "value does not fit" : context.message));
                    // One context serves all fields, so a message left here would make the next
                    // field count as failed too.
                    context.message.clear();
                }
            }
        }
    }
    for (CopyContext::Pending& p : context.pending) {
        const TemplateReference* ref = source.FindReference(p.path);
        GameObject* target = nullptr;
        // An index of 0 or more picks the copy's own object, -1 the outside one. An unknown path
        // assigns null.
        if (ref) target = ref->object >= 0 ? made[ref->object] : ref->external.Get();
        p.assign(target);
    }
    // Has to follow the reference pass, or hooks would run with references still unset.
    scene.FinishConstruction(*made.front());
    return made.front();
}

GameObject* Instantiate(const GameObject& live, Transform* parent) {
    Scene& scene = parent ? parent->Owner().GetScene() : live.GetScene();
    // The template is finished before any object is created, so `parent` may lie inside `live`
    // without the copy including itself.
    return Instantiate(scene, *Template::FromObject(live), parent);
}

}  // namespace engine
