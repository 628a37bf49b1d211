// JNI behind the game's native bridge, with libjvm opened at run time so the game needs no Java.
#include "frontend/jni_bridge.h"

#include <dlfcn.h>
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/platform/log.h"

namespace frontend {
namespace {

// The process's one runtime.
JavaVM* vm = nullptr;

// A JNIEnv is valid only on its own thread, so it is looked up on each call and not stored. A
// thread the runtime does not know yet is attached first. Null without a runtime or when attaching
// fails.
JNIEnv* Env() {
    if (!vm) return nullptr;
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_8) == JNI_OK) return static_cast<JNIEnv*>(env);
    if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) return static_cast<JNIEnv*>(env);
    return nullptr;
}

// FindClass wants slashes: "java.lang.String" becomes "java/lang/String".
std::string SlashName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Clears a pending exception; true when there was one.
bool Failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JniBridge::JniBridge(std::filesystem::path dataDir, std::string classPath)
    : dataDir_(std::move(dataDir)), classPath_(std::move(classPath)) {
#ifdef TIDELINE_JAVA_CLASS_DIR
    // The class directory set at build time is only a fallback; a path given by the caller wins.
    if (classPath_.empty()) classPath_ = TIDELINE_JAVA_CLASS_DIR;
#endif
}

// Tries JAVA_HOME first, then the system default, then whatever else is installed, and returns the
// first libjvm.so that exists, or an empty path.
std::filesystem::path JniBridge::FindLibJvm() {
    namespace fs = std::filesystem;
    std::vector<fs::path> homes;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) homes.emplace_back(home);
    homes.emplace_back("/usr/lib/jvm/default-java");
    std::error_code ec;
    std::vector<fs::path> installed;
    // With the error code passed in, a missing directory gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/jvm", ec))
        installed.push_back(entry.path());
    // Directory order is unspecified, so sorting makes the choice repeatable. It goes by text and
    // not by version: a name with 17 sorts before the same name with 8.
    std::sort(installed.begin(), installed.end());
    homes.insert(homes.end(), installed.begin(), installed.end());
    for (const fs::path& home : homes) {
        const fs::path lib = home / "lib" / "server" / "libjvm.so";
        if (fs::exists(lib, ec)) return lib;
    }
    return {};
}

// Starts the runtime on first need. The runtime belongs to the process while tried_ belongs to
// this bridge, so a second bridge uses the one already running, with the class path that was given
// at its start.
bool JniBridge::Start() {
    if (vm) return true;
    if (tried_) return false;
    // Set before any work, so a failed start is neither repeated nor logged again by later calls.
    tried_ = true;
    // Assumed failed until the very end, so the early returns below need not set it.
    failed_ = true;
    if (classPath_.empty()) {
        engine::log::Info("This build has no Java classes; the native bridge does nothing");
        return false;
    }
    const std::filesystem::path lib = FindLibJvm();
    if (lib.empty()) {
        engine::log::Info("No Java runtime is installed; the native bridge does nothing");
        return false;
    }
    // RTLD_NOW makes a library with unresolved symbols fail here rather than in the middle of a
    // call, and RTLD_LOCAL keeps its symbols from being used to resolve other libraries.
    void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    using CreateVm = jint (*)(JavaVM**, void**, void*);
    auto create = handle ? reinterpret_cast<CreateVm>(dlsym(handle, "JNI_CreateJavaVM")) : nullptr;
    if (!create) {
        engine::log::Warning("The Java runtime does not load; the native bridge does nothing");
        return false;
    }
    // The options below only point into these strings, so they must live until the runtime has
    // been created.
    std::string classPath = "-Djava.class.path=" + classPath_;
    std::string data = "-Dtideline.dataDir=" + dataDir_.string();
    // -Xrs: the runtime leaves the game's signal handling alone.
    std::string reduceSignals = "-Xrs";
    JavaVMOption options[3];
    options[0].optionString = classPath.data();
    options[1].optionString = data.data();
    options[2].optionString = reduceSignals.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the runtime does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        // Other calls take a non-null vm to mean a running runtime, so whatever a failed creation
        // left there is wiped.
        vm = nullptr;
        engine::log::Warning("The Java runtime does not start; the native bridge does nothing");
        return false;
    }
    engine::log::Info("Java runtime started for the native bridge");
    failed_ = false;
    return true;
}

// Only tests that the class can be found. Nothing is kept, and the calls below look the class up
// again by name.
bool JniBridge::BindClass(const std::string& className) {
    if (!Start()) return false;
    JNIEnv* env = Env();
    jclass found = env ? env->FindClass(SlashName(className).c_str()) : nullptr;
    if (!found || Failed(env)) {
        engine::log::Warning("The native bridge has no class " + className);
        return false;
    }
    // Local references are freed by themselves only when native code returns to Java; this thread
    // was not called from Java, so they would pile up.
    env->DeleteLocalRef(found);
    return true;
}

// Reaches only static methods that return void and take nothing but strings. True means the method
// was found and ran without throwing.
bool JniBridge::CallStaticVoid(const std::string& className, const std::string& method,
                               const std::vector<std::string>& args) {
    if (!Start()) return false;
    JNIEnv* env = Env();
    if (!env) return false;
    jclass type = env->FindClass(SlashName(className).c_str());
    if (!type || Failed(env)) {
        engine::log::Warning("The native bridge has no class " + className);
        return false;
    }
    // One String type per argument: two arguments give "(Ljava/lang/String;Ljava/lang/String;)V"
    // and none gives "()V". The Java method must match exactly, or the lookup fails.
    std::string signature = "(";
    for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
    signature += ")V";
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (!id || Failed(env)) {
        env->DeleteLocalRef(type);
        engine::log::Warning("The native bridge has no method " + method);
        return false;
    }
    // The number of arguments is known only at run time, so they go in an array through the "A"
    // form of the call. texts keeps the same references for deletion afterwards.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> texts;
    for (size_t i = 0; i < args.size(); ++i) {
        texts.push_back(env->NewStringUTF(args[i].c_str()));
        values[i].l = texts.back();
    }
    env->CallStaticVoidMethodA(type, id, values.data());
    // Also clears the exception, so that later JNI calls do not start with one pending.
    const bool threw = Failed(env);
    for (jstring t : texts) env->DeleteLocalRef(t);
    env->DeleteLocalRef(type);
    // The exception's message could hold the picture or a path: only the method is named.
    if (threw) engine::log::Warning("The native bridge's " + method + " failed");
    return !threw;
}

// Returns -1 when there is no runtime, class or int field, so a field that really holds -1 looks
// the same.
int JniBridge::StaticInt(const std::string& className, const std::string& field) {
    JNIEnv* env = Start() ? Env() : nullptr;
    jclass type = env ? env->FindClass(SlashName(className).c_str()) : nullptr;
    if (!type || Failed(env)) return -1;
    jfieldID id = env->GetStaticFieldID(type, field.c_str(), "I");
    const int value = id && !Failed(env) ? env->GetStaticIntField(type, id) : -1;
    env->DeleteLocalRef(type);
    return value;
}

// Returns an empty string when the runtime, class or field is missing, and also when the field is
// null or empty.
std::string JniBridge::StaticString(const std::string& className, const std::string& field) {
    JNIEnv* env = Start() ? Env() : nullptr;
    jclass type = env ? env->FindClass(SlashName(className).c_str()) : nullptr;
    if (!type || Failed(env)) return {};
    std::string value;
    jfieldID id = env->GetStaticFieldID(type, field.c_str(), "Ljava/lang/String;");
    if (id && !Failed(env)) {
        auto text = static_cast<jstring>(env->GetStaticObjectField(type, id));
        if (text) {
            const char* chars = env->GetStringUTFChars(text, nullptr);
            // Copied before the release below, after which chars is no longer valid.
            value = chars;
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
    }
    env->DeleteLocalRef(type);
    return value;
}

}  // namespace frontend
