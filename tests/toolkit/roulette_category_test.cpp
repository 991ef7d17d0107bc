// The shuffled category: every order equally likely, members cloned by shuffled index, later
// parts sized by the figure's base, and clear errors for a category that cannot build.
#include "toolkit/roulette_category.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace yb {
namespace {

// Outlives any single Category. Each constructor empties it, so a test has to check one category's
// errors before building the next.
std::vector<std::string> errors;

struct Category {
    World w;
    RouletteCategory* category = nullptr;
    // This initializer installs the sink and keeps the former one for the destructor to put back.
    // It runs before the constructor's body, so errors from bringing the holder to life are
    // caught.
    LogSink previous = setLogSink([](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });

    explicit Category(const std::vector<std::string>& members) {
        errors.clear();
        auto& holder = w.createObject("Hats", nullptr, false);
        category = &holder.addComponent<RouletteCategory>();
        for (auto& name : members) {
            // An empty name stands for a list entry without a template.
            if (name.empty()) {
                category->m_arCategoryObjects.emplace_back();
                continue;
            }
            auto tpl = std::make_shared<Template>();
            tpl->root = w.createPrototype(name);
            category->m_arCategoryObjects.emplace_back(tpl);
        }
        // Comes after the list is filled, because the category checks its members at this point:
        // errors about them are there as soon as the constructor returns.
        w.bringToLife(holder);
    }
    ~Category() { setLogSink(previous); }

    // Joins the names in shuffled order. With one-letter members each permutation gives its own
    // string, which serves as a map key.
    std::string order() const {
        std::string s;
        for (auto& m : category->m_arCatObjectsShuffled)
            s += m->root->name();
        return s;
    }
};

TEST(RouletteCategory, AShuffleIsAUniformPermutation) {
    Category c({"a", "b", "c", "d"});
    EXPECT_EQ(0, c.category->iCount()); // nothing drawn before the first shuffle
    std::map<std::string, int> seen;
    constexpr int kShuffles = 4800;
    for (int i = 0; i < kShuffles; ++i) {
        c.category->shuffle();
        // Sorting removes the order, so this checks that a shuffle neither loses nor repeats a
        // member.
        std::string sorted = c.order();
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ("abcd", sorted);
        ++seen[c.order()];
    }
    // Four members have 4! = 24 orders, and all of them must turn up.
    ASSERT_EQ(24u, seen.size());
    // The count of one order has a standard deviation of about 14, so a band of 60 is more than
    // four deviations wide and a fair shuffle rarely leaves it.
    for (auto& [order, n] : seen) // 200 expected each; a biased shuffle is far outside this band
        EXPECT_NEAR(200, n, 60) << order;
}

TEST(RouletteCategory, MembersAreClonedByShuffledIndexAndLaterPartsTakeTheBaseScale) {
    Category c({"hat", "scarf"});
    // Needed before cloning: the shuffled list that cloneMember() indexes has nothing in it until
    // the first shuffle.
    c.category->shuffle();
    const glm::quat turn = angleAxis(90.0f, {0, 0, 1});
    auto& base = c.w.createObject("Body");
    base.transform().setLocalScale({2.0f, 3.0f, 1.0f});

    SceneObject* first = c.category->cloneMember(0, {1, 2, 3}, turn);
    ASSERT_TRUE(first);
    EXPECT_EQ(c.category->m_arCatObjectsShuffled[0]->root->name(), first->name());
    EXPECT_EQ(nullptr, first->parent());
    EXPECT_FLOAT_EQ(3.0f, first->transform().position().z);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared, not its sign.
    EXPECT_NEAR(1.0f, std::abs(glm::dot(turn, first->transform().rotation())), 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, first->transform().lossyScale().x);

    // The base lends only its scale of 2 by 3; the clone stays a root object at the given
    // position.
    SceneObject* sized = c.category->cloneMember(1, {1, 2, 3}, turn, &base.transform());
    ASSERT_TRUE(sized);
    EXPECT_EQ(nullptr, sized->parent());
    EXPECT_FLOAT_EQ(2.0f, sized->transform().lossyScale().x);
    EXPECT_FLOAT_EQ(3.0f, sized->transform().lossyScale().y);
    EXPECT_FLOAT_EQ(2.0f, sized->transform().position().y);

    // Two members make 0 and 1 the valid indices. Others give null and no error.
    for (int outside : {-1, 2})
        EXPECT_EQ(nullptr, c.category->cloneMember(outside, {}, {1, 0, 0, 0})) << outside;
    EXPECT_TRUE(errors.empty());
}

TEST(RouletteCategory, APartGivenBackIsTheNextCloneOfItsMemberMadeLikeNew) {
    Category c({"hat", "scarf"});
    c.category->shuffle();
    auto& base = c.w.createObject("Body");
    base.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    const std::string hat = c.category->m_arCatObjectsShuffled[0]->root->name();

    SceneObject* part = c.category->cloneMember(0, {1, 2, 3}, {1, 0, 0, 0}, &base.transform());
    ASSERT_TRUE(part);
    // The new name and the base scale of 2 are leftovers that must be gone when the part is handed
    // out again.
    part->setName("worn");
    EXPECT_TRUE(c.category->giveBack(*part));
    EXPECT_FALSE(part->activeInHierarchy());
    EXPECT_FALSE(c.category->giveBack(*part)) << "given back twice";
    EXPECT_FALSE(c.category->giveBack(base)) << "never cloned here";
    EXPECT_TRUE(base.activeInHierarchy());

    // A part is parked at this moment, but it belongs to member 0, so member 1 gets an object of
    // its own.
    EXPECT_NE(part, c.category->cloneMember(1, {}, {1, 0, 0, 0})) << "another member's part";
    SceneObject* again = c.category->cloneMember(0, {4, 5, 6}, {1, 0, 0, 0});
    EXPECT_EQ(part, again);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(hat, again->name());
    EXPECT_FLOAT_EQ(1.0f, again->transform().lossyScale().x); // no base this time
    EXPECT_FLOAT_EQ(5.0f, again->transform().position().y);

    EXPECT_TRUE(errors.empty());
}

// Counts the object itself and everything below it, whether active or not.
std::size_t objectsIn(const SceneObject& o) {
    std::size_t n = 1;
    for (auto& child : o.children())
        n += objectsIn(*child);
    return n;
}
std::size_t objectsIn(const World& w) {
    std::size_t n = 0;
    for (auto& root : w.roots())
        n += objectsIn(*root);
    return n;
}

TEST(RouletteCategory, PartsReadiedAheadAreAllThatPlayTakes) {
    Category c({"hat", "scarf"});
    c.category->shuffle();
    SceneObject* out = c.category->cloneMember(0, {}, {1, 0, 0, 0});
    // Two parts per member are readied besides the one in use, so giving that one back leaves
    // three for member 0 and two for member 1.
    c.category->prepareParts(2); // one part out: it does not count
    c.category->prepareParts(2); // nor does asking twice add any
    const std::size_t ready = objectsIn(c.w);
    c.category->giveBack(*out);
    // Takes two of each member, all from the readied parts, so the world's object count stays as
    // it was.
    for (int k : {0, 0, 1, 1})
        c.category->cloneMember(k, {}, {1, 0, 0, 0});
    EXPECT_EQ(ready, objectsIn(c.w));
    // Member 1 has none left by now, so this third one has to be created.
    c.category->cloneMember(1, {}, {1, 0, 0, 0});
    EXPECT_EQ(ready + 1, objectsIn(c.w));
}

TEST(RouletteCategory, ACategoryThatCannotBuildSaysSo) {
    {
        // The scope ends this category before the next is built, so its sink is put back before
        // the other installs its own.
        Category none({});
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("Hats: RouletteCategory.m_arCategoryObjects: no members", errors[0]);
        none.category->shuffle();
        // With no members there is nothing to draw from, and the answer is 0.
        EXPECT_EQ(0, none.category->iRandom());
        EXPECT_EQ(nullptr, none.category->cloneMember(0, {}, {1, 0, 0, 0}));
    }
    Category hole({"hat", ""});
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Hats: RouletteCategory.m_arCategoryObjects[1]: no template", errors[0]);
    hole.category->shuffle();
    int empties = 0;
    // The shuffle keeps the hole but may put it at either index, so the nulls are counted instead
    // of expected at a fixed place.
    for (int i = 0; i < 2; ++i)
        empties += hole.category->cloneMember(i, {}, {1, 0, 0, 0}) ? 0 : 1;
    EXPECT_EQ(1, empties);
}

} // namespace
} // namespace yb
