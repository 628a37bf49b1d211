// The trigger-contact tests' record of who was told of what, one "receiver<-other" line per
// OnTriggerEnter call, and a fixture that collects a test's lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

// Where ContactProbe writes; null outside a ContactJournalTest.
inline Lines*& ContactJournal() {
    static Lines* journal = nullptr;
    return journal;
}

// Notes "receiver<-other" for every contact its object is told about.
class ContactProbe : public Component {
    TL_COMPONENT(ContactProbe)
public:
    void OnTriggerEnter(const Collider& other) override {
        if (Lines* journal = ContactJournal())
            journal->push_back(gameObject->Name() + "<-" + other.gameObject->Name());
    }
};

class ContactJournalTest : public ::testing::Test {
protected:
    void SetUp() override { ContactJournal() = &log_; }
    void TearDown() override { ContactJournal() = nullptr; }

    // The lines since the last call.
    Lines Take() {
        Lines out;
        out.swap(log_);
        return out;
    }

private:
    Lines log_;
};

}  // namespace engine::testing
