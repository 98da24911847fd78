/*
 * Stacks small helpers to build a screen: rect makes a placed child object, label and button start
 * from it and add text or a click listener, while canvas and fill prepare the root. The remaining
 * helpers work on finished objects through an ObjectRef. They look up the object and its component
 * anew on each call, so a missing target makes the call do nothing.
 */
#include "frontend/earlier/EarlierWidgets.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace earlier_ui {

engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                          glm::vec2 size, const glm::vec4* colour) {
    auto& o = parent.engine().createObject(name, &parent);
    // The anchor is passed twice so that it serves as the pivot too: with anchor {0.5, 1} and at
    // {0, -45}, the top edge's centre lies 45 units below that of the parent.
    o.addComponent<engine::RectTransform>().place(anchor, anchor, at, size);
    if (colour) o.addComponent<engine::UiImage>().colour = *colour;
    return o;
}

engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size, float fontSize, const std::string& text) {
    auto& o = rect(parent, name, anchor, at, size);
    auto& t = o.addComponent<engine::Text>();
    t.style.fontSize = fontSize;
    t.style.alignment = engine::TextAnchor::MiddleCenter;
    t.colour = kWhite;
    t.setText(text);
    return o;
}

engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                            glm::vec2 size, const std::string& text, std::function<void()> onClick) {
    auto& b = rect(parent, name, anchor, at, size, &kButton);
    auto& clickable = b.addComponent<engine::Button>();
    // An empty function is not registered; such a button shows but does nothing until a listener
    // is added through onClick below.
    if (onClick) clickable.onClick.addListener(std::move(onClick));
    // The text sits on this child, so setText and textOf need a ref to the child, not to the
    // button.
    label(b, name + "_Text", {0.5f, 0.5f}, {0, 0}, size, 24.0f, text);
    return b;
}

void fill(engine::SceneObject& root) {
    root.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720});
}

engine::SceneObject& canvas(engine::Scene& scene, const std::string& name) {
    auto& root = scene.createObject(name);
    root.addComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    return root;
}

void setText(const engine::ObjectRef& ref, const std::string& text) {
    if (engine::SceneObject* o = ref.get())
        if (auto* t = o->getComponent<engine::Text>()) t->setText(text);
}

std::string textOf(const engine::ObjectRef& ref) {
    engine::SceneObject* o = ref.get();
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

void onClick(const engine::ObjectRef& ref, std::function<void()> action) {
    if (engine::SceneObject* o = ref.get())
        if (auto* button = o->getComponent<engine::Button>()) button->onClick.addListener(std::move(action));
}

}  // namespace earlier_ui
