/*
 * Gives each test its own world, with input and UI reached as services of that world. The pointer
 * helpers open a new input frame, record one event and then run one world frame, so the world sees
 * each event in a frame of its own. Tests that feed input directly must keep this order of
 * beginFrame, event, world frame.
 */
#pragma once
// A world with a UI root on a 1280 x 720 screen, and helpers to build widgets and feed the pointer.
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/ui.h"

#include <gtest/gtest.h>

namespace yb::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        input().setScreenSize(1280, 720);
        root = &world.createObject("UI Root").addComponent<UiRoot>();
    }

    Input& input() { return world.service<Input>(); }
    UiSystem& ui() { return world.service<UiSystem>(); }

    // Without a parent the object goes under the UI root, not to the top of the scene.
    SceneObject& make(std::string name, SceneObject* parent = nullptr) {
        return world.createObject(std::move(name), &(parent ? *parent : root->object()).transform());
    }
    template <class W>
    W& widget(std::string name, glm::vec2 pos, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = make(std::move(name), parent);
        o.transform().setLocalPosition({pos, 0});
        W& w = o.addComponent<W>();
        w.m_v2Size = size;
        return w;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            input().beginFrame();
            world.frame(kFrame);
        }
    }
    void press(glm::vec2 p) {
        input().beginFrame();
        input().onPointerDown(p);
        world.frame(kFrame);
    }
    void moveTo(glm::vec2 p) {
        input().beginFrame();
        input().onPointerMove(p);
        world.frame(kFrame);
    }
    void release(glm::vec2 p) {
        input().beginFrame();
        input().onPointerUp(p);
        world.frame(kFrame);
    }
    // Takes two world frames, so the press is handled before the release arrives.
    void tap(glm::vec2 p) {
        press(p);
        release(p);
    }

    World world;
    // Points to a component owned by `world`, so it must not be used once the world is gone.
    UiRoot* root = nullptr;
};

} // namespace yb::test
