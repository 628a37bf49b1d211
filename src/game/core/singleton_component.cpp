/*
 * Keeps the list of singleton resets and runs them in order of registration.
 */
#include "game/core/singleton_component.h"

namespace detail {
std::vector<std::function<void()>>& SingletonResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace detail

void ResetSingletonsForTests() {
    for (auto& reset : detail::SingletonResets()) reset();
}
