// Interface components made from template files: references by path, and clear errors.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/TemplateFile.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

// Builds interface objects from JSON text and checks that the resulting components work together,
// or that a bad description throws ResourceError. The constructor registers the component types
// first, because the JSON refers to them by type name. build() then parses the text and creates
// the tree inside an engine batch, and the tests use the live objects through frames, taps and
// lookups by path.
class UiTemplateTest : public testsupport::UiFixture {
protected:
    UiTemplateTest() { engine::registerUiComponents(); }
    // As instantiation does it: components are created once the whole tree stands.
    engine::SceneObject& build(const char* json) {
        engine().beginBatch();
        // Closes the batch on every way out, also when parsing or building throws, so the engine
        // is not left inside an open batch for the next build.
        struct Guard {
            engine::Engine& e;
            // Destructors are noexcept by default, and an exception leaving endBatch() would then
            // end the program. With noexcept(false) it reaches the caller, where EXPECT_THROW can
            // catch it.
            ~Guard() noexcept(false) { e.endBatch(); }
        } guard{engine()};
        // The returned reference is set before the guard is destroyed, so the batch ends with the
        // whole tree in place.
        return engine::TemplateFile::build(nlohmann::ordered_json::parse(json), "menu.template.json", nullptr);
    }
};

TEST_F(UiTemplateTest, BuildsAWorkingMenuFragment) {
    // "Fill", "Label" and "Content" each name a child that the JSON lists after the component
    // referring to it, so a single pass from top to bottom would not find them yet.
    auto& root = build(R"({"name": "MenuCanvas", "components": [
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}],
        "children": [
          {"name": "PauseButton", "components": [
             {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -100],
              "sizeDelta": [120, 120]},
             {"type": "Image", "colour": [0.2, 0.2, 0.2, 1]},
             {"type": "Button", "pressed": [0.5, 0.5, 0.5, 1], "fadeDuration": 0}]},
          {"name": "Music", "components": [
             {"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Image"},
             {"type": "Slider", "min": 0, "max": 1, "value": 0.5, "fill": "Fill"}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
          {"name": "Name", "components": [
             {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 60]}, {"type": "Image"},
             {"type": "InputField", "characterLimit": 10, "text": "Player", "textObject": "Label"}],
           "children": [{"name": "Label", "components": [{"type": "RectTransform"},
             {"type": "Text", "fontSize": 30, "alignment": "MiddleLeft"}]}]},
          {"name": "List", "components": [
             {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 300]}, {"type": "RectMask"},
             {"type": "ScrollView", "content": "Content", "movementType": "Clamped"}],
           "children": [{"name": "Content", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 900]},
             {"type": "VerticalLayoutGroup", "spacing": 10}]}]}
        ]})");
    engine().runFrame();
    int clicks = 0;
    auto* button = engine().find("PauseButton")->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.addListener([&] { ++clicks; });
    // Anchored to the top-right corner and moved by -100 both ways, the button is centred at
    // (1820, 980) and covers 1760..1880 by 920..1040.
    EXPECT_EQ(hitName({1920 - 100, 1080 - 100}), "PauseButton");
    ui.tap(engine(), 0, {1920 - 100, 1080 - 100});
    EXPECT_EQ(clicks, 1);

    auto* slider = root.findChild("Music")->getComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // The value 0.5 in the range 0..1 puts the fill's right anchor at 0.5, which shows that the
    // "fill" reference reached the child.
    EXPECT_FLOAT_EQ(root.findChild("Music/Fill")->getComponent<engine::RectTransform>()->anchorMax().x, 0.5f);

    auto* field = root.findChild("Name")->getComponent<engine::InputField>();
    // The label's JSON has no text of its own, so "Player" can only have come from the field
    // through "textObject".
    EXPECT_EQ(root.findChild("Name/Label")->getComponent<engine::Text>()->text(), "Player");
    EXPECT_EQ(field->characterLimit, 10);

    auto* view = root.findChild("List")->getComponent<engine::ScrollView>();
    ASSERT_NE(view->content(), nullptr);
    // The content is 900 tall in a 300 tall view, with anchor and pivot at the top, so it starts
    // at the top end, position 1.
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-5f);
}

TEST_F(UiTemplateTest, BadPropertiesAndMissingReferencesAreNamedErrors) {
    // Four kinds of mistake, one per build: an unknown alignment word, a pivot with one number
    // instead of two, a reference to an object that does not exist, and a property that Button
    // does not take.
    EXPECT_THROW(build(R"({"name": "A", "components": [{"type": "Text", "alignment": "Centre"}]})"),
                 engine::ResourceError);
    EXPECT_THROW(build(R"({"name": "B", "components": [{"type": "RectTransform", "pivot": [1]}]})"),
                 engine::ResourceError);
    EXPECT_THROW(build(R"({"name": "C", "components": [{"type": "Image"}, {"type": "ScrollView", "content": "Nope"}]})"),
                 engine::ResourceError);
    EXPECT_THROW(build(R"({"name": "D", "components": [{"type": "Button", "colour": [1, 1, 1, 1]}]})"),
                 engine::ResourceError);
}

}  // namespace
