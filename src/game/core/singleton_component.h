// Base of the managers: one live instance per manager type, found in the scene or made on
// first access.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace detail {
// Every singleton type's reset, so tests can start each case from a fresh process state.
std::vector<std::function<void()>>& SingletonResets();
}  // namespace detail

// Forgets every manager instance and the "application is quitting" marks (tests only).
void ResetSingletonsForTests();

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The live T, or null once any T has been destroyed (the application is shutting down).
    static T* Instance() {
        [[maybe_unused]] static const bool resetRegistered = [] {
            detail::SingletonResets().push_back([] {
                _instance.Reset();
                applicationIsQuitting = false;
            });
            return true;
        }();
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(Lock());
        if (_instance) return _instance.Get();

        auto& scene = engine::CurrentScene();
        _instance = scene.FindFirstActive<T>();
        if (scene.CountActive<T>() > 1) {
            // More than one: keep the first, quietly.
            _instance->gameObject->MarkSurviveSceneChange();
            return _instance.Get();
        }
        if (!_instance) {
            engine::GameObject* holder = scene.CreateObject("");
            T* made = holder->AddComponent<T>();
            _instance = made;
            holder->SetName("(SINGLETON) " + T::StaticType().Name());
            holder->MarkSurviveSceneChange();
        }
        return _instance.Get();
    }

    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

    // Only a component that has been live in a scene counts: loading a template that carries a
    // manager (the game scene) checks it on scratch copies that never wake, and those going away
    // must not end the manager's lookups.
    ~SingletonComponent() override {
        if (IsAwake()) applicationIsQuitting = true;
    }

private:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
    static inline engine::Ref<T> _instance;
    static inline bool applicationIsQuitting = false;
};
