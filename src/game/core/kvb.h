// The plain log used by the session, world and services code: untagged lines, information and
// warnings only in development builds, errors always.
#pragma once

#include "engine/platform/log.h"
#include "game/core/text_form.h"

class KVB {
public:
    KVB() = delete;

    // Overwritten with the build's development flag when the services controller starts.
    static inline bool isDebugBuild = true;

    template <class T>
    static void Log(const T& obj) {
        if (isDebugBuild) engine::log::Info(TextForm(obj));
    }
    template <class T>
    static void LogWarning(const T& obj) {
        if (isDebugBuild) engine::log::Warning(TextForm(obj));
    }
    template <class T>
    static void LogError(const T& obj) {
        engine::log::Error(TextForm(obj));
    }
};
