#pragma once
// A small physics scene for tests: a floor, bodies and colliders made in one line each, and a
// behaviour that writes down every physics notification it receives.
#include "engine/core.h"
#include "engine/physics.h"
#include "../core/probe.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace yb::test {

class PhysicsProbe : public Behaviour {
    YB_COMPONENT(PhysicsProbe)
public:
    std::vector<std::string> events; // "enter:<object>", "leave:..", "begin:..", "end:..", "pressed", "released"
    std::vector<Contact> contacts;

    void onContactBegin(const Contact& c) override {
        events.push_back("begin:" + c.collider->object().name());
        contacts.push_back(c);
    }
    void onContactEnd(const Contact& c) override { events.push_back("end:" + c.collider->object().name()); }
    void onTriggerEnter(Collider& c) override { events.push_back("enter:" + c.object().name()); }
    void onTriggerLeave(Collider& c) override { events.push_back("leave:" + c.object().name()); }
    void onPressed() override { events.push_back("pressed"); }
    void onReleased() override { events.push_back("released"); }

    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

struct PhysicsScene : ::testing::Test {
    World w;

    // A static 20 x 1 x 20 slab whose top face is y = 0.
    SceneObject& floor() {
        SceneObject& o = w.createObject("floor");
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().setSize({20, 1, 20});
        return o;
    }
    SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
        SceneObject& o = w.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    Rigidbody& bodyBox(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1)) {
        return box(name, at, size).addComponent<Rigidbody>();
    }
    SceneObject& trigger(const std::string& name, glm::vec3 at, glm::vec3 size) {
        SceneObject& o = box(name, at, size);
        o.getComponent<BoxCollider>()->setTrigger(true);
        return o;
    }
    // Fixed steps of 0.02 s: one per frame at that frame length.
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(kFixedStep);
    }
    Physics& physics() { return Physics::of(w); }
};

} // namespace yb::test
