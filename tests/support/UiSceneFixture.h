// A headless world with the game's content, a scripted input source and the interface at
// 1280 x 720: for screens that are driven by taps on their elements, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/AssemblyFixture.h"

namespace testsupport {

class UiSceneFixture : public AssemblyFixture {
protected:
    UiSceneFixture() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::Input>(std::move(source));
        engine().addSystem(*input);
        ui.setScreenSize(glm::ivec2(1280, 720));
        engine().addSystem(ui);
    }
    ~UiSceneFixture() override {
        engine().setTimeScale(1.0f);
        engine().removeSystem(ui);
        engine().removeSystem(*input);
    }

    // A finger down and up in the middle of the named element, then `framesAfter` frames.
    void tapElement(const char* name, int framesAfter) {
        engine::SceneObject* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        ui.layout(engine());
        const auto corners = o->getComponent<engine::RectTransform>()->worldCorners();
        ui.tap(engine(), 0, 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2])));
        engine().runFrames(framesAfter);
    }
    bool shown(const char* name) { return engine().find(name) != nullptr; }

    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::Input> input;
    engine::UiSystem ui;
};

}  // namespace testsupport
