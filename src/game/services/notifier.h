// Desktop notifications: the interface the notification manager shows its message through, and
// the recorder that tests and headless runs use.
#pragma once

#include <string>
#include <vector>

namespace game {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Shows one notification now, replacing the one shown before.
    virtual void Show(const std::string& title, const std::string& body) = 0;
    // Removes the one shown, if any.
    virtual void Withdraw() = 0;
};

class RecordingNotifier final : public Notifier {
public:
    struct Shown {
        std::string title;
        std::string body;
    };
    void Show(const std::string& title, const std::string& body) override {
        shown_.push_back({title, body});
        visible_ = true;
    }
    void Withdraw() override {
        ++withdrawals_;
        visible_ = false;
    }
    const std::vector<Shown>& ShownList() const { return shown_; }
    bool Visible() const { return visible_; }
    int Withdrawals() const { return withdrawals_; }

private:
    std::vector<Shown> shown_;
    bool visible_ = false;
    int withdrawals_ = 0;
};

}  // namespace game
