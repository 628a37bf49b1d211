// Calls into the native platform library by class name: the interface SocialMedia talks to, and
// the recorder that tests and runs without a Java runtime use.
#pragma once

#include <string>
#include <vector>

namespace game {

// Class names are written with dots ("com.example.Name"). Main loop only.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    // Looks the class up (starting the runtime on first use); false when it or the runtime is
    // missing, after one log line.
    virtual bool BindClass(const std::string& className) = 0;
    // A static method that takes `args.size()` texts and returns nothing; false when the call
    // failed (an exception on the other side counts), after one log line.
    virtual bool CallStaticVoid(const std::string& className, const std::string& method,
                                const std::vector<std::string>& args) = 0;
};

class RecordingNativeBridge final : public NativeBridge {
public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<std::string> args;
    };
    bool BindClass(const std::string& className) override {
        bound_.push_back(className);
        return true;
    }
    bool CallStaticVoid(const std::string& className, const std::string& method,
                        const std::vector<std::string>& args) override {
        calls_.push_back({className, method, args});
        return true;
    }
    const std::vector<std::string>& Bound() const { return bound_; }
    const std::vector<Call>& Calls() const { return calls_; }

private:
    std::vector<std::string> bound_;
    std::vector<Call> calls_;
};

}  // namespace game
