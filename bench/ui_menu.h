/*
 * Builds a fixed widget tree in its own world, which a benchmark can then step and draw. The
 * constructor does all the work: screen size first, then the root, the panels and their widgets,
 * and last the pointer to the world's UI system. That pointer leads into the world held beside it,
 * so it is good only as long as the Menu lives.
 */
#pragma once
// A menu-sized UI for benchmarks: 10 panels of 30 widgets (sliced sprites with buttons, labels,
// textures) and 20 tweens running.
#include "engine/core.h"
#include "engine/input/input.h"
#include "engine/ui.h"

#include <string>

namespace yb::bench {

struct Menu {
    World world;
    UiSystem* ui = nullptr;

    explicit Menu(int screenWidth = 1920, int screenHeight = 1080) {
        world.service<Input>().setScreenSize(screenWidth, screenHeight);
        auto& root = world.createObject("UI Root").addComponent<UiRoot>();
        auto pic = std::make_shared<Picture>();
        pic->width = pic->height = 64;
        // Four bytes for each pixel, all 200. Every sprite and icon shares this one picture.
        pic->rgba.assign(64 * 64 * 4, 200);
        Res<Picture> picture(pic);
        int tweens = 0;
        for (int p = 0; p < 10; ++p) {
            SceneObject& panelObject = world.createObject("Panel " + std::to_string(p), &root.transform());
            panelObject.addComponent<UiPanel>().m_iDepth = p;
            // Each pass adds a button, a label and an icon, so ten passes make the panel's 30
            // widgets.
            for (int i = 0; i < 10; ++i) {
                SceneObject& o = world.createObject("Button", &panelObject.transform());
                // Both x and y run from -300 to 240 in steps of 60.
                o.transform().setLocalPosition({float(i * 60 - 300), float(p * 60 - 300), 0});
                auto& s = o.addComponent<UiSprite>();
                s.m_picture = picture;
                s.m_eType = UiSpriteType::Sliced;
                s.m_border = {8, 8, 8, 8};
                s.m_v2Size = {120, 50};
                o.addComponent<UiButton>();
                auto& label = world.createObject("Label", &o.transform()).addComponent<UiLabel>();
                label.setText("Button " + std::to_string(i));
                label.setGradient({1, 1, 1, 1}, {0.8f, 0.8f, 0.6f, 1});
                auto& tex = world.createObject("Icon", &o.transform()).addComponent<UiTexture>();
                tex.setTexture(picture);
                tex.setUvRect({0.25f, 0.25f, 0.5f, 0.5f});
                // Buttons 0 and 5 of a panel qualify and bring two tweens each, so panels 0 to 4
                // use up the 20 and the rest stay still.
                if (tweens < 20 && i % 5 == 0) {
                    auto& t = o.addComponent<TweenScale>();
                    t.from = {1, 1, 1};
                    t.to = {1.2f, 1.2f, 1};
                    t.m_eStyle = TweenStyle::PingPong;
                    auto& a = label.object().addComponent<TweenAlpha>();
                    a.from = 1;
                    a.to = 0.3f;
                    a.m_eStyle = TweenStyle::Loop;
                    tweens += 2;
                }
            }
        }
        ui = &world.service<UiSystem>();
    }
};

} // namespace yb::bench
