// A capsule collider: a cylinder with half-sphere caps. Template type "CapsuleCollider":
//   "radius" (metres, default 0.5), "height" (total length along the axis, caps included, metres,
//   default 2), "direction" (axis: 0 = x, 1 = y, 2 = z; default 1), "center", and the material and
//   trigger properties of "BoxCollider". A height below twice the radius makes a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const glm::vec3& center = glm::vec3(0.0f));
    Shape shape() const override { return Shape::Capsule; }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    // 0, 1 or 2; throws std::invalid_argument otherwise.
    void setDirection(int axis);

private:
    float radius_;
    float height_;
    int direction_;
};

}  // namespace engine
