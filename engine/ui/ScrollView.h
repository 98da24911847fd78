// A scroll view: content larger than its viewport moved by dragging, with inertia after the
// finger lets go (velocity falls by `decelerationRate` per second) and elastic or clamped
// edges. Velocity and normalized position (0 at the start, 1 at the end of each axis: y 1 is
// the top) can be read and written; scrolling turns on and off per axis. Motion runs in real
// time, like the menus it serves.
#pragma once

#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollView : public Component, public DragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity left after one second
    UiEvent<glm::vec2> onValueChanged;
    // From template files: the content and viewport objects below this one, resolved when created.
    std::string contentPath, viewportPath;

    void setContent(RectTransform* content);
    RectTransform* content() const { return content_.get(); }
    // Null: this object's own rectangle.
    void setViewport(RectTransform* viewport);
    RectTransform* viewport() const;

    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(glm::vec2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }

    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);

    void onCreate() override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void onLateFrame() override;
    void onDisable() override;

    // One step of the motion after a release (what onLateFrame does each frame), for tools and tests.
    void advance(float dt);

private:
    // Content and view bounds in the viewport's local space.
    void bounds(UiRect& view, UiRect& content) const;
    glm::vec2 offset(glm::vec2 delta) const;
    void setContentPosition(glm::vec2 anchored);
    bool localPoint(glm::vec2 screen, glm::vec2& local) const;

    ComponentRef<RectTransform> content_, viewport_;
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    int dragPointer_ = -1;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previous_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace engine
