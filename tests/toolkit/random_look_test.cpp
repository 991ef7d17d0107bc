#include "toolkit/random_look.h"

#include <gtest/gtest.h>

#include <set>

namespace yb {
namespace {

// Every clone of a three-look template shows exactly one of its own looks, and over a few
// clones each look comes up.
TEST(RandomLook, EachCloneShowsOneOfItsOwnLooks) {
    World world;
    auto tpl = world.createPrototype("Present");
    auto& picker = tpl->addComponent<RandomLook>();
    for (const char* name : {"Red", "Green", "Gold"})
        picker.m_arLooks.emplace_back(&world.createObject(name, &tpl->transform(), false));

    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        SceneObject& clone = world.instantiate(*tpl);
        int shown = 0;
        for (auto& look : clone.getComponent<RandomLook>()->m_arLooks) {
            ASSERT_TRUE(look->transform().isChildOf(clone.transform()));
            if (look->activeSelf()) {
                ++shown;
                seen.insert(look->name());
            }
        }
        EXPECT_EQ(1, shown);
    }
    EXPECT_EQ(3u, seen.size());
}

} // namespace
} // namespace yb
