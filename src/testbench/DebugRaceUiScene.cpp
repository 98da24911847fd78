/*
 * Builds the overlay scene in code: a canvas whose root carries the controller, one button
 * directly on the root, and a main panel with the text block and four action buttons. The small
 * helpers each create an object, parent it and add its components. The build function is only
 * registered here, under the controller's scene name.
 */
#include "testbench/DebugRaceUiScene.h"

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "testbench/UI_Controller_Debug.h"

namespace testbench {
namespace {

// Screen units of a 1280x720 reference screen, origin bottom-left.
engine::SceneObject& panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name, glm::vec2 position,
                           glm::vec2 size, glm::vec4 colour) {
    auto& o = scene.createObject(name);
    o.setParent(&parent, false);
    // Both anchor pairs name the top left corner, so positions count from there and a negative y
    // goes down.
    o.addComponent<engine::RectTransform>().place({0.0f, 1.0f}, {0.0f, 1.0f}, position, size);
    o.addComponent<engine::UiImage>().colour = colour;
    return o;
}

engine::Text& label(engine::Scene& scene, engine::SceneObject& parent, const std::string& name, float fontSize) {
    auto& o = scene.createObject(name);
    o.setParent(&parent, false);
    // The text fills its parent apart from a margin of 8 at the sides and 4 above and below.
    o.addComponent<engine::RectTransform>().stretch({8.0f, 4.0f}, {8.0f, 4.0f});
    auto& text = o.addComponent<engine::Text>();
    text.style.fontSize = fontSize;
    text.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    return text;
}

void button(engine::Scene& scene, engine::SceneObject& parent, UI_Controller_Debug& overlay, const std::string& name,
            const std::string& caption, glm::vec2 position, void (UI_Controller_Debug::*handler)()) {
    auto& o = panel(scene, parent, name, position, {190.0f, 34.0f}, {0.15f, 0.3f, 0.55f, 0.9f});
    auto& b = o.addComponent<engine::Button>();
    // Without a handler the button gets no listener here; the caller passes nullptr for
    // B_ToggleDebug.
    if (handler != nullptr) {
        // The listener holds a component reference instead of the raw address, so a click after
        // the controller is gone does nothing.
        const engine::ComponentRef<UI_Controller_Debug> self(&overlay);
        b.onClick.addListener([self, handler] {
            if (UI_Controller_Debug* controller = self.get()) (controller->*handler)();
        });
    }
    auto& text = label(scene, o, name + "_Text", 17.0f);
    text.style.alignment = engine::TextAnchor::MiddleCenter;
    text.setText(caption);
}

void build(engine::Scene& scene) {
    auto& root = scene.createObject("UIDebug");
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortingOrder = 50;  // above the race interface
    auto& overlay = root.addComponent<UI_Controller_Debug>();

    // Always shown: the switch for the rest.
    button(scene, root, overlay, "B_ToggleDebug", "Debug info", {12.0f, -12.0f}, nullptr);
    // Starts 6 units below the toggle button, which spans 12 to 46 from the top.
    auto& main = panel(scene, root, "Main", {12.0f, -52.0f}, {420.0f, 336.0f}, {0.0f, 0.0f, 0.0f, 0.55f});
    // The transparent block takes the upper 240 units of the panel. The button rows begin at 246
    // and 290 and are 34 high, so the last ends at 324 of 336; the columns start at 10 and 220 and
    // end at 200 and 410 of 420.
    auto& block = panel(scene, main, "DebugBlock", {0.0f, 0.0f}, {420.0f, 240.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    label(scene, block, "T_DebugMain", 16.0f).setText("");
    button(scene, main, overlay, "B_SaveData", "Save time", {10.0f, -246.0f}, &UI_Controller_Debug::ActionSaveData);
    button(scene, main, overlay, "B_CameraShake", "Camera behind", {220.0f, -246.0f},
           &UI_Controller_Debug::ToggleCameraShake);
    button(scene, main, overlay, "B_MultiPosEstimation", "Pos. estimation", {10.0f, -290.0f},
           &UI_Controller_Debug::ToggleMultiplPosEstimation);
    button(scene, main, overlay, "B_QuickSingleplayer", "Quick single", {220.0f, -290.0f},
           &UI_Controller_Debug::QuickSingleplayer);
}

}  // namespace

void registerDebugRaceUiScene() {
    // The check lets this be called more than once without adding the scene twice.
    if (!engine::SceneRegistry::has(UI_Controller_Debug::kSceneName))
        engine::SceneRegistry::add(UI_Controller_Debug::kSceneName, build);
}

}  // namespace testbench
