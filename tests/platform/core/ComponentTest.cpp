// SPDX-License-Identifier: MIT
#include "core/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its own destruction, so a test can see who destroyed what and when.
class Probe : public TComponent {
public:
    // Passing owner to TComponent registers the probe with it. The log is held by reference and
    // must outlive the probe.
    Probe(TComponent* owner, std::string tag, std::vector<std::string>& log)
        : TComponent(owner), m_tag(std::move(tag)), m_log(log) {}
    // Appends the tag when destroyed, so the log reads destructions in order.
    ~Probe() override { m_log.push_back(m_tag); }

private:
    std::string m_tag;
    std::vector<std::string>& m_log;
};

// The owner lives on the stack, so leaving the inner block destroys it, and with it both probes.
// "second" was added last and is logged first.
TEST(Component, OwnerDestroysWhatItOwnsNewestFirst) {
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        // Not deleted here: the owner is responsible for it.
        new Probe(&owner, "first", log);
        new Probe(&owner, "second", log);
        EXPECT_EQ(owner.ComponentCount(), 2);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

// Deleting a component removes it from its owner's list, so the count drops from 2 to 1. The owner
// then never destroys "early" a second time, and Component(0) is "late".
TEST(Component, ComponentDestroyedEarlyLeavesItsOwner) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* early = new Probe(&owner, "early", log);
    new Probe(&owner, "late", log);
    delete early;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Component(0)->Owner(), &owner);
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
}

// The middle probe's destructor body logs "middle" before its TComponent base destroys "leaf",
// which it owns, giving "middle" then "leaf".
TEST(Component, NestedOwnersCascade) {
    std::vector<std::string> log;
    {
        TComponent top(nullptr);
        auto* middle = new Probe(&top, "middle", log);
        new Probe(middle, "leaf", log);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "leaf"}));
}

} // namespace
