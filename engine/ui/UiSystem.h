// The interface service: at the start of every frame (after input) it lays out every canvas
// and turns the frame's touches into pointer events; at its end (before the renderer) it
// builds the draw list the renderer draws. Add one to the engine (engine.addSystem); tests
// drive it through the pointer calls below instead of touches, and read widgets directly.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerDispatcher.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;
class RectTransform;
class SceneObject;

class UiSystem : public EngineSystem, public UiDrawSource {
public:
    // After input (-100), before the game's components; the draw list before the renderer (100).
    int systemOrder() const override { return -90; }
    void onFrameBegin(Engine& engine) override;
    void onFrameEnd(Engine& engine) override;

    static UiSystem* of(const Engine& engine);

    // The screen in pixels: a fixed size when set, else the renderer's, else input's, else 1280 x 720.
    void setScreenSize(std::optional<glm::ivec2> size) { screenOverride_ = size; }
    glm::ivec2 screenSize(const Engine& engine) const;
    // Whether the frame's touches (engine::Input) drive the pointers; on by default.
    void setReadsInput(bool on) { readsInput_ = on; }
    // Whether the draw list is built at the end of every frame (on by default); a run without a
    // picture switches it off, laying out every text of the interface each frame for nobody.
    void setBuildsDrawList(bool on) { buildsDrawList_ = on; }

    // Pointer calls (headless driving, tests): positions in screen pixels, bottom-left origin.
    void pointerDown(Engine& engine, int pointerId, glm::vec2 position);
    void pointerMove(Engine& engine, int pointerId, glm::vec2 position);
    void pointerUp(Engine& engine, int pointerId, glm::vec2 position);
    void pointerCancel(Engine& engine, int pointerId);
    // Down and up at one place.
    void tap(Engine& engine, int pointerId, glm::vec2 position);
    PointerDispatcher& pointers() { return pointers_; }

    // Canvases sized for the screen, layout groups rebuilt, every rectangle's Transform in step.
    void layout(Engine& engine);
    // The topmost element under the point (lays out first), or null.
    Graphic* raycast(Engine& engine, glm::vec2 screenPoint);
    // Builds the draw list now (lays out first).
    const UiDrawList& buildDrawList(Engine& engine);
    const UiDrawList* uiDrawList() const override { return &drawList_; }

private:
    struct LayoutParts {
        RectTransform* rect = nullptr;
        std::vector<LayoutGroup*> groups;
    };
    const LayoutParts& partsOf(const Engine& engine, const SceneObject& object);
    void fitPass(const Engine& engine, SceneObject& object);
    void placePass(const Engine& engine, SceneObject& object);
    void readInput(Engine& engine);

    PointerDispatcher pointers_;
    UiDrawList drawList_;
    std::optional<glm::ivec2> screenOverride_;
    bool readsInput_ = true;
    bool buildsDrawList_ = true;
    std::unordered_map<const SceneObject*, LayoutParts> parts_;
    uint64_t partsVersion_ = 0;  // the engine's components version parts_ was filled at
};

}  // namespace engine
