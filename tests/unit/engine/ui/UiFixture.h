// A headless engine with the interface service on a 1920 x 1080 screen (the reference
// resolution, so canvas units are pixels), and small builders for canvases and widgets.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace testsupport {

class UiFixture : public EngineFixture {
protected:
    UiFixture() {
        ui.setScreenSize(glm::ivec2(1920, 1080));
        engine().addSystem(ui);
    }
    ~UiFixture() override { engine().removeSystem(ui); }

    engine::Canvas& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto& o = engine().createObject(name);
        auto& c = o.addComponent<engine::Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }
    // A rectangle anchored at `anchor` of its parent, pivot in the middle, `pos` from the anchor.
    engine::RectTransform& makeRect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                                    glm::vec2 pos, glm::vec2 size) {
        auto& o = engine().createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.place(anchor, glm::vec2(0.5f), pos, size);
        return r;
    }
    engine::UiImage& makeImage(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                               glm::vec2 size, glm::vec4 colour = glm::vec4(1.0f)) {
        auto& r = makeRect(parent, name, anchor, pos, size);
        auto& image = r.object().addComponent<engine::UiImage>();
        image.colour = colour;
        return image;
    }
    // A button with its image, centred at `pos` from the bottom-left corner of its parent.
    engine::Button& makeButton(engine::SceneObject& parent, const std::string& name, glm::vec2 pos,
                               glm::vec2 size = glm::vec2(200.0f, 100.0f)) {
        auto& image = makeImage(parent, name, glm::vec2(0.0f), pos, size);
        return image.object().addComponent<engine::Button>();
    }
    std::string hitName(glm::vec2 p) {
        auto* g = ui.raycast(engine(), p);
        return g ? g->object().name() : std::string("-");
    }

    engine::UiSystem ui;
};

}  // namespace testsupport
