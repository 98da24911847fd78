// The placement of an interface element inside its parent's rectangle: anchors (fractions of the
// parent rectangle), a pivot (fraction of its own), an anchored position (pivot relative to the
// anchor point) and a size delta (size beyond the anchors' span). It keeps the object's Transform
// in step: the local position is the pivot relative to the parent's pivot, so code that moves
// the Transform directly (a sliding mask) moves the anchored position with it.
//
// On a screen-space canvas one world unit is one screen pixel, origin at the bottom-left, y up:
// the same space as touch positions.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void setAnchorMin(glm::vec2 a);
    void setAnchorMax(glm::vec2 a);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 p);
    void setSizeDelta(glm::vec2 s);
    void setAnchoredPosition(glm::vec2 p);
    // Sets the rectangle's size along one axis, whatever the anchors.
    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setSize(glm::vec2 size);
    // Anchors at one point of the parent, with this size, pivot at `pivot`: the common case.
    void place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 anchoredPosition, glm::vec2 size);
    // Fills the parent, inset by `insetMin` (left, bottom) and `insetMax` (right, top).
    void stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));

    // Rotation about the rectangle's normal, degrees, counter-clockwise.
    float localRotationDegrees() const;
    void setLocalRotationDegrees(float degrees);

    // The rectangle in its own local space, the pivot at the origin.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size; }
    // The parent object's rectangle. The layout asks for it many times a frame; the answer is kept
    // while the parent and the engine's components stay the same.
    RectTransform* parentRect() const;

    // Corners in world space (screen pixels on screen-space canvases): bottom-left, top-left,
    // top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // A world point (a screen pixel) in this rectangle's local plane; false when the plane is edge on.
    bool worldToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
    bool containsScreenPoint(glm::vec2 screenPoint) const;

    // Writes the Transform's local position from the anchored position and the parent's size,
    // first taking up any direct change of the Transform. The interface does this for the
    // whole tree every frame and before every hit test; call it to read positions in between.
    void syncTransform();
    // Syncs the ancestors first, then this one.
    void syncChain();

    // Sets every placement value before the component is on an object (template files); the
    // Transform follows when it is created.
    void configure(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                   glm::vec2 sizeDelta, float rotationDegrees);
    void onCreate() override;

    // Set by a canvas for its own root rectangle (size in canvas units).
    void setDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }

private:
    glm::vec2 anchorReference() const;
    void writeTransform();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 written_{0.0f};  // the local position last written to the Transform
    bool hasWritten_ = false;
    bool drivenByCanvas_ = false;
    float pendingRotation_ = 0.0f;  // degrees, from configure
    mutable const SceneObject* parentSeen_ = nullptr;
    mutable RectTransform* parentRect_ = nullptr;
    mutable uint64_t parentComponents_ = 0;  // Engine::componentsVersion when parentRect_ was found
};

}  // namespace engine
