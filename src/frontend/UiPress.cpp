/*
 * Finds one interface element by name or by shown text and sends a tap to a point inside it. tap
 * asks findShown for the element, which lays out the interface first, so that the rectangles read
 * by isShown and pointOf are current. findShown walks the loaded scenes and then the persistent
 * one, and runs each object through the name match, the visibility test and the click preference.
 * Nothing is kept between calls, so every tap searches afresh.
 */
#include "frontend/UiPress.h"

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

// Works from the last slash backwards: for "A/B/C" the object must be named C, and its direct
// parent is then asked about "A/B". Only the leftmost part, which has no slash left, may also
// match by text.
bool matches(const engine::SceneObject& object, std::string_view nameOrText) {
    const auto slash = nameOrText.rfind('/');
    if (slash != std::string_view::npos) {
        const engine::SceneObject* parent = object.parent();
        return object.name() == nameOrText.substr(slash + 1) && parent &&
               matches(*parent, nameOrText.substr(0, slash));
    }
    if (object.name() == nameOrText) return true;
    const auto* text = object.getComponent<engine::Text>();
    return text && text->enabled() && text->text() == nameOrText;
}

// An enabled click handler on an ancestor counts too, so a label inside a button is as good as the
// button itself.
bool clickable(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<engine::PointerClickHandler*>(c.get()) && c->enabled()) return true;
    return false;
}

// Parents come before their children, and an inactive object cuts off its whole subtree.
void visit(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& f) {
    if (!object.activeSelf()) return;
    f(object);
    for (const auto& child : object.children()) visit(*child, f);
}

}  // namespace

glm::vec2 UiPress::pointOf(const engine::RectTransform& rect, glm::vec2 fraction) {
    const auto c = rect.worldCorners();
    const glm::vec2 min(c[0]), max(c[2]);
    // With corners (100, 50) and (300, 150), the fraction (0.5, 0.5) gives (200, 100).
    return min + (max - min) * fraction;
}

bool UiPress::isShown(engine::Engine& engine, engine::UiSystem& ui, const engine::RectTransform& rect) {
    const engine::SceneObject& object = rect.object();
    if (!object.activeInHierarchy()) return false;
    if (engine::CanvasGroup::effectAt(object).alpha <= 0.0f) return false;
    const glm::vec2 centre = pointOf(rect);
    const glm::ivec2 screen = ui.screenSize(engine);
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return false;
    for (const engine::SceneObject* o = object.parent(); o; o = o->parent()) {
        // The climb starts at the parent, so a mask on the element itself does not hide it. A
        // masking ancestor without a rectangle is passed over.
        if (!o->getComponent<engine::RectMask>() && !o->getComponent<engine::Mask>()) continue;
        if (const auto* maskRect = o->getComponent<engine::RectTransform>())
            if (!maskRect->containsScreenPoint(centre)) return false;
    }
    return true;
}

engine::RectTransform* UiPress::findShown(engine::Engine& engine, engine::UiSystem& ui, std::string_view nameOrText) {
    ui.layout(engine);
    engine::RectTransform* best = nullptr;
    bool bestClickable = false;
    auto consider = [&](engine::SceneObject& o) {
        if (!matches(o, nameOrText)) return;
        auto* rect = o.getComponent<engine::RectTransform>();
        if (!rect || !isShown(engine, ui, *rect)) return;
        const bool click = clickable(o);
        // The first match holds until a clickable one turns up; after that nothing replaces it, so
        // walking order decides between equals.
        if (!best || (click && !bestClickable)) {
            best = rect;
            bestClickable = click;
        }
    };
    for (engine::Scene* scene : engine.scenes().loadedScenes())
        for (const auto& root : scene->roots()) visit(*root, consider);
    for (const auto& root : engine.scenes().persistentScene().roots()) visit(*root, consider);
    return best;
}

bool UiPress::tap(engine::Engine& engine, engine::UiSystem& ui, std::string_view nameOrText, glm::vec2 fraction,
                  int finger) {
    engine::RectTransform* rect = findShown(engine, ui, nameOrText);
    if (!rect) return false;
    ui.tap(engine, finger, pointOf(*rect, fraction));
    return true;
}
