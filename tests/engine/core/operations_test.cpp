/*
 * Tests running a component's operations by name. Door's visit names one field and two operations,
 * and its counters show which operation ran.
 */
#include "engine/core.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

class Door : public Behaviour {
public:
    YB_COMPONENT(Door)
    int opened = 0;
    int closed = 0;
    float speed = 1.0f;
    void visit(FieldVisitor& v) override {
        v.field("speed", speed);
        v.op("open", [this] { ++opened; });
        v.op("close", [this] { ++closed; });
    }
};

TEST(Operations, InvokeRunsOnlyTheNamedOperation) {
    World world;
    auto& door = world.createObject("door").addComponent<Door>();
    EXPECT_TRUE(invokeOperation(door, "close"));
    EXPECT_EQ(door.opened, 0);
    EXPECT_EQ(door.closed, 1);
    EXPECT_FALSE(invokeOperation(door, "speed")) << "a field is not an operation";
    EXPECT_FALSE(invokeOperation(door, "slam"));
    // Names come back in the order visit gives them, with the field "speed" left out.
    EXPECT_EQ((std::vector<std::string>{"open", "close"}), operationNames(door));
}

} // namespace
} // namespace yb
