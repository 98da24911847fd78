// The look of the earlier prototype's screens: plain panels, white labels and blue buttons placed
// at an anchor of their parent on the 1280x720 reference screen.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
struct ObjectRef;
class Scene;
class SceneObject;
}  // namespace engine

namespace earlier_ui {

inline const glm::vec4 kPanel{0.12f, 0.14f, 0.2f, 0.95f};
inline const glm::vec4 kRow{0.22f, 0.25f, 0.32f, 1.0f};
inline const glm::vec4 kButton{0.2f, 0.35f, 0.6f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A rectangle whose pivot sits at the anchor, with an optional colour.
engine::SceneObject& rect(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                          glm::vec2 size, const glm::vec4* colour = nullptr);
engine::SceneObject& label(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size, float fontSize, const std::string& text);
// A button with its label in the child name + "_Text".
engine::SceneObject& button(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                            glm::vec2 size, const std::string& text, std::function<void()> onClick);
// Makes the object fill the reference screen.
void fill(engine::SceneObject& root);
// A scene's screen canvas on the reference screen.
engine::SceneObject& canvas(engine::Scene& scene, const std::string& name);

// The text of a referenced object's Text; nothing (or "") when it is gone or has none.
void setText(const engine::ObjectRef& ref, const std::string& text);
std::string textOf(const engine::ObjectRef& ref);
// Adds a listener to a referenced object's Button, when it has one.
void onClick(const engine::ObjectRef& ref, std::function<void()> action);

}  // namespace earlier_ui
