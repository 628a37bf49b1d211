// dlopen and dlsym; never closed, since calls into the library may run until the process ends.
#include "frontend/runtime_library.h"

#include <dlfcn.h>

namespace frontend {

std::optional<RuntimeLibrary> RuntimeLibrary::Open(const char* soname, std::string& why) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        why = std::string(soname) + " cannot be opened" + (error ? std::string(": ") + error : "");
        return std::nullopt;
    }
    return RuntimeLibrary(handle);
}

void* RuntimeLibrary::Lookup(const char* name) const { return dlsym(handle_, name); }

}  // namespace frontend
