// The desktop's native bridge: a Java runtime in the process, started on first use, calling
// static methods of the classes built from src/frontend/java.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/services/native_bridge.h"

namespace frontend {

// Finds libjvm through JAVA_HOME, then the system's Java installations. Without one (or a
// build without the Java classes) it says so in one line and every call answers false. Only
// one runtime can ever live in a process, so it is kept until the process ends.
class JniBridge final : public game::NativeBridge {
public:
    // `dataDir` is handed to the Java side as the tideline.dataDir property; `classPath` holds
    // the compiled classes (empty: the ones this build made).
    explicit JniBridge(std::filesystem::path dataDir, std::string classPath = {});

    bool BindClass(const std::string& className) override;
    bool CallStaticVoid(const std::string& className, const std::string& method,
                        const std::vector<std::string>& args) override;

    // A public static field of a bound class, for tests; nullopt-like empty results: -1 / "".
    int StaticInt(const std::string& className, const std::string& field);
    std::string StaticString(const std::string& className, const std::string& field);

    // Where libjvm was found; empty when none was.
    static std::filesystem::path FindLibJvm();

private:
    bool Start();

    std::filesystem::path dataDir_;
    std::string classPath_;
    bool tried_ = false;
    bool failed_ = false;
};

}  // namespace frontend
