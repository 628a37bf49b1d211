// A system library opened when a service first needs it rather than when the game starts: its
// code and the libraries it brings along then cost nothing to the runs that never use it.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace frontend {

class RuntimeLibrary {
public:
    // The library by its soname, from the system's library path; nothing, with `why` set, when
    // it cannot be opened. It stays open for the rest of the process.
    static std::optional<RuntimeLibrary> Open(const char* soname, std::string& why);

    // Points `out` at the function `name` of the library (or of a library it brought along);
    // false when there is none.
    template <class Function>
    bool Find(const char* name, Function& out) const {
        out = reinterpret_cast<Function>(Lookup(name));
        return out != nullptr;
    }

private:
    explicit RuntimeLibrary(void* handle) : handle_(handle) {}
    void* Lookup(const char* name) const;

    void* handle_ = nullptr;
};

// What opening a library's calls gave: the calls, or why there are none.
template <class Library>
struct OpenedLibrary {
    Library library{};
    bool ok = false;
    std::string why;
};

// Runs `Open` once for the process, on first use from any thread; the library's calls, or null
// with `why` said (and it stays a failure).
template <class Library, OpenedLibrary<Library> (*Open)()>
const Library* OpenOnce(std::string& why) {
    static std::once_flag once;
    static OpenedLibrary<Library> opened;
    std::call_once(once, [] { opened = Open(); });
    why = opened.why;
    return opened.ok ? &opened.library : nullptr;
}

}  // namespace frontend
