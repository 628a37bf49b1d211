// The game's tagged log: "[Qe >> ...]" lines, written only while debugging is on.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "game/core/text_form.h"

// The public calls differ only in the level, type and kind they hand to Write, which builds the
// line. For example W("low", "ads") gives "[Qe >> ADS >> WARNING]: low".
class QeLog {
public:
    QeLog() = delete;

    // When false every write does nothing (the message is not even turned into text).
    static inline bool debugActive = true;

    template <class M>
    static void D(const M& msg) {
        Write(engine::log::Level::INFO, "", "DEBUG", msg);
    }
    template <class M>
    static void D(const M& msg, std::string_view type) {
        Write(engine::log::Level::INFO, type, "DEBUG", msg);
    }
    template <class M>
    static void W(const M& msg) {
        Write(engine::log::Level::WARNING, "", "WARNING", msg);
    }
    template <class M>
    static void W(const M& msg, std::string_view type) {
        Write(engine::log::Level::WARNING, type, "WARNING", msg);
    }
    template <class M>
    static void E(const M& msg) {
        Write(engine::log::Level::ERROR, "", "ERROR", msg);
    }
    template <class M>
    static void E(const M& msg, std::string_view type) {
        Write(engine::log::Level::ERROR, type, "ERROR", msg);
    }
    // Lines of the delayed-action service.
    template <class M>
    static void Dc(const M& msg) {
        // The type is fixed, so these lines start with "[Qe >> CHRONOS >> UTILITY]: ".
        Write(engine::log::Level::INFO, "CHRONOS", "UTILITY", msg);
    }

private:
    template <class M>
    static void Write(engine::log::Level level, std::string_view type, std::string_view kind,
                      const M& msg) {
        // Tested before TextForm runs, but an argument the caller joins together itself has
        // already been built by then.
        if (!debugActive) return;
        std::string line = "[Qe >> ";
        // toupper is undefined for negative values, so each char passes through unsigned char
        // first.
        for (char c : type) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Without a type the second separator is left out too: D(5) gives "[Qe >> DEBUG]: 5".
        if (!type.empty()) line += " >> ";
        line += kind;
        line += "]: ";
        line += TextForm(msg);
        engine::log::Write(level, line);
    }
};
