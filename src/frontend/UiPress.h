// Finding and pressing interface elements the way a player sees them: by an active object's
// name or by the text it shows, only when it is shown (switched on, not faded out by a canvas
// group, its centre on screen and inside every mask above it). Headless tests and input scripts
// press through this one helper, which sends real pointer events through the interface service.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class RectTransform;
class UiSystem;
}  // namespace engine

struct UiPress {
    // The shown element called `nameOrText` ("A/B" names B under A), preferring one that takes
    // clicks; null when none is shown.
    static engine::RectTransform* findShown(engine::Engine& engine, engine::UiSystem& ui, std::string_view nameOrText);
    static bool isShown(engine::Engine& engine, engine::UiSystem& ui, const engine::RectTransform& rect);
    // The screen point at `fraction` of the element's rectangle (0,0 bottom-left, 1,1 top-right).
    static glm::vec2 pointOf(const engine::RectTransform& rect, glm::vec2 fraction = glm::vec2(0.5f));
    // Finger down and up at that point of the element; false when it is not shown.
    static bool tap(engine::Engine& engine, engine::UiSystem& ui, std::string_view nameOrText,
                    glm::vec2 fraction = glm::vec2(0.5f), int finger = 9);
};
