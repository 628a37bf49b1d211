// dlopen of the installed libcurl by its soname, its calls looked up once.
#include "frontend/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace frontend {

namespace {

constexpr const char* SONAME = "libcurl.so.4";

struct Opened {
    CurlLibrary library{};
    bool ok = false;
    std::string why;
};

template <class Function>
bool Find(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

Opened Open() {
    Opened opened;
    void* handle = dlopen(SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        opened.why =
            std::string(SONAME) + " cannot be opened" + (error ? std::string(": ") + error : "");
        return opened;
    }
    CurlLibrary& l = opened.library;
    CURLcode (*globalInit)(long) = nullptr;
    const bool found = Find(handle, "curl_global_init", globalInit) &&
                       Find(handle, "curl_easy_init", l.easyInit) &&
                       Find(handle, "curl_easy_setopt", l.easySetopt) &&
                       Find(handle, "curl_easy_perform", l.easyPerform) &&
                       Find(handle, "curl_easy_getinfo", l.easyGetinfo) &&
                       Find(handle, "curl_easy_cleanup", l.easyCleanup) &&
                       Find(handle, "curl_easy_strerror", l.easyStrerror);
    if (!found) {
        opened.why = std::string(SONAME) + " lacks the calls of libcurl 7";
        return opened;
    }
    // Left open for the process: transfers may run until its end.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        opened.why = "libcurl does not start";
        return opened;
    }
    opened.ok = true;
    return opened;
}

}  // namespace

const CurlLibrary* OpenCurl(std::string& why) {
    static std::once_flag once;
    static Opened opened;
    std::call_once(once, [] { opened = Open(); });
    why = opened.why;
    return opened.ok ? &opened.library : nullptr;
}

}  // namespace frontend
