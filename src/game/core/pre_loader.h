// The one way the game brings authored content into the scene: load a template or a sound
// clip by path, wait one physics step (so a long boot spreads over frames), make the copy
// where asked and hand the result to a callback. A template loaded for a copy is read for it
// and not kept; one loaded raw stays in the asset cache. A path that names nothing is not an error:
// the callback gets null and a warning is logged.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/template.h"
#include "engine/audio/sound_clip.h"
#include "engine/routine/routine.h"
#include "engine/scene/game_object.h"

namespace Quarvel {

class PreLoader {
public:
    PreLoader() = delete;

    using ObjectCallback = std::function<void(engine::GameObject*)>;

    // A copy at the scene root, placed as the template is.
    static engine::Routine Load(std::string path, ObjectCallback act);
    // A copy under `parent`, keeping the template's local placement.
    static engine::Routine Load(std::string path, ObjectCallback act, engine::GameObject* parent);
    // As above; after `act` returns the copy is made active or inactive.
    static engine::Routine Load(std::string path, ObjectCallback act, bool active);
    static engine::Routine Load(std::string path, ObjectCallback act, engine::GameObject* parent,
                                bool active);
    // The template itself, not copied.
    static engine::Routine LoadRaw(
        std::string path, std::function<void(std::shared_ptr<const engine::Template>)> act);
    // Whether a template file is at the path, without reading it (for a template read later,
    // when it is needed); the same step and warning as the loads.
    static engine::Routine Find(std::string path, std::function<void(bool)> act);
    static engine::Routine LoadAudio(
        std::string path, std::function<void(std::shared_ptr<const engine::SoundClip>)> act);

    template <class T>
    static T* Get(engine::GameObject* obj) {
        return obj ? obj->GetComponent<T>() : nullptr;
    }

private:
    static engine::Routine LoadCopy(std::string path, ObjectCallback act,
                                    engine::Ref<engine::GameObject> parent, bool hasParent,
                                    int active);
    static void WarnMissing(const std::string& path);
};

}  // namespace Quarvel
