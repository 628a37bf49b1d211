/*
 * Runs each callback from a coroutine on one shared component, which the first wait creates on a
 * hidden object. Both public waits call CheckInit before they use the instance, and each coroutine
 * marks the first completion before it runs the callback.
 */
#include "game/core/chronos.h"

#include "engine/world.h"
#include "game/core/qe_log.h"

TL_REGISTER_COMPONENT(Quarvel::Chronos)

namespace Quarvel {

void Chronos::Awake() {
    // A second copy destroys its whole object, so the waits stay with the first.
    if (instance && instance.Get() != this) {
        engine::CurrentScene().Destroy(gameObject);
        return;
    }
    instance = this;
}

void Chronos::CheckInit() {
    if (instance) return;
    QeLog::Dc("Chronos usage detected!!");
    QeLog::Dc("Chronos Init...");
    engine::GameObject* host = engine::CurrentScene().CreateObject("[UTILITY]Chronos");
    host->SetHiddenFromListing(true);
    instance = host->AddComponent<Chronos>();
}

void Chronos::IsInitDone() {
    if (chronosInit) return;
    QeLog::Dc("Chronos Init Done!");
    chronosInit = true;
}

void Chronos::WaitOnSecond(std::function<void()> act, float delay) {
    CheckInit();
    instance->StartRoutine(instance->_WaitOnSecond(std::move(act), delay));
}

void Chronos::WaitOnRealtimeSecond(std::function<void()> act, float delay) {
    CheckInit();
    instance->StartRoutine(instance->_WaitOnRealtimeSecond(std::move(act), delay));
}

// The callback is taken by value, so the coroutine still owns it after the caller has returned.
engine::Routine Chronos::_WaitOnSecond(std::function<void()> act, float delay) {
    co_await engine::WaitSeconds(delay);
    IsInitDone();
    act();
}

engine::Routine Chronos::_WaitOnRealtimeSecond(std::function<void()> act, float delay) {
    co_await engine::WaitRealSeconds(delay);
    IsInitDone();
    act();
}

void Chronos::ResetForTests() {
    instance.Reset();
    chronosInit = false;
}

}  // namespace Quarvel
