/*
 * Each routine here looks its asset up first, suspends for one physics step and then reports
 * through the callback. The four Load overloads only turn their arguments into LoadCopy's
 * hasParent flag and three-way active value, so the rules for copying live in one place. LoadCopy
 * lets go of its source when the routine ends, while LoadRaw and LoadAudio pass a shared pointer
 * on to the callback. A failed lookup goes through WarnMissing and then arrives as null or false,
 * so a callback must test its argument.
 */
#include "game/core/pre_loader.h"

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/world.h"
#include "game/core/qe_log.h"

namespace Quarvel {

namespace {
// Third value beside 0 and 1 for LoadCopy's active argument: SetActive is not called at all.
constexpr int KEEP_ACTIVE_STATE = -1;
}

void PreLoader::WarnMissing(const std::string& path) {
    QeLog::W("This Path: " + path + " may not be found, therefore return null");
}

// The path, callback and parent are taken by value because the coroutine frame must still hold
// them after the wait, when the caller's own variables may be gone. hasParent tells "no parent
// wanted" from "parent gone", which both leave the reference empty.
engine::Routine PreLoader::LoadCopy(std::string path, ObjectCallback act,
                                    engine::Ref<engine::GameObject> parent, bool hasParent,
                                    int active) {
    // What the game copies through here it copies once or twice (a screen, a character, an
    // environment, the rival), so the template is read for the copy and not kept.
    const auto source = engine::Assets().LoadUnkept<engine::Template>(path);
    co_await engine::NextPhysicsStep();
    engine::GameObject* copy = nullptr;
    // A parent that vanished during the wait gets no copy rather than one at the root.
    if (source && (!hasParent || parent))
        copy = engine::Instantiate(*source, hasParent ? &parent->transform : nullptr);
    if (!copy) {
        WarnMissing(path);
        if (act) act(nullptr);
        co_return;
    }
    // The callback may destroy the copy, so the state change below goes through a reference that
    // can be tested again, not through the raw pointer.
    engine::Ref<engine::GameObject> made = copy;
    if (act) act(copy);
    if (active != KEEP_ACTIVE_STATE && made) made->SetActive(active == 1);
}

engine::Routine PreLoader::Load(std::string path, ObjectCallback act) {
    return LoadCopy(std::move(path), std::move(act), nullptr, false, KEEP_ACTIVE_STATE);
}

engine::Routine PreLoader::Load(std::string path, ObjectCallback act, engine::GameObject* parent) {
    return LoadCopy(std::move(path), std::move(act), parent, true, KEEP_ACTIVE_STATE);
}

engine::Routine PreLoader::Load(std::string path, ObjectCallback act, bool active) {
    return LoadCopy(std::move(path), std::move(act), nullptr, false, active ? 1 : 0);
}

engine::Routine PreLoader::Load(std::string path, ObjectCallback act, engine::GameObject* parent,
                                bool active) {
    return LoadCopy(std::move(path), std::move(act), parent, true, active ? 1 : 0);
}

engine::Routine PreLoader::LoadRaw(
    std::string path, std::function<void(std::shared_ptr<const engine::Template>)> act) {
    auto source = engine::Assets().Load<engine::Template>(path);
    co_await engine::NextPhysicsStep();
    if (!source) WarnMissing(path);
    if (act) act(std::move(source));
}

engine::Routine PreLoader::Find(std::string path, std::function<void(bool)> act) {
    // The answer is taken before the wait, so a callback gets the state of one step earlier.
    const bool found = engine::Assets().HasFile(path, ".json");
    co_await engine::NextPhysicsStep();
    if (!found) WarnMissing(path);
    if (act) act(found);
}

engine::Routine PreLoader::LoadAudio(
    std::string path, std::function<void(std::shared_ptr<const engine::SoundClip>)> act) {
    auto clip = engine::Assets().Load<engine::SoundClip>(path);
    co_await engine::NextPhysicsStep();
    if (!clip) WarnMissing(path);
    if (act) act(std::move(clip));
}

}  // namespace Quarvel
