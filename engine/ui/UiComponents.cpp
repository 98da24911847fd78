// Template-file factories of the interface components.
#include "engine/ui/UiComponents.h"

#include <array>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

// Builds interface components from the properties of a template file. `registerUiComponents` gives
// the registry one factory per type name; a factory creates the component, fills its fields from
// the property bag and hands over ownership. The helpers at the top read pairs, named enum values
// and the settings shared by selectable widgets. Paths to other objects are only stored as
// strings, since the tree they point into is not complete yet. Malformed pairs and unknown enum
// names end in a `ResourceError` that carries the bag's context.
glm::vec2 vec2Of(PropertyBag& p, const char* name, glm::vec2 fallback) {
    const auto& j = p.getJson(name);
    if (j.is_null()) return fallback;
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw ResourceError(p.context() + ": property \"" + name + "\" must be [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// The index of the matching name is cast to the enum, so `names` must list the values in numeric
// order from 0 without gaps. The comparison is exact, including case. A missing property gives the
// fallback, while a present but unknown name throws.
template <typename Enum, size_t N>
Enum enumOf(PropertyBag& p, const char* name, Enum fallback, const std::array<const char*, N>& names) {
    if (!p.has(name)) return fallback;
    const std::string value = p.getString(name, "");
    for (size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<Enum>(i);
    throw ResourceError(p.context() + ": property \"" + name + "\" has no value \"" + value + "\"");
}

// In the order of `TextAnchor`: "MiddleCenter" at index 4 becomes `TextAnchor::MiddleCenter`.
// Layout groups read their child alignment through the same table, so reordering it changes both.
const std::array<const char*, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                             "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// Used by Button, Slider and InputField. Colours and timing fall back to what the new component
// already holds, so their defaults live in the component's class and not here.
void readSelectable(PropertyBag& p, Selectable& s) {
    s.setInteractable(p.getBool("interactable", true));
    s.targetPath = p.getString("target", "");
    s.colours.normal = p.getVec4("normal", s.colours.normal);
    s.colours.highlighted = p.getVec4("highlighted", s.colours.highlighted);
    s.colours.pressed = p.getVec4("pressed", s.colours.pressed);
    s.colours.selected = p.getVec4("selected", s.colours.selected);
    s.colours.disabled = p.getVec4("disabled", s.colours.disabled);
    s.colours.multiplier = p.getFloat("multiplier", s.colours.multiplier);
    s.colours.fadeDuration = p.getFloat("fadeDuration", s.colours.fadeDuration);
}

}  // namespace

void registerUiComponents() {
    ComponentRegistry::add("RectTransform", [](PropertyBag& p) {
        auto r = std::make_unique<RectTransform>();
        // Everything is passed in one call. Anchors, pivot and size left out of the template keep
        // the values of a fresh RectTransform, while position and rotation become zero.
        r->configure(vec2Of(p, "anchorMin", r->anchorMin()), vec2Of(p, "anchorMax", r->anchorMax()),
                     vec2Of(p, "pivot", r->pivot()), vec2Of(p, "anchoredPosition", glm::vec2(0.0f)),
                     vec2Of(p, "sizeDelta", r->sizeDelta()), p.getFloat("rotation", 0.0f));
        return r;
    });
    ComponentRegistry::add("Canvas", [](PropertyBag& p) {
        auto c = std::make_unique<Canvas>();
        // The order of the names must follow the render mode enum, as for each inline table in
        // this function.
        c->renderMode = enumOf(p, "renderMode", c->renderMode, std::array<const char*, 2>{"ScreenSpace", "WorldSpace"});
        c->referenceResolution = vec2Of(p, "referenceResolution", c->referenceResolution);
        c->matchWidthOrHeight = p.getFloat("matchWidthOrHeight", c->matchWidthOrHeight);
        // Only true has an effect; false or a missing property leaves the scale mode the canvas
        // was constructed with.
        if (p.getBool("constantPixelSize", false)) c->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        c->constantScaleFactor = p.getFloat("scaleFactor", c->constantScaleFactor);
        c->sortingOrder = p.getInt("sortingOrder", 0);
        c->overrideSorting = p.getBool("overrideSorting", false);
        return c;
    });
    ComponentRegistry::add("CanvasGroup", [](PropertyBag& p) {
        auto g = std::make_unique<CanvasGroup>();
        // These fallbacks are literals, so they overwrite the defaults of the class: changing a
        // default there has no effect on groups from templates unless it is changed here too.
        g->alpha = p.getFloat("alpha", 1.0f);
        g->interactable = p.getBool("interactable", true);
        g->blocksRaycasts = p.getBool("blocksRaycasts", true);
        g->ignoreParentGroups = p.getBool("ignoreParentGroups", false);
        return g;
    });
    ComponentRegistry::add("Image", [](PropertyBag& p) {
        auto i = std::make_unique<UiImage>();
        i->colour = p.getVec4("colour", i->colour);
        i->raycastTarget = p.getBool("raycastTarget", true);
        // The texture is requested while the factory runs. Without the property the sprite member
        // is left alone.
        if (p.has("sprite")) i->sprite = Texture::load(p.getString("sprite", ""));
        return i;
    });
    ComponentRegistry::add("Text", [](PropertyBag& p) {
        auto t = std::make_unique<Text>();
        t->setText(p.getString("text", ""));
        t->style.fontSize = p.getFloat("fontSize", t->style.fontSize);
        t->style.alignment = enumOf(p, "alignment", t->style.alignment, kAnchors);
        t->style.wrap = p.getBool("wrap", true);
        t->style.lineSpacing = p.getFloat("lineSpacing", 1.0f);
        t->colour = p.getVec4("colour", t->colour);
        // Off unless asked for, in line with the `Text` constructor; an Image above defaults to
        // on.
        t->raycastTarget = p.getBool("raycastTarget", false);
        return t;
    });
    ComponentRegistry::add("Button", [](PropertyBag& p) {
        auto b = std::make_unique<Button>();
        readSelectable(p, *b);
        return b;
    });
    ComponentRegistry::add("Slider", [](PropertyBag& p) {
        auto s = std::make_unique<Slider>();
        readSelectable(p, *s);
        s->direction = enumOf(p, "direction", s->direction,
                              std::array<const char*, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
        // The range and the rounding come before the value, because setting the value clamps and
        // rounds it by them. With min 10, max 20 and value 15, setting the value first would clamp
        // it to 1, the end of the default range.
        s->setRange(p.getFloat("min", 0.0f), p.getFloat("max", 1.0f));
        s->setWholeNumbers(p.getBool("wholeNumbers", false));
        // The fallback is read after `setRange`, so a slider without a value starts at its own
        // minimum. Listeners are not run for this initial value.
        s->setValueWithoutNotify(p.getFloat("value", s->minValue()));
        // Kept as text until the slider is created in its tree, when the fill and handle objects
        // can be found.
        s->fillPath = p.getString("fill", "");
        s->handlePath = p.getString("handle", "");
        return s;
    });
    ComponentRegistry::add("InputField", [](PropertyBag& p) {
        auto f = std::make_unique<InputField>();
        readSelectable(p, *f);
        f->characterLimit = p.getInt("characterLimit", 0);
        f->setTextWithoutNotify(p.getString("text", ""));
        f->textPath = p.getString("textObject", "");
        f->placeholderPath = p.getString("placeholder", "");
        return f;
    });
    ComponentRegistry::add("ScrollView", [](PropertyBag& p) {
        auto s = std::make_unique<ScrollView>();
        s->contentPath = p.getString("content", "");
        s->viewportPath = p.getString("viewport", "");
        s->horizontal = p.getBool("horizontal", false);
        s->vertical = p.getBool("vertical", true);
        // Elasticity and deceleration below keep the component's own defaults when left out, as
        // does the movement type.
        s->movementType = enumOf(p, "movementType", s->movementType,
                                 std::array<const char*, 3>{"Unrestricted", "Elastic", "Clamped"});
        s->elasticity = p.getFloat("elasticity", s->elasticity);
        s->inertia = p.getBool("inertia", true);
        s->decelerationRate = p.getFloat("decelerationRate", s->decelerationRate);
        return s;
    });
    ComponentRegistry::add("Mask", [](PropertyBag& p) {
        auto m = std::make_unique<Mask>();
        m->showMaskGraphic = p.getBool("showMaskGraphic", true);
        return m;
    });
    ComponentRegistry::add("RectMask", [](PropertyBag&) { return std::make_unique<RectMask>(); });
    // Makes the factory for one axis. `axis` is captured by value because the factory runs long
    // after this call has returned.
    auto layout = [](LayoutGroup::Axis axis) {
        return [axis](PropertyBag& p) -> std::unique_ptr<Component> {
            std::unique_ptr<LayoutGroup> g;
            if (axis == LayoutGroup::Axis::Vertical)
                g = std::make_unique<VerticalLayoutGroup>();
            else
                g = std::make_unique<HorizontalLayoutGroup>();
            // The four numbers are left, right, top, bottom: [10, 20, 5, 0] puts 10 on the left,
            // 20 on the right, 5 on top and nothing at the bottom.
            const glm::vec4 pad = p.getVec4("padding", glm::vec4(0.0f));
            g->paddingLeft = pad.x, g->paddingRight = pad.y, g->paddingTop = pad.z, g->paddingBottom = pad.w;
            g->spacing = p.getFloat("spacing", 0.0f);
            // The enum type is deduced from the member, so its values must number the anchors just
            // as `kAnchors` lists them.
            g->childAlignment = enumOf(p, "childAlignment", g->childAlignment, kAnchors);
            g->controlChildCrossSize = p.getBool("controlChildCrossSize", true);
            g->fitContent = p.getBool("fitContent", false);
            return g;
        };
    };
    ComponentRegistry::add("VerticalLayoutGroup", layout(LayoutGroup::Axis::Vertical));
    ComponentRegistry::add("HorizontalLayoutGroup", layout(LayoutGroup::Axis::Horizontal));
    // No path to a scroll view is read here. Unless code calls `setScrollView`, the list uses the
    // ScrollView on its own object.
    ComponentRegistry::add("SnapScrollList", [](PropertyBag& p) {
        auto s = std::make_unique<SnapScrollList>();
        // Taken as given and not counted from the content: it must match the real number of
        // entries, or the snap positions fall between them.
        s->entryCount = p.getInt("entryCount", s->entryCount);
        s->stopSpeed = p.getFloat("stopSpeed", s->stopSpeed);
        s->restSpeed = p.getFloat("restSpeed", s->restSpeed);
        s->snapRate = p.getFloat("snapRate", s->snapRate);
        return s;
    });
}

}  // namespace engine
