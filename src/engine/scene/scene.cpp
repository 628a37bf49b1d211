/*
 * Owns the scene's objects and carries them from creation through start to destruction. Components
 * register in lists that the frame steps walk, wait in a queue for their Start, and leave when a
 * queued destruction falls due in ProcessDestructions. Removal from the object and component lists
 * writes null instead of erasing, so stored indices and passes by index stay valid until Compact
 * closes the holes. The list of roots is erased from directly.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/type_registry.h"
#include "engine/time/time.h"

namespace engine {

Scene::Scene(const Time& clock, SceneServices services) : clock_(clock), services_(services) {}

Scene::~Scene() { DestroyAllNow(); }

GameObject* Scene::Create(std::string name, Transform* parent, bool constructed) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects_.back().get();
    object->sceneIndex_ = objects_.size() - 1;
    object->constructed_ = constructed;
    if (parent) {
        // Both directions of the link are set before the refresh below, which reads the parent's
        // active flag.
        object->transform.parent_ = parent;
        parent->children_.push_back(&object->transform);
    } else {
        roots_.push_back(object);
    }
    // The cached flag starts false, so this turns it on under an active parent or at the root. An
    // unconstructed object stays inactive.
    object->RefreshActive(true);
    return object;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    return Create(std::move(name), parent, true);
}

GameObject* Scene::CreateUnconstructed(std::string name, Transform* parent) {
    return Create(std::move(name), parent, false);
}

void Scene::FinishConstruction(GameObject& root) {
    // Mark the whole subtree first so hooks of early objects already see later ones as built.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->constructed_ = true;
        for (Transform* child : o->transform.Children()) stack.push_back(&child->Owner());
    }
    // The copy was inactive until now, so this one refresh activates it from the root down and
    // runs the hooks. Parts whose own active flag is off stay inactive.
    root.RefreshActive(true);
}

namespace {
// Whether `component` is in the frame step `step` lists of its scene.
bool HasStep(const Component& component, int step) {
    const TypeInfo::FrameSteps& steps = component.Type().Steps();
    // The order must match FrameStep, whose values also index stepping_.
    const bool has[] = {steps.fixedUpdate, steps.update, steps.lateUpdate};
    return has[step];
}

// Clears `component`'s entry at `index` of `list`, which its index names.
void ClearEntry(std::vector<Component*>& list, size_t index, const Component* component) {
    if (index < list.size() && list[index] == component) list[index] = nullptr;
}

// Drops the null entries of `list`, keeping the order, and tells each entry that moves its new
// place. Entries before the first hole stay where they are and are not visited.
template <class Entry, class Moved>
void CompactList(std::vector<Entry>& list, Moved&& moved) {
    // For a, null, b, null, c, writing starts at 1: b moves to 1, c to 2, and the tail is erased.
    // Reading stays ahead of writing after the first hole, so no entry is moved onto itself.
    size_t write = static_cast<size_t>(std::find(list.begin(), list.end(), nullptr) - list.begin());
    for (size_t read = write; read < list.size(); ++read) {
        if (!list[read]) continue;
        list[write] = std::move(list[read]);
        moved(list[write], write);
        ++write;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(write), list.end());
}
}  // namespace

void Scene::RegisterComponent(Component* component) {
    // The index is taken before the push, so it equals the new entry's position. Appending here
    // and compacting in order keep the lists in creation order.
    component->sceneIndex_ = components_.size();
    components_.push_back(component);
    for (int step = 0; step < 3; ++step) {
        if (!HasStep(*component, step)) continue;
        component->stepIndex_[step] = stepping_[step].size();
        stepping_[step].push_back(component);
    }
}

// Must run while the component is still alive, because its type and stored indices locate the
// entries to clear.
void Scene::Unregister(Component* component) {
    ClearEntry(components_, component->sceneIndex_, component);
    // Only a component waiting for its Start is in the start queue.
    if (component->queuedForStart_)
        std::replace(pendingStart_.begin(), pendingStart_.end(), component,
                     static_cast<Component*>(nullptr));
    for (int step = 0; step < 3; ++step)
        if (HasStep(*component, step))
            ClearEntry(stepping_[step], component->stepIndex_[step], component);
}

void Scene::QueueStart(Component* component) {
    // A component is queued at most once at a time and not at all after it has started.
    if (component->started_ || component->queuedForStart_) return;
    component->queuedForStart_ = true;
    pendingStart_.push_back(component);
}

void Scene::RunPendingStarts() {
    // The queue and the batch trade buffers, so queueing starts allocates nothing once warm.
    std::vector<Component*> batch = std::move(startScratch_);
    batch.clear();
    // Starts queued by a Start hook go into the emptied queue and wait for the next call.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (!c) continue;  // destroyed meanwhile
        // Cleared before the activity check, so a component skipped as inactive can be queued
        // again later.
        c->queuedForStart_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so disabling and enabling the component inside Start does not queue
        // it a second time.
        c->started_ = true;
        c->Start();
    }
    startScratch_ = std::move(batch);
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // The weak handle lets the object die before the entry is due. At game time 10 a delay of 2.5
    // is due at 12.5, and a negative delay counts as zero.
    destroyQueue_.push_back(
        {Ref<Object>(object), clock_.time + std::max(0.0f, delaySeconds), false});
}

void Scene::Destroy(Component* component) {
    if (!component) return;
    destroyQueue_.push_back({Ref<Object>(component), clock_.time, true});
}

void Scene::ChangeScene() {
    // Destroy only queues here, so roots_ does not change during the loop.
    for (GameObject* root : roots_)
        if (!root->survives_) Destroy(root);
}

void Scene::ProcessDestructions() {
    const double gameTime = clock_.time;
    if (!destroyQueue_.empty()) {
        // Entries added by OnDestroy hooks wait for the next frame. The buffers are kept, so a
        // frame with destructions pending but none due allocates nothing.
        std::vector<PendingDestroy> due = std::move(dueScratch_);
        due.clear();
        size_t later = 0;
        for (const PendingDestroy& entry : destroyQueue_) {
            if (entry.due <= gameTime + Time::EPSILON)
                due.push_back(entry);
            else
                destroyQueue_[later++] = entry;
        }
        destroyQueue_.resize(later);
        for (auto& entry : due) {
            Object* target = entry.target.Get();
            // Covers an object queued twice, or a component that already went with its object.
            if (!target) continue;
            if (entry.isComponent)
                DestroyComponentImmediate(static_cast<Component*>(target));
            else
                DestroyImmediate(static_cast<GameObject*>(target));
        }
        dueScratch_ = std::move(due);
    }
    // Compaction waits until the whole batch is done, so the lists shift once rather than per
    // destruction.
    if (needsCompaction_) Compact();
}

void Scene::DestroyComponentImmediate(Component* component) {
    component->SetLive(false);
    component->StopAllRoutines();
    // OnDestroy runs only for a component whose awake_ flag is set, and while the component is
    // still registered and owned.
    if (component->awake_) component->OnDestroy();
    Unregister(component);
    auto& owned = component->gameObject->components_;
    // Erasing the owning pointer frees the component, so nothing may use it after this statement.
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [component](const auto& p) { return p.get() == component; }),
                owned.end());
    needsCompaction_ = true;
}

void Scene::DestroyImmediate(GameObject* object) {
    // A hook that destroys the same object again returns here, leaving the work to the outer call.
    if (object->destroyRequested_) return;
    // Disable hooks run for the whole subtree first, then destroy hooks, then memory goes.
    object->destroyRequested_ = true;
    // With the request flag set, the refresh computes inactive for this object and therefore for
    // its descendants.
    object->RefreshActive(true);
    // The kept buffer, unless a hook below destroys at once too (then that call makes its own).
    std::vector<GameObject*> subtree = std::move(subtreeScratch_);
    subtree.assign(1, object);
    // The list grows while it is walked, which places every parent before its children. Marking
    // each descendant also makes a nested destruction of it return early.
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroyRequested_ = true;
        for (Transform* child : subtree[i]->transform.Children())
            subtree.push_back(&child->Owner());
    }
    for (GameObject* o : subtree) {
        // The size is read again on each pass, because OnDestroy may add components to the object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->StopAllRoutines();
            if (c->awake_) c->OnDestroy();
        }
    }
    object->transform.Detach();
    // Comes after Detach, since OnParentChanged appends an object that has lost its parent to
    // roots_.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    for (GameObject* o : subtree) {
        for (const auto& c : o->components_) Unregister(c.get());
        o->components_.clear();
    }
    // Free children before parents so no transform points at freed memory.
    std::reverse(subtree.begin(), subtree.end());
    for (GameObject* o : subtree) {
        o->transform.children_.clear();
        o->transform.parent_ = nullptr;
        // Resetting the pointer frees the object but keeps its place in the list, so the indices
        // of the others hold until compaction.
        if (o->sceneIndex_ < objects_.size() && objects_[o->sceneIndex_].get() == o)
            objects_[o->sceneIndex_].reset();
    }
    subtreeScratch_ = std::move(subtree);
    needsCompaction_ = true;
}

void Scene::Compact() {
    // Each stored index is rewritten as its entry moves, since later removals use it to find the
    // entry.
    CompactList(objects_, [](std::unique_ptr<GameObject>& o, size_t at) { o->sceneIndex_ = at; });
    CompactList(components_, [](Component* c, size_t at) { c->sceneIndex_ = at; });
    CompactList(pendingStart_, [](Component*, size_t) {});
    for (int step = 0; step < 3; ++step)
        CompactList(stepping_[step], [step](Component* c, size_t at) { c->stepIndex_[step] = at; });
    needsCompaction_ = false;
}

void Scene::DestroyAllNow() {
    // Works on a copy, because each destruction erases its root from roots_.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) DestroyImmediate(root);
    // Drops requests still waiting, including those queued by the hooks that just ran.
    destroyQueue_.clear();
    Compact();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        // For "/A/B/C" the leading slash goes, rootName is "A" and rest is "B/C". If one root
        // named "A" lacks that path, the next root of the same name is tried.
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* root : roots_) {
            if (root->Name() != rootName) continue;
            if (Transform* t = root->transform.Find(rest)) return &t->Owner();
        }
        return nullptr;
    }
    // Null entries can remain between a destruction and the next compaction, so each pointer is
    // tested first.
    for (const auto& o : objects_)
        if (o && o->ActiveInHierarchy() && o->Name() == nameOrPath) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // Results follow the object list, which is in creation order, and leave out objects inactive
    // in the hierarchy.
    for (const auto& o : objects_)
        if (o && o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
    return out;
}

}  // namespace engine
